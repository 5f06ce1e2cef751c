#pragma once
// What the window costs, measured as it runs: frames drawn, how long drawing, pushing to the
// screen and presenting take, how much of the window was redrawn, the process's CPU and memory.
// `burrow --stats` prints a report every few seconds; the window's tests read the totals.
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace eng {

class FrameStats {
public:
    /// One drawn frame: milliseconds ticking the game in the loop turn that drew it, drawing,
    /// pushing pixels to the screen, presenting, and the pixels redrawn and pushed.
    struct Frame {
        double tickMs = 0, drawMs = 0, pushMs = 0, presentMs = 0;
        std::uint64_t drawnPixels = 0, pushedPixels = 0;
        std::uint64_t drawnPieces = 0, pieces = 0;  ///< pieces of the display tree drawn again, and in all
    };
    /// Totals since the window opened.
    struct Totals {
        std::uint64_t frames = 0;  ///< frames drawn
        std::uint64_t pushes = 0;  ///< times pixels were handed to the screen
        std::uint64_t drawnPixels = 0;
        std::uint64_t pushedPixels = 0;
    };

    /// Reports go to `out` every `intervalSeconds` (no reports when `out` is null).
    explicit FrameStats(std::ostream* out = nullptr, double intervalSeconds = 2);

    void setReport(std::ostream* out, double intervalSeconds);
    /// The window's pixel count, so the redrawn area is reported as a share of it.
    void setWindowPixels(std::uint64_t pixels) { windowPixels_ = pixels; }
    void record(const Frame& f);
    /// The first picture reached the screen (reported once, from the process's start).
    void firstPresented();
    /// Called once a loop turn: prints a report when one is due.
    void poll();
    [[nodiscard]] const Totals& totals() const { return totals_; }

    /// Milliseconds since the process started (the kernel's record of its start).
    [[nodiscard]] static double msSinceProcessStart();

private:
    void report(double now);
    std::ostream* out_;
    double interval_;
    double last_ = -1, lastCpu_ = 0;
    std::uint64_t windowPixels_ = 0;
    bool firstDone_ = false;
    Totals totals_;
    std::vector<Frame> window_;  ///< frames since the last report
};

}  // namespace eng

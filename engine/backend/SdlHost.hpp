#pragma once
// The real window: an SDL2 window showing the stage scaled to fit (letterboxed), drawn with
// cairo, taking mouse, touch and keys, running ticks in real time at TICKS_PER_SECOND.
#include <memory>
#include <string>

#include "engine/backend/FrameStats.hpp"
#include "engine/backend/Host.hpp"
#include "engine/backend/Letterbox.hpp"

namespace eng {

/// Shows a short message in a window of its own until the player closes it (no window is open
/// yet); nothing happens when there is no display. `text` is for a grown-up to read.
void showMessageWindow(const std::string& title, const std::string& text);

class SdlHost : public Host {
public:
    /// Opens the window; throws std::runtime_error when there is no display to open it on.
    SdlHost(Runtime& rt, int quality);
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    /// Runs `ticks` ticks in real time, taking input and drawing as it goes.
    void runTicks(std::uint64_t ticks) override;
    /// Runs until the game quits or the window is closed.
    void runUntilQuit() override;
    /// Writes the stage (not the window) to a PNG at the current quality.
    bool screenshot(const std::filesystem::path& file) override;
    [[nodiscard]] Runtime& runtime() override { return rt_; }

    /// Frames drawn so far (an idle screen draws none).
    [[nodiscard]] std::uint64_t framesDrawn() const;
    /// Prints a report of frames, timings, CPU and memory to `out` every `seconds` (null: none).
    void reportStats(std::ostream* out, double seconds = 2);
    /// What the window has drawn and pushed to the screen so far.
    [[nodiscard]] const FrameStats& stats() const;
    /// The window's size in screen points (what mouse positions are measured in).
    [[nodiscard]] WindowSize windowSize() const;

private:
    struct Window;
    void run(std::uint64_t ticks, bool untilQuit);
    Runtime& rt_;
    std::unique_ptr<Window> win_;
};

}  // namespace eng

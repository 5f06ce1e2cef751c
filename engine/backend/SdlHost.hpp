#pragma once
// The real window: an SDL2 window showing the stage scaled to fit (letterboxed), drawn with
// cairo, taking mouse, touch and keys, running ticks in real time at TICKS_PER_SECOND.
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/FrameStats.hpp"
#include "engine/backend/Host.hpp"
#include "engine/backend/Letterbox.hpp"

#include <SDL_rect.h>

namespace eng {

/// Shows a short message in a window of its own until the player closes it (no window is open
/// yet); nothing happens when there is no display. `text` is for a grown-up to read.
void showMessageWindow(const std::string& title, const std::string& text);

class WindowMemory;

class SdlHost : public Host {
public:
    /// Opens the window (at `size` in points when given, else as the player left it last time, or
    /// as large as the desktop holds); throws std::runtime_error when there is no display to open it on.
    SdlHost(Runtime& rt, int quality, std::optional<WindowSize> size = std::nullopt);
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
    /// Full screen on the desktop's own resolution, or back to the window (what F11 does); kept
    /// for the next run.
    void toggleFullscreen();
    [[nodiscard]] bool fullscreen() const;

private:
    struct Window;
    void run(std::uint64_t ticks, bool untilQuit);
    /// The window was resized, maximised or restored: what the player made of it is kept.
    void windowChanged();
    /// Fits the first window to the work area once the window manager's frame around it is known.
    void fitToFrame();
    /// Places a window of `size` in the middle of `area`, its frame `b` included.
    void centre(WindowSize size, const SDL_Rect& area, const WindowBorders& b);
    /// Fits and centres the window in the work area with its frame, as it comes back from full screen.
    void placeWindow();
    bool placeWindow_ = false;
    bool keepSize_ = true;  ///< the window's sizes are the player's, to keep for the next run
    /// How long a first window waits for its frame (a desktop without a window manager has none).
    static constexpr std::uint64_t FRAME_WAIT_TICKS = 120;
    struct Fit {
        std::uint64_t until = 0;  ///< the tick after which no frame is waited for
        SDL_Rect area{};          ///< the desktop's work area
        std::optional<WindowSize> remembered;
        WindowSize opened;
    };
    std::optional<Fit> fit_;
    Runtime& rt_;
    std::unique_ptr<Window> win_;
    std::unique_ptr<WindowMemory> memory_;
};

}  // namespace eng

#pragma once
// What the player last made of the window, kept across runs in the store "BurrowWindow": its size
// while neither full screen nor maximised, and whether it was full screen or maximised.
#include <cstdint>
#include <optional>

#include "engine/backend/Letterbox.hpp"

namespace eng {

class Stores;

struct WindowPlacement {
    std::optional<WindowSize> size;  ///< none until the player has had a window
    bool fullscreen = false;
    bool maximised = false;
};

class WindowMemory {
public:
    static constexpr const char* STORE = "BurrowWindow";
    /// A size is written once it has held this many ticks: dragging a window's edge is one write.
    static constexpr std::uint64_t SETTLE_TICKS = 30;
    /// Sizes outside this range (in points) are not the player's and are not recalled.
    static constexpr int MIN_SIDE = 100, MAX_SIDE = 16384;

    explicit WindowMemory(Stores& stores) : stores_(stores) {}

    /// What was kept last time; a size out of range or of the wrong kind is left out.
    [[nodiscard]] WindowPlacement recalled() const;
    /// The window took this size at `tick` while it was a plain window.
    void sized(WindowSize size, std::uint64_t tick);
    /// Full screen turned on or off; written at once.
    void setFullscreen(bool on);
    /// Maximised or back; written at once.
    void setMaximised(bool on);
    /// Writes a size that has held SETTLE_TICKS by `tick`.
    void tick(std::uint64_t tick);
    /// The window closes: whatever is not yet written is.
    void close();

private:
    void set(const char* key, bool on);
    Stores& stores_;
    std::optional<std::uint64_t> sizedAt_;  ///< a size kept but not yet written
};

}  // namespace eng

#pragma once
// A backend runs the runtime's ticks: headless (virtual time, as fast as the CPU allows) or a
// real SDL window (real time, real input). The automation script drives either through this.
#include <cstdint>
#include <filesystem>

namespace eng {

class Runtime;

class Host {
public:
    virtual ~Host() = default;
    /// Lets `ticks` frames of game time pass (headless: at once; window: in real time, taking input).
    virtual void runTicks(std::uint64_t ticks) = 0;
    /// Runs until the game quits or the window closes (interactive play).
    virtual void runUntilQuit() = 0;
    /// Writes what the stage shows now to a PNG.
    virtual bool screenshot(const std::filesystem::path& file) = 0;
    [[nodiscard]] virtual Runtime& runtime() = 0;
};

}  // namespace eng

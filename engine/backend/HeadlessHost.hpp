#pragma once
// No window: virtual time runs as fast as the CPU allows; the stage is drawn only for screenshots.
#include "engine/backend/Host.hpp"

namespace eng {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(Runtime& rt) : rt_(rt) {}
    void runTicks(std::uint64_t ticks) override;
    /// Headless play has no one to play with: it ends at once unless the game keeps asking for ticks.
    void runUntilQuit() override {}
    bool screenshot(const std::filesystem::path& file) override;
    [[nodiscard]] Runtime& runtime() override { return rt_; }

private:
    Runtime& rt_;
};

}  // namespace eng

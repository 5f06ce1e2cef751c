#pragma once
// The wall clock (ms since the epoch) and the uniform random source, both injectable.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <vector>

namespace eng {

class WallClock {
public:
    /// Real time: system clock. Virtual time: starts at `start` and moves only with game time.
    explicit WallClock(bool virtualTime, std::int64_t startMs = 0);
    /// Milliseconds since the epoch, as the game sees them.
    [[nodiscard]] std::int64_t nowMs() const;
    /// Moves the clock by `ms` (negative moves it back); what `clock +MS` does.
    void shift(std::int64_t ms) { offset_ += ms; }
    /// Game time passed (virtual clocks follow it).
    void advance(double ms) { gameMs_ += ms; }
    [[nodiscard]] bool isVirtual() const { return virtual_; }

private:
    bool virtual_;
    std::int64_t start_;
    double gameMs_ = 0;
    std::int64_t offset_ = 0;
};

class Random {
public:
    /// Seeded draws repeat; without a seed the source is seeded from the system.
    explicit Random(std::optional<std::uint64_t> seed = std::nullopt);
    void seed(std::uint64_t s) { gen_.seed(s); }
    /// Uniform in [0, 1).
    [[nodiscard]] double uniform();
    /// The next draws of uniform() return these values, in order, before the generator resumes
    /// (tests fix draws with it). Replaces draws scripted earlier and not yet taken.
    void script(std::vector<double> draws) { scripted_.assign(draws.begin(), draws.end()); }
    /// Scripted draws not yet taken.
    [[nodiscard]] std::size_t scriptedLeft() const { return scripted_.size(); }
    /// Whole number uniform in [lo, hi].
    [[nodiscard]] int between(int lo, int hi);

private:
    std::mt19937_64 gen_;
    std::deque<double> scripted_;
};

}  // namespace eng

#pragma once
// Game time units. The game clock advances only by ticks, 60 a second.
#include <cstdint>

namespace eng {

/// Frame ticks per second of game time; every per-tick rule counts these.
inline constexpr int TICKS_PER_SECOND = 60;

/// A span of game time in seconds.
struct Seconds {
    double value = 0;
    friend auto operator<=>(Seconds, Seconds) = default;
};

/// A span or instant in milliseconds (wall clock instants count from the epoch).
struct Millis {
    std::int64_t value = 0;
    friend auto operator<=>(Millis, Millis) = default;
};

}  // namespace eng

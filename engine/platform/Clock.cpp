/*
 * Computes the time from the system clock or from a start value plus game time, and draws random
 * numbers that scripted values can replace; between() draws through uniform(), so a script steers
 * it too.
 */
#include "engine/platform/Clock.hpp"

#include <chrono>

namespace eng {

namespace {
std::int64_t systemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

WallClock::WallClock(bool virtualTime, std::int64_t startMs)
    : virtual_(virtualTime),
      start_(startMs != 0 ? startMs : systemMs()) {}

std::int64_t WallClock::nowMs() const {
    // The cast drops part milliseconds from the answer only; gameMs_ keeps them, so two advances
    // of 0.5 add 1.
    if (virtual_) return start_ + static_cast<std::int64_t>(gameMs_) + offset_;
    return systemMs() + offset_;
}

Random::Random(std::optional<std::uint64_t> s) {
    if (s) {
        gen_.seed(*s);
    } else {
        std::random_device rd;
        gen_.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    }
}

double Random::uniform() {
    if (!scripted_.empty()) {
        const double r = scripted_.front();
        scripted_.pop_front();
        return r;
    }
    // 53 random bits: uniform over [0, 1) with every double step equally likely.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

int Random::between(int lo, int hi) {
    if (hi <= lo) return lo;
    // For 1 to 6, a draw of 0.99 gives 1 + int(5.94) = 6.
    return lo + static_cast<int>(uniform() * (hi - lo + 1));
}

}  // namespace eng

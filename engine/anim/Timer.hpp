#pragma once
// Repeating timers on game time: interval, count (0 = endless), start/stop/reset.
#include <cstdint>
#include <functional>

#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"
#include "engine/core/Time.hpp"

namespace eng {

class Timers;

class Timer {
public:
    /// A stopped timer firing every `interval`, `repeatCount` times (0 = forever).
    Timer(Millis interval, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    /// Stops and sets the count back to 0.
    void reset();
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] int currentCount() const { return count_; }
    [[nodiscard]] int repeatCount() const { return repeat_; }
    [[nodiscard]] Millis interval() const { return interval_; }
    void setInterval(Millis ms) { interval_ = ms; }
    void setRepeatCount(int n) { repeat_ = n; }

    /// Each firing (after the count went up).
    Signal<Timer&> onTick;
    /// After the last firing of a counted timer.
    Signal<Timer&> onComplete;

    /// Advances this timer; the timer registry calls it.
    void advance(double dtMs);

private:
    Millis interval_;
    int repeat_ = 0;
    int count_ = 0;
    bool running_ = false;
    double elapsedMs_ = 0;
    Timers* registry_ = nullptr;
    Lifetime life_;
};

/// Every timer that exists; the runtime advances them each tick.
class Timers {
public:
    void add(Timer* t);
    void remove(Timer* t);
    void update(Seconds dt);
    [[nodiscard]] std::size_t size() const { return timers_.size(); }

private:
    std::vector<Timer*> timers_;
};

}  // namespace eng

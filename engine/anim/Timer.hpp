#pragma once
// Repeating timers on game time: interval, count (0 = endless), start/stop/reset.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"
#include "engine/core/Time.hpp"

namespace eng {

class Timers;

class Timer {
public:
    /// A stopped timer firing every `interval`, `repeatCount` times (0 = forever); it joins the
    /// current registry (the runtime's) when there is one.
    Timer(Millis interval, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Starts counting a fresh interval (a stopped timer waits a whole interval again; the count
    /// is kept). A timer that has completed starts a new run from a count of 0.
    void start();
    /// Stops, keeping the count.
    void stop();
    /// Stops and sets the count and the time into the interval back to 0.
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

    /// The timer counts only while `owner` is not held still (a screen that is paused, left or
    /// in the background); unowned by default.
    void setOwner(const Owner& owner) { owner_ = owner.watch(); }
    [[nodiscard]] bool held() const { return owner_.stilled(); }

    /// A watch that ends when this timer is destroyed.
    [[nodiscard]] Watch watch() const { return life_.watch(); }

    /// Advances this timer; the timer registry calls it. Fires once per whole interval passed.
    void advance(double dtMs);

private:
    friend class Timers;
    Millis interval_;
    int repeat_ = 0;
    int count_ = 0;
    bool running_ = false;
    double elapsedMs_ = 0;
    Timers* registry_ = nullptr;
    Watch owner_{Unowned{}};
    Lifetime life_;
};

/// Every timer that exists; the runtime advances them each tick.
class Timers {
public:
    Timers() = default;
    /// Timers still registered are let go (they no longer unregister from here).
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    /// Registers a timer (moving it from another registry); it is advanced from the next update.
    void add(Timer* t);
    /// Unregisters a timer; safe during an update.
    void remove(Timer* t);
    /// Advances every running timer by `dt`, in the order they were added.
    void update(Seconds dt);
    /// Timers registered now.
    [[nodiscard]] std::size_t size() const;

    /// The registry a new timer joins (the runtime's, while one exists), or null.
    [[nodiscard]] static Timers* current() { return current_; }
    /// The runtime installs its registry here as it starts and takes it back as it ends.
    static void setCurrent(Timers* t) { current_ = t; }

private:
    std::vector<Timer*> timers_;  ///< null where a timer left during an update
    bool updating_ = false;
    static inline Timers* current_ = nullptr;
};

}  // namespace eng

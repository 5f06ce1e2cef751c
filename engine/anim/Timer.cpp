#include "engine/anim/Timer.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Sixty ticks of 1000/60 ms sum to a hair under or over 1000: this close counts as a whole interval.
constexpr double kSlackMs = 1e-6;
}  // namespace

Timer::Timer(Millis interval, int repeatCount) : interval_(interval), repeat_(repeatCount) {
    if (Timers* all = Timers::current()) all->add(this);
}

Timer::~Timer() {
    if (registry_) registry_->remove(this);
}

void Timer::start() {
    if (running_) return;
    if (repeat_ > 0 && count_ >= repeat_) count_ = 0;
    // Like the timers of the old players: a restart waits a whole interval, not what was left.
    elapsedMs_ = 0;
    running_ = true;
}

void Timer::stop() { running_ = false; }

void Timer::reset() {
    running_ = false;
    count_ = 0;
    elapsedMs_ = 0;
}

void Timer::advance(double dtMs) {
    if (!running_ || !(dtMs > 0)) return;
    const Watch self = life_.watch();
    elapsedMs_ += dtMs;
    while (running_) {
        // A zero interval cannot be counted in time: it fires once per advance.
        const double step = static_cast<double>(std::max<std::int64_t>(interval_.value, 0));
        if (step > 0 && elapsedMs_ + kSlackMs < step) break;
        elapsedMs_ = step > 0 ? elapsedMs_ - step : 0;
        if (std::abs(elapsedMs_) < kSlackMs) elapsedMs_ = 0;
        ++count_;
        onTick.emitGuarded(self, *this);
        if (!self.alive()) return;  // a handler destroyed this timer
        if (running_ && repeat_ > 0 && count_ >= repeat_) {
            running_ = false;
            elapsedMs_ = 0;
            onComplete.emitGuarded(self, *this);
            return;
        }
        if (step <= 0) break;
    }
}

Timers::~Timers() {
    for (Timer* t : timers_)
        if (t) t->registry_ = nullptr;
}

void Timers::add(Timer* t) {
    if (!t || t->registry_ == this) return;
    if (t->registry_) t->registry_->remove(t);
    t->registry_ = this;
    timers_.push_back(t);
}

void Timers::remove(Timer* t) {
    auto it = std::find(timers_.begin(), timers_.end(), t);
    if (it == timers_.end()) return;
    t->registry_ = nullptr;
    // During an update the slot is emptied, not erased, so the walk keeps its place.
    if (updating_) *it = nullptr;
    else timers_.erase(it);
}

void Timers::update(Seconds dt) {
    if (updating_) return;
    updating_ = true;
    const double dtMs = dt.value * 1000.0;
    // Timers added by a handler wait for the next update.
    const std::size_t n = timers_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Timer* t = timers_[i]; t && !t->held()) t->advance(dtMs);
    updating_ = false;
    std::erase(timers_, nullptr);
}

std::size_t Timers::size() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](Timer* t) { return t; }));
}

}  // namespace eng

#pragma once
// Tweens and delayed calls, driven by game ticks. A tween or call tied to an object is dropped
// when that object is destroyed, and waits while that object is held still (DisplayObject::setPaused).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ease.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/core/Time.hpp"

namespace eng {

class DisplayObject;
using TweenId = std::uint64_t;

struct TweenVars {
    /// Target values by property name ("x", "alpha", "scaleX"...).
    std::vector<std::pair<std::string, double>> to;
    Seconds delay{0};
    Ease ease{};
    int repeat = 0;     ///< extra runs after the first; -1 = forever
    bool yoyo = false;  ///< every other run goes back, retracing the eased way out
    /// x and y travel a quadratic curve through this point (reached halfway through the eased
    /// progress) instead of a straight line; a coordinate not in `to` comes back to its start.
    std::optional<Vec2> through;
    /// Once, when the delay ends, before the first value is set; skipped once its owner is gone.
    Callback onStart;
    /// Once, after the final values (after the last run); never for a killed or dropped tween,
    /// nor once its owner is gone.
    Callback onComplete;
};

class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// Tweens properties of `target` from their current values (read when the tween starts,
    /// after its delay) to `vars.to`; the last update sets them exactly. A zero duration lands at
    /// the next update. Items made during an update start counting at the next one. A property
    /// the target does not have throws std::invalid_argument naming it.
    TweenId to(DisplayObject& target, Seconds duration, TweenVars vars);
    /// Tweens from the values in `vars.to` to the current ones (sets the former at once).
    TweenId from(DisplayObject& target, Seconds duration, TweenVars vars);
    /// Tweens a plain number: calls `set` with values from `a` to `b`. Dropped when `owner` is gone.
    TweenId value(const Owner& owner, Seconds duration, double a, double b, std::function<void(double)> set,
                  TweenVars vars = {});
    /// Calls `fn` after `delay` of game time; dropped when `owner` is gone.
    TweenId delayedCall(Seconds delay, std::function<void()> fn, const Owner& owner);

    /// Stops one tween or call without completing it.
    void kill(TweenId id);
    /// Stops every tween of an object, value tweens it owns included (not its delayed calls).
    void killTweensOf(const DisplayObject& target);
    /// Stops every delayed call tied to `owner`.
    void killDelayedCallsOf(const Owner& owner);
    /// Stops everything: tweens, delayed calls or both.
    void killAll(bool tweens = true, bool delayedCalls = true);
    /// Whether a live tween of `target` exists (value tweens it owns included).
    [[nodiscard]] bool isTweening(const DisplayObject& target) const;
    /// Live tweens and calls, waiting or running.
    [[nodiscard]] std::size_t activeCount() const;

    /// While on, new tweens and calls wait for the next update: the runtime holds them through a
    /// tick, so whatever a tick starts (in a frame action, a timer...) counts from the next tick.
    void setHolding(bool on) {
        holding_ = on;
        if (!on && !updating_) compact();
    }

    /// Advances game time by `dt` (the runtime calls this every tick).
    void update(Seconds dt);

private:
    struct Item;
    TweenId add(Item item);
    /// Moves one item on by `dt` seconds; may run its callbacks.
    void step(Item& it, double dt);
    /// Drops finished, killed and orphaned items and takes in the ones made during an update.
    void compact();
    /// Marks every item matching `pred` as killed.
    template <typename Pred>
    void killIf(Pred pred);
    std::vector<Item> items_;
    std::vector<Item> incoming_;
    TweenId nextId_ = 0;
    bool updating_ = false;
    bool holding_ = false;
};

}  // namespace eng

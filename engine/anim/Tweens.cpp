#include "engine/anim/Tweens.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/display/DisplayObject.hpp"

namespace eng {

namespace {
// Sums of 1/60 s land a hair either side of round figures: this close counts as reached.
constexpr double kSlack = 1e-9;
}  // namespace

struct Tweens::Item {
    enum class Kind { Tween, Value, Call };
    struct Prop {
        std::string name;
        double start = 0;
        double end = 0;
        double control = 0;  ///< Bezier control when the prop follows `through`
        bool curved = false;
    };

    TweenId id = 0;
    Kind kind = Kind::Tween;
    DisplayObject* target = nullptr;  ///< only touched while `life` is alive
    Watch life;
    double duration = 0;
    double delay = 0;
    double time = 0;  ///< game seconds counted since the item was taken in
    Ease ease;
    int repeat = 0;
    bool yoyo = false;
    std::optional<Vec2> through;
    bool startKnown = false;  ///< from- and value tweens know their start when made
    std::vector<Prop> props;
    std::function<void(double)> set;  ///< value tweens
    std::function<void()> call;       ///< delayed calls
    Callback onStart;
    Callback onComplete;
    bool started = false;
    bool dead = false;

    /// Copies what every kind of tween shares from the caller's settings.
    void takeVars(Seconds length, TweenVars& vars) {
        duration = std::max(0.0, length.value);
        delay = std::max(0.0, vars.delay.value);
        ease = vars.ease;
        repeat = vars.repeat;
        yoyo = vars.yoyo;
        through = vars.through;
        onStart = std::move(vars.onStart);
        onComplete = std::move(vars.onComplete);
    }

    [[nodiscard]] bool live() const { return !dead && life.alive(); }
    [[nodiscard]] bool isTween() const { return kind != Kind::Call; }

    /// Puts every property at eased progress `e`; stops if a setter kills the item or its target.
    void apply(double e) {
        for (auto& p : props) {
            if (!live()) return;
            double v = p.start + (p.end - p.start) * e;
            if (p.curved) {
                const double u = 1 - e;
                v = u * u * p.start + 2 * u * e * p.control + e * e * p.end;
            }
            put(p, v);
        }
    }
    /// Puts every property exactly at its start or its end.
    void land(bool atEnd) {
        for (auto& p : props) {
            if (!live()) return;
            put(p, atEnd ? p.end : p.start);
        }
    }
    void put(const Prop& p, double v) {
        if (kind == Kind::Value) {
            if (set) set(v);
        } else {
            target->setProperty(p.name, v);
        }
    }
    /// Makes sure both coordinates exist and bends them through the point at mid-path.
    void bendThrough(DisplayObject* obj) {
        if (!through) return;
        for (const char* axis : {"x", "y"}) {
            auto it = std::find_if(props.begin(), props.end(), [&](const Prop& p) { return p.name == axis; });
            if (it == props.end()) {
                const double cur = obj->property(axis).value_or(0);
                props.push_back({axis, cur, cur});
                it = props.end() - 1;
            }
            // A quadratic Bezier is at start/4 + control/2 + end/4 halfway: solve for the control.
            const double mid = (axis[0] == 'x') ? through->x : through->y;
            it->control = 2 * mid - (it->start + it->end) / 2;
            it->curved = true;
        }
    }
};

namespace {

/// A misspelt property would tween nothing without a word: refuse it when the tween is made.
void checkProperties(const DisplayObject& target, const TweenVars& vars) {
    for (auto& [name, v] : vars.to) {
        (void)v;
        if (!target.property(name))
            throw std::invalid_argument("tween of \"" + target.name() + "\": no property \"" + name + "\"");
    }
}

}  // namespace

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenId Tweens::add(Item item) {
    item.id = ++nextId_;
    // Made during an update: waits outside the list being walked, and starts counting next update.
    (updating_ || holding_ ? incoming_ : items_).push_back(std::move(item));
    return nextId_;
}

TweenId Tweens::to(DisplayObject& target, Seconds duration, TweenVars vars) {
    checkProperties(target, vars);
    Item it;
    it.kind = Item::Kind::Tween;
    it.target = &target;
    it.life = target.watch();
    it.takeVars(duration, vars);
    for (auto& [name, v] : vars.to) it.props.push_back({name, 0, v});
    return add(std::move(it));
}

TweenId Tweens::from(DisplayObject& target, Seconds duration, TweenVars vars) {
    checkProperties(target, vars);
    Item it;
    it.kind = Item::Kind::Tween;
    it.target = &target;
    it.life = target.watch();
    it.takeVars(duration, vars);
    it.startKnown = true;
    for (auto& [name, v] : vars.to) {
        auto cur = target.property(name);
        if (!cur) continue;
        it.props.push_back({name, v, *cur});
    }
    it.bendThrough(&target);
    for (auto& p : it.props) target.setProperty(p.name, p.start);
    return add(std::move(it));
}

TweenId Tweens::value(const Owner& owner, Seconds duration, double a, double b, std::function<void(double)> set,
                      TweenVars vars) {
    Item it;
    it.kind = Item::Kind::Value;
    it.life = owner.watch();
    it.takeVars(duration, vars);
    it.through.reset();
    it.startKnown = true;
    it.props.push_back({"", a, b});
    it.set = std::move(set);
    return add(std::move(it));
}

TweenId Tweens::delayedCall(Seconds delay, std::function<void()> fn, const Owner& owner) {
    Item it;
    it.kind = Item::Kind::Call;
    it.life = owner.watch();
    it.delay = std::max(0.0, delay.value);
    it.call = std::move(fn);
    return add(std::move(it));
}

template <typename Pred>
void Tweens::killIf(Pred pred) {
    for (auto& it : items_)
        if (pred(it)) it.dead = true;
    for (auto& it : incoming_)
        if (pred(it)) it.dead = true;
    if (!updating_) compact();
}

void Tweens::kill(TweenId id) {
    killIf([id](const Item& it) { return it.id == id; });
}

void Tweens::killTweensOf(const DisplayObject& target) {
    const Watch w = target.watch();
    killIf([&w](const Item& it) { return it.isTween() && it.life.sameOwner(w); });
}

void Tweens::killDelayedCallsOf(const Owner& owner) {
    killIf([&owner](const Item& it) { return !it.isTween() && it.life.sameOwner(owner.watch()); });
}

void Tweens::killAll(bool tweens, bool delayedCalls) {
    killIf([=](const Item& it) { return it.isTween() ? tweens : delayedCalls; });
}

bool Tweens::isTweening(const DisplayObject& target) const {
    const Watch w = target.watch();
    auto hit = [&w](const Item& it) { return it.live() && it.isTween() && it.life.sameOwner(w); };
    return std::any_of(items_.begin(), items_.end(), hit) || std::any_of(incoming_.begin(), incoming_.end(), hit);
}

std::size_t Tweens::activeCount() const {
    auto live = [](const Item& it) { return it.live(); };
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), live) +
                                    std::count_if(incoming_.begin(), incoming_.end(), live));
}

void Tweens::compact() {
    std::erase_if(items_, [](const Item& it) { return !it.live(); });
    for (auto& it : incoming_)
        if (it.live()) items_.push_back(std::move(it));
    incoming_.clear();
}

void Tweens::update(Seconds dt) {
    if (updating_) return;
    updating_ = true;
    struct Done {
        Tweens& self;
        ~Done() {
            self.updating_ = false;
            self.compact();
        }
    } done{*this};
    const double d = std::max(0.0, dt.value);
    // Callbacks may kill items (only marked here) or make new ones (kept in incoming_), so the
    // list walked keeps its size and its elements stay put.
    for (std::size_t i = 0; i < items_.size(); ++i) step(items_[i], d);
}

void Tweens::step(Item& it, double dt) {
    if (!it.live()) {
        it.dead = true;
        return;
    }
    if (it.life.stilled()) return;  // its owner is held: it waits where it is
    it.time += dt;
    if (!it.started) {
        if (it.time + kSlack < it.delay) return;
        it.started = true;
        if (it.kind == Item::Kind::Call) {
            it.dead = true;
            auto fn = std::move(it.call);
            if (fn) fn();
            return;
        }
        if (!it.startKnown) {
            std::erase_if(it.props, [&](Item::Prop& p) {
                auto cur = it.target->property(p.name);
                if (cur) p.start = *cur;
                return !cur;
            });
            it.bendThrough(it.target);
            it.startKnown = true;
        }
        if (it.onStart) {
            auto fn = std::move(it.onStart);
            fn();
            if (!it.live()) return;
        }
    }

    const double t = it.time - it.delay;
    const bool endless = it.repeat < 0;
    const double runs = endless ? 0 : static_cast<double>(it.repeat) + 1;
    // A zero-length tween has nothing to play: it lands at once, whatever its repeats.
    if (it.duration <= 0 || (!endless && t + kSlack >= it.duration * runs)) {
        const bool endsBack = it.yoyo && !endless && it.repeat % 2 == 1;
        it.land(!endsBack);
        if (!it.live()) return;  // the target went away while landing: no completion
        it.dead = true;
        auto fn = std::move(it.onComplete);
        if (fn) fn();
        return;
    }
    double run = std::floor((t + kSlack) / it.duration);
    double p = std::clamp((t - run * it.duration) / it.duration, 0.0, 1.0);
    // On the seam between two runs, show the end of the one finishing: every run is seen to arrive.
    if (run > 0 && (t - run * it.duration) <= kSlack) {
        run -= 1;
        p = 1;
    }
    const bool back = it.yoyo && std::fmod(run, 2.0) == 1.0;
    // Going back retraces the way out: the same curve, played from its end.
    it.apply(it.ease(back ? 1 - p : p));
}

}  // namespace eng

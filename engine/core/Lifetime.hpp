#pragma once
// Lifetime tokens: anything that calls back into an object (tweens, delayed calls, listeners)
// holds a Watch on it and is skipped and dropped once the object is gone. Every such callback
// names its owner (an Owner has no default), and `Unowned` marks the rare static handler.
#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

/// The owner of a handler that touches no object: it lives as long as what it is attached to.
struct Unowned {
    explicit constexpr Unowned() = default;
};

/// Something that can be held still: a display object and everything below it. What a held
/// owner started (its tweens, delayed calls, timers, per-tick handlers) waits, and goes on from
/// where it was once the hold ends.
class Stillable {
public:
    /// Held itself or through a parent.
    [[nodiscard]] virtual bool stilled() const = 0;

protected:
    ~Stillable() = default;
};

/// Observes whether an owner is still alive. A default Watch observes nothing and is never alive.
class Watch {
public:
    Watch() = default;
    /// Always alive: the watch of an unowned handler.
    explicit Watch(Unowned) : always_(true) {}
    explicit Watch(std::weak_ptr<const char> w, const Stillable* still = nullptr)
        : w_(std::move(w)),
          still_(still),
          owned_(true) {}
    [[nodiscard]] bool alive() const { return always_ || (owned_ && !w_.expired()); }
    [[nodiscard]] bool owned() const { return owned_; }
    /// True while the owner lives and is held still (never for an unowned handler).
    [[nodiscard]] bool stilled() const { return still_ && owned_ && !w_.expired() && still_->stilled(); }
    /// True when this watch observes the same owner as `o`.
    [[nodiscard]] bool sameOwner(const Watch& o) const {
        return owned_ && o.owned_ && !w_.owner_before(o.w_) && !o.w_.owner_before(w_);
    }

private:
    std::weak_ptr<const char> w_;
    const Stillable* still_ = nullptr;  ///< only read while w_ lives
    bool owned_ = false;
    bool always_ = false;
};

/// Held by an owner; its destruction ends every Watch taken from it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<const char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    // A copy has a life of its own: assigning keeps this one (so it is safe on itself too).
    Lifetime& operator=(const Lifetime&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
    [[nodiscard]] Watch watch() const { return Watch(token_); }
    /// A watch that also tells whether `still` (the holder of this lifetime) is held still.
    [[nodiscard]] Watch watch(const Stillable* still) const { return Watch(token_, still); }

private:
    std::shared_ptr<const char> token_;
};

/// Anything that hands out watches on its own life (display objects, timers, a Lifetime).
template <typename T>
concept Watchable = requires(const T& t) {
    { t.watch() } -> std::same_as<Watch>;
};

/// Who a handler belongs to: an object (or a watch on one), or `Unowned{}`. It has no default,
/// so a listener, a tween callback or a delayed call cannot be made without saying whose it is.
class Owner {
public:
    Owner(Unowned u) : w_(u) {}
    /// `w` must observe something: a default Watch would make a handler that never runs.
    Owner(Watch w) : w_(std::move(w)) { assert(w_.owned() || w_.alive()); }
    template <Watchable T>
    Owner(const T& object) : w_(object.watch()) {}
    [[nodiscard]] const Watch& watch() const { return w_; }
    [[nodiscard]] bool alive() const { return w_.alive(); }

private:
    Watch w_;
};

/// A callback that runs only while its owner lives; an empty one does nothing.
class Callback {
public:
    Callback() = default;
    Callback(const Owner& owner, std::function<void()> fn) : owner_(owner.watch()), fn_(std::move(fn)) {}
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(fn_); }
    [[nodiscard]] bool ownerAlive() const { return owner_.alive(); }
    /// Runs it if its owner is still there.
    void operator()() const {
        if (fn_ && owner_.alive()) fn_();
    }

private:
    Watch owner_;
    std::function<void()> fn_;
};

/// A pointer that reads as null once its object is gone: for holding on to art that a frame
/// change, a screen change or a panel's close can destroy.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) w_ = p->watch();
    }
    /// For code that sees T only declared: `life` must be the watch of `p` itself.
    Ref(T* p, Watch life) : p_(p), w_(p ? std::move(life) : Watch{}) {}
    template <typename U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    /// The object, or null when there is none or it is gone.
    [[nodiscard]] T* get() const { return w_.alive() ? p_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { *this = Ref(); }

private:
    T* p_ = nullptr;
    Watch w_;
};

}  // namespace eng

#pragma once
// Lifetime tokens: anything that calls back into an object (tweens, delayed calls, listeners)
// holds a Watch on it and is skipped and dropped once the object is gone.
#include <memory>

namespace eng {

/// Observes whether an owner is still alive; an empty Watch means "no owner, always alive".
class Watch {
public:
    Watch() = default;
    explicit Watch(std::weak_ptr<const char> w) : w_(std::move(w)), owned_(true) {}
    [[nodiscard]] bool alive() const { return !owned_ || !w_.expired(); }
    [[nodiscard]] bool owned() const { return owned_; }
    /// True when this watch observes the same owner as `o`.
    [[nodiscard]] bool sameOwner(const Watch& o) const {
        return owned_ && o.owned_ && !w_.owner_before(o.w_) && !o.w_.owner_before(w_);
    }

private:
    std::weak_ptr<const char> w_;
    bool owned_ = false;
};

/// Held by an owner; its destruction ends every Watch taken from it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<const char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    [[nodiscard]] Watch watch() const { return Watch(token_); }

private:
    std::shared_ptr<const char> token_;
};

}  // namespace eng

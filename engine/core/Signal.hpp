#pragma once
// A list of handlers, each tied to an owner's lifetime (or explicitly Unowned). Emitting is safe
// while handlers connect, disconnect or destroy their owners.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Lifetime.hpp"

namespace eng {

using ConnectionId = std::uint64_t;

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; it is dropped once `owner` is gone.
    ConnectionId connect(Handler fn, const Owner& owner) {
        slots_.push_back({++nextId_, std::move(fn), owner.watch(), true});
        return nextId_;
    }
    /// Removes one handler; unknown ids are ignored.
    void disconnect(ConnectionId id) {
        for (auto& s : slots_)
            if (s.id == id) s.live = false;
        compact();
    }
    /// Removes every handler tied to `owner`.
    void disconnectOwner(const Owner& owner) {
        for (auto& s : slots_)
            if (s.owner.sameOwner(owner.watch())) s.live = false;
        compact();
    }
    void clear() {
        for (auto& s : slots_) s.live = false;
        compact();
    }
    /// Calls the live handlers in the order they connected; ones added during the call wait for the next.
    void emit(Args... args) { emitGuarded(Watch(Unowned{}), args...); }
    /// As emit, for a signal that lives inside `host`: stops at once if a handler destroys the host.
    void emitGuarded(const Watch& host, Args... args) { emitFrom(host, false, args...); }
    /// As emit, skipping the handlers whose owner is held still (the per-tick signal).
    void emitUnheld(Args... args) { emitFrom(Watch(Unowned{}), true, args...); }
    [[nodiscard]] std::size_t size() const {
        std::size_t n = 0;
        for (auto& s : slots_) n += (s.live && s.owner.alive()) ? 1 : 0;
        return n;
    }

private:
    void emitFrom(const Watch& host, bool skipHeld, Args... args) {
        ++depth_;
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n && i < slots_.size(); ++i) {
            if (!slots_[i].live) continue;
            if (!slots_[i].owner.alive()) {
                slots_[i].live = false;
                continue;
            }
            if (skipHeld && slots_[i].owner.stilled()) continue;
            Handler fn = slots_[i].fn;  // a copy: the handler may disconnect itself
            fn(args...);
            if (!host.alive()) return;  // this signal is gone with its host
        }
        --depth_;
        compact();
    }
    struct Slot {
        ConnectionId id;
        Handler fn;
        Watch owner;
        bool live;
    };
    void compact() {
        if (depth_ > 0) return;
        std::erase_if(slots_, [](const Slot& s) { return !s.live || !s.owner.alive(); });
    }
    std::vector<Slot> slots_;
    ConnectionId nextId_ = 0;
    int depth_ = 0;
};

}  // namespace eng

/*
 * Keeps the window's size and mode flags in one named store, checking what it reads back. A new
 * size enters the store at once, but its flush waits: sized() notes the tick, and tick() or
 * close() later requests the flush. Mode changes request theirs immediately.
 */
#include "engine/backend/WindowMemory.hpp"

#include "engine/store/LocalStore.hpp"

namespace eng {

namespace {

std::optional<int> side(const LocalStore& store, const char* key) {
    const Value* v = store.get(key);
    if (!v || !v->isInt()) return std::nullopt;
    const double n = v->asNumber();
    if (n < WindowMemory::MIN_SIDE || n > WindowMemory::MAX_SIDE) return std::nullopt;
    return static_cast<int>(n);
}

bool flag(const LocalStore& store, const char* key) {
    const Value* v = store.get(key);
    return v && v->isBool() && v->asBool();
}

}  // namespace

WindowPlacement WindowMemory::recalled() const {
    const LocalStore& store = stores_.get(STORE);
    WindowPlacement p;
    // Both sides must pass or neither is used: a stored 800 by 50 yields no size.
    auto w = side(store, "width"), h = side(store, "height");
    if (w && h) p.size = WindowSize{*w, *h};
    p.fullscreen = flag(store, "fullscreen");
    p.maximised = flag(store, "maximised");
    return p;
}

void WindowMemory::sized(WindowSize size, std::uint64_t tick) {
    if (size.w < MIN_SIDE || size.h < MIN_SIDE || size.w > MAX_SIDE || size.h > MAX_SIDE) return;
    LocalStore& store = stores_.get(STORE);
    const Value* w = store.get("width");
    const Value* h = store.get("height");
    // An unchanged size leaves sizedAt_ alone, so repeated reports cannot postpone the flush; a
    // different one restarts the wait.
    if (w && h && w->isInt() && h->isInt() && w->asNumber() == size.w && h->asNumber() == size.h) return;
    store.set("width", size.w);
    store.set("height", size.h);
    sizedAt_ = tick;
}

void WindowMemory::set(const char* key, bool on) {
    LocalStore& store = stores_.get(STORE);
    store.set(key, on);
    store.requestFlush();
}

void WindowMemory::setFullscreen(bool on) { set("fullscreen", on); }

void WindowMemory::setMaximised(bool on) { set("maximised", on); }

void WindowMemory::tick(std::uint64_t tick) {
    // A size noted at tick 100 is flushed from tick 130.
    if (sizedAt_ && tick >= *sizedAt_ + SETTLE_TICKS) close();
}

void WindowMemory::close() {
    if (!sizedAt_) return;
    // Cleared so that later calls request nothing until another size arrives.
    sizedAt_.reset();
    stores_.get(STORE).requestFlush();
}

}  // namespace eng

/*
 * Keeps the grown-ups' choices in the game's state and copies them to and from a store under three
 * keys. Loading starts from the defaults and takes over only values that convert; saving writes
 * all three, then asks for the flush.
 */
#include "game/base/GrownUpsOptions.hpp"

#include <algorithm>

#include "engine/runtime/Runtime.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/state/Current.hpp"

namespace game {

namespace {
GrownUpsOptionsState& state() { return StateOf<GrownUpsOptionsState>::get(); }
}  // namespace

bool& GrownUpsOptions::links() { return state().links; }
int& GrownUpsOptions::limitMinutes() { return state().limitMinutes; }
bool& GrownUpsOptions::gentle() { return state().gentle; }
std::function<void()>& GrownUpsOptions::linksTurnedOn() { return state().linksTurnedOn; }

// linksTurnedOn is left alone, so load, which calls this first, does not drop the installed hook.
void GrownUpsOptions::reset() {
    GrownUpsOptionsState& s = state();
    s.links = true;
    s.limitMinutes = 0;
    s.gentle = false;
}

void GrownUpsOptions::load(const eng::LocalStore& store) {
    reset();
    if (const eng::Value* v = store.get("links"))
        if (auto f = v->toFlag()) links() = *f;
    if (const eng::Value* v = store.get("gentle"))
        if (auto f = v->toFlag()) gentle() = *f;
    // A whole number outside LIMITS is ignored: 30 is taken, 20 leaves the default 0.
    if (const eng::Value* v = store.get("limitMinutes"))
        if (auto m = v->toWhole<int>(); m && std::find(LIMITS.begin(), LIMITS.end(), *m) != LIMITS.end())
            limitMinutes() = *m;
}

void GrownUpsOptions::save(eng::LocalStore& store) {
    store.set("links", links());
    store.set("limitMinutes", limitMinutes());
    store.set("gentle", gentle());
    store.requestFlush();
}

eng::LocalStore& GrownUpsOptions::store() { return eng::Runtime::get().stores().get(STORE); }

}  // namespace game

#include "game/base/GrownUpsOptions.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"

namespace game {

void GrownUpsOptions::load(const eng::LocalStore& store) {
    reset();
    if (const eng::Value* v = store.get("links"))
        if (auto f = v->toFlag()) links = *f;
    if (const eng::Value* v = store.get("gentle"))
        if (auto f = v->toFlag()) gentle = *f;
    if (const eng::Value* v = store.get("limitMinutes"))
        if (auto m = v->toWhole<int>(); m && std::find(LIMITS.begin(), LIMITS.end(), *m) != LIMITS.end())
            limitMinutes = *m;
}

void GrownUpsOptions::save(eng::LocalStore& store) {
    store.set("links", links);
    store.set("limitMinutes", limitMinutes);
    store.set("gentle", gentle);
    store.requestFlush();
}

eng::LocalStore& GrownUpsOptions::store() { return eng::Runtime::get().stores().get(STORE); }

}  // namespace game

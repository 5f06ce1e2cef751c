/*
 * Runs a two-pass scale tween through the shared runtime.
 */
#include "game/care/Squash.hpp"

#include "engine/core/Runtime.hpp"

namespace game {

void squash(eng::DisplayObject& o, double to) {
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killTweensOf(o);
    // Without this reset, a squash interrupted at 0.9 would spring back to 0.9.
    o.setScale(1);
    eng::TweenVars v;
    v.to = {{"scaleX", to}, {"scaleY", to}};
    v.repeat = 1;
    v.yoyo = true;
    tweens.to(o, eng::Seconds{0.08}, std::move(v));
}

}  // namespace game

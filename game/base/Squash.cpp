/*
 * Plays short scale and rotation tweens on a touched object, measured from a resting pose kept per
 * object in the current BaseState. Both effects first put the object back in that pose, so
 * repeated taps do not make it drift.
 */
#include "game/base/Squash.hpp"

#include <unordered_map>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/base/BaseState.hpp"

namespace game {

namespace {

SquashRest& restOf(eng::DisplayObject& o) {
    auto& rests = BaseState::current().squashRests;
    // Entries are keyed by address, so dead ones go first; otherwise a new object at a reused
    // address could inherit an old pose.
    std::erase_if(rests, [](const auto& r) { return !r.second.alive.alive(); });
    auto& tweens = eng::Runtime::get().tweens();
    auto it = rests.find(&o);
    // A stored pose is replaced only when no tween runs on the object: tapped again at 0.94 on the
    // way to 0.88, it still rests at 1.
    if (it == rests.end() || !tweens.isTweening(o))
        it = rests.insert_or_assign(&o, SquashRest{o.watch(), o.scaleX(), o.scaleY(), o.rotation()}).first;
    tweens.killTweensOf(o);
    o.setScaleX(it->second.scaleX);
    o.setScaleY(it->second.scaleY);
    o.setRotation(it->second.rotation);
    return it->second;
}

}  // namespace

void squash(eng::DisplayObject& o, double to) {
    const SquashRest& rest = restOf(o);
    eng::TweenVars v;
    v.to = {{"scaleX", rest.scaleX * to}, {"scaleY", rest.scaleY * to}};
    v.repeat = 1;
    v.yoyo = true;
    eng::Runtime::get().tweens().to(o, eng::Seconds{0.08}, std::move(v));
}

void wobble(eng::DisplayObject& o) {
    const SquashRest& rest = restOf(o);
    eng::TweenVars v;
    v.to = {{"rotation", rest.rotation + 4}};
    v.ease = eng::Ease{eng::EaseKind::SineInOut};
    v.repeat = 3;
    v.yoyo = true;
    eng::Runtime::get().tweens().to(o, eng::Seconds{0.1}, std::move(v));
}

}  // namespace game

#include "game/base/Squash.hpp"

#include <unordered_map>

#include "engine/runtime/Runtime.hpp"

namespace game {

namespace {

/// What an object looked like before its answer began, while the answer runs: a second touch
/// in the middle of one springs back to the same rest.
struct Rest {
    eng::Watch alive;
    double scaleX, scaleY, rotation;
};

Rest& restOf(eng::DisplayObject& o) {
    static std::unordered_map<const eng::DisplayObject*, Rest> rests;
    std::erase_if(rests, [](const auto& r) { return !r.second.alive.alive(); });
    auto& tweens = eng::Runtime::get().tweens();
    auto it = rests.find(&o);
    if (it == rests.end() || !tweens.isTweening(o))
        it = rests.insert_or_assign(&o, Rest{o.watch(), o.scaleX(), o.scaleY(), o.rotation()}).first;
    tweens.killTweensOf(o);
    o.setScaleX(it->second.scaleX);
    o.setScaleY(it->second.scaleY);
    o.setRotation(it->second.rotation);
    return it->second;
}

}  // namespace

void squash(eng::DisplayObject& o, double to) {
    const Rest& rest = restOf(o);
    eng::TweenVars v;
    v.to = {{"scaleX", rest.scaleX * to}, {"scaleY", rest.scaleY * to}};
    v.repeat = 1;
    v.yoyo = true;
    eng::Runtime::get().tweens().to(o, eng::Seconds{0.08}, std::move(v));
}

void wobble(eng::DisplayObject& o) {
    const Rest& rest = restOf(o);
    eng::TweenVars v;
    v.to = {{"rotation", rest.rotation + 4}};
    v.ease = eng::Ease{eng::EaseKind::SineInOut};
    v.repeat = 3;
    v.yoyo = true;
    eng::Runtime::get().tweens().to(o, eng::Seconds{0.1}, std::move(v));
}

}  // namespace game

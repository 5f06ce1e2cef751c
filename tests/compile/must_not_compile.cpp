// Mistakes the types are there to catch. Each CASE must fail to compile; CASE_control must
// compile, so a failure is known to come from the mistake and not from the set-up.
#include "engine/anim/Tweens.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"
#include "engine/display/DisplayObject.hpp"
#include "game/base/SoundAsset.hpp"

void check(eng::Signal<>& signal, eng::DisplayObject& object, eng::Tweens& tweens) {
#if defined(CASE_control)
    signal.connect([] {}, eng::Unowned{});
    object.on(
        eng::EventType::Tap, [](eng::Event&) {}, object);
    tweens.delayedCall(
        eng::Seconds{1}, [] {}, object);
    eng::TweenVars v;
    v.onComplete = {object, [] {}};
    constexpr game::SoundAsset known = "Tap";
    (void)known;
#elif defined(CASE_unknown_sound)
    constexpr game::SoundAsset typo = "Tapp";
    (void)typo;
#elif defined(CASE_sound_from_a_runtime_string)
    const char* name = object.name().c_str();
    game::SoundAsset s = name;
    (void)s;
#elif defined(CASE_listener_without_owner)
    signal.connect([] {});
#elif defined(CASE_listener_with_an_empty_owner)
    signal.connect([] {}, {});
#elif defined(CASE_event_listener_without_owner)
    object.on(eng::EventType::Tap, [](eng::Event&) {});
#elif defined(CASE_delayed_call_without_owner)
    tweens.delayedCall(eng::Seconds{1}, [] {});
#elif defined(CASE_tween_callback_without_owner)
    eng::TweenVars v;
    v.onComplete = [] {};
#else
#error "no CASE given"
#endif
    (void)signal;
    (void)object;
    (void)tweens;
}

/*
 * Runs a need indicator's label cycle as a ring of four fades: each fade's completion starts the
 * next, and the last re-enters startTween. The constructor looks the panels up once, and any of
 * them may be null. Needs writes values through these pointers and restarts the cycle.
 */
#include "game/pet/BaseNeed.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/Sounds.hpp"

namespace game {

BaseNeed::BaseNeed(std::string_view symbol) : MainScreen(symbol) {
    needMask = find("needs_mask");
    percentage = find("percentage");
    // Null too when "per_text" is not a text field; showNeed then skips the text.
    percentageText = percentage ? dynamic_cast<eng::TextField*>(percentage->find("per_text")) : nullptr;
    needName = find("need_name");
    if (needName) needName->setAlpha(0);
    on(
        eng::EventType::Tap, [](eng::Event&) { Sounds::playCustomSound(snd::Tap); }, watch());
    startTween();
}

NeededNames BaseNeed::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("needs_mask"), needs("percentage/per_text"), needs("need_name")});
}

void BaseNeed::startTween() {
    if (!percentage || !needName) return;  // an indicator without both panels has no cycle
    auto& tweens = eng::Runtime::get().tweens();
    // Either panel may be mid-fade, and a surviving tween would carry the old turn on beside the
    // new one. Alphas are not set here: restartCycle puts them to 1 and 0 before calling.
    tweens.killTweensOf(*percentage);
    tweens.killTweensOf(*needName);
    fade(percentage, 0, &BaseNeed::nameIn);
}

// One turn takes 4 * 1.5 = 6 seconds.
void BaseNeed::fade(eng::DisplayObject* panel, double alpha, void (BaseNeed::*next)()) {
    eng::TweenVars vars;
    vars.to = {{"alpha", alpha}};
    vars.onComplete = {*this, [this, next] { (this->*next)(); }};
    // The tween goes with the panel, and the panel with this indicator.
    eng::Runtime::get().tweens().to(*panel, eng::Seconds{FADE_S}, std::move(vars));
}

void BaseNeed::nameIn() { fade(needName, 1, &BaseNeed::nameOut); }

void BaseNeed::nameOut() { fade(needName, 0, &BaseNeed::percentageIn); }

void BaseNeed::percentageIn() { fade(percentage, 1, &BaseNeed::startTween); }

namespace {

template <typename T>
std::function<std::unique_ptr<eng::DisplayObject>()> make() {
    return [] { return std::make_unique<T>(); };
}

}  // namespace

void registerNeedsClasses(eng::Library& lib) {
    lib.bindClass("Energy", make<Energy>());
    lib.bindClass("Hunger", make<Hunger>());
    lib.bindClass("Poop", make<Poop>());
    lib.bindClass("Happiness", make<Happiness>());
    lib.bindClass("Hair", make<Hair>());
}

}  // namespace game

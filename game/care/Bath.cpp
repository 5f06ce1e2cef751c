/*
 * Runs the bath menu, the bath with its washing steps and toys, and the poop reward that follows a
 * wash. The menu either offers its buttons or, in the tutorial, moves straight on to the teeth.
 * The bath prepares the pet and the toys, then hands control to the step machinery of StepScreen
 * through initStep. Its ending comes back through finishTutorial, which also serves baths outside
 * the tutorial.
 */
#include "game/care/Bath.hpp"

#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/CareScreens.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// The toys rest this long between two wobbles.
constexpr double TOYS_REST_S = 3;

}  // namespace

void cleanUp() {
    if (Needs::poopValue() >= 1) return;
    // The test reads the value from before the raise below: 0.3 earns experience and becomes 0.8,
    // while 0.9 earns none and stops at 1.
    if (Needs::poopValue() < 0.8) {
        Data::XP() += 0.1;
        MainScreen::updateLevel();
    }
    Needs::poopValue() = std::min(1.0, Needs::poopValue() + 0.5);
}

// --- the bath menu ------------------------------------------------------------------------------

BathMenu::BathMenu() : CaringScreen(BATH_MENU_SCREEN) {}

NeededNames BathMenu::neededNames() const {
    return addNames(CaringScreen::neededNames(),
                    {needs("goto_BATH"), needs("goto_TEETH"), needs("goto_MapScreen"), needs("shop"),
                     needs("goto_RoomScreen"), needs("baby_container")});
}

void BathMenu::initCaring() {
    // Set before the base set-up, which reads decoType to choose the furnishing.
    decoType = roomNumber("BathroomArt");
    CaringScreen::initCaring();
    if (inTutorial()) {
        // The tutorial's step goes straight on to the teeth, without covering the screen.
        const eng::Watch self = watch();
        // The screen change waits for a posted call, so it does not happen in the middle of this
        // set-up. The screen may be gone by the time the call runs, hence the watch tested first.
        eng::Runtime::get().post([this, self] {
            if (!self.alive()) return;
            target_framelabel = TEETH_SCREEN;
            transitionClip = nullptr;
            changeScreen();
        });
        return;
    }
    // A sleeping pet can be neither washed nor brushed, so both ways in are hidden. The tutorial
    // has already returned above.
    if (Needs::isSleeping())
        for (const char* n : {"goto_TEETH", "goto_BATH"})
            if (auto* c = childByName(n)) c->setVisible(false);
}

// --- the bath ----------------------------------------------------------------------------------

Bath::Bath() : StepScreen(BATH_SCREEN, StepRules{}) {}

NeededNames Bath::neededNames() const {
    return addNames(StepScreen::neededNames(),
                    {needs("button_dragAnim_1"), needs("button_dragAnim_3"), needs("button_drag_5"),
                     needs("button_sponge"), needs("button_shower"), needs("item_1"), needs("item_2"), needs("item_3"),
                     needs("item_4"), needs("item_5"), needs("zone"), needs("loading_bar"),
                     needs("loading_bar/mask_bar"), needs("toys"), needs("goto_BATHMENU"), needs("goto_BATHMENU_1"),
                     needs("goto_HAIRSALON_1"), needs("baby_container")});
}

void Bath::initCaring() {
    decoType = roomNumber("BathroomArt");
    // Calls the CaringScreen set-up directly; the steps are started separately by initStep, once
    // the pet, buttons and toys are ready.
    CaringScreen::initCaring();
    if (baby) {
        baby->removeCategories();
        baby->pauseChar();
    }
    // These two ways out stay hidden until finishTutorial offers the one that fits: the salon in
    // the tutorial, the bath menu otherwise.
    for (const char* n : {"goto_BATHMENU_1", "goto_HAIRSALON_1"})
        if (auto* c = childByName(n)) c->setVisible(false);
    initToys();
    if (inTutorial())
        if (auto* back = childByName("goto_BATHMENU")) back->setVisible(false);
    initStep();
}

void Bath::initToys() {
    auto* toys = clipNamed("toys");
    if (!toys) return;
    toys->gotoAndStop(1);
    // The handler sits on the toys clip itself, so the raw pointer it captures is valid whenever a
    // tap reaches it.
    toys->on(
        eng::EventType::Tap,
        [toys](eng::Event&) {
            Sounds::playCustomSound("Sparkle");
            // The next toy; after the last comes the first again.
            toys->gotoAndStop(toys->currentFrame() >= toys->totalFrames() ? 1 : toys->currentFrame() + 1);
        },
        watch());
    wobbleToys();
}

// Keeps itself going: the delayed first tween starts the second on completion, and the second
// calls this method again. Each round therefore begins with the rest of TOYS_REST_S. The toys may
// vanish between tweens, so both callbacks test their watch before going on.
void Bath::wobbleToys() {
    auto* toys = childByName("toys");
    if (!toys) return;
    auto& tw = eng::Runtime::get().tweens();
    const eng::Watch alive = toys->watch();
    eng::TweenVars across;
    across.to = {{"scaleX", 0.95}, {"scaleY", 1}};
    across.delay = eng::Seconds{TOYS_REST_S};
    across.onComplete = {*this, [this, toys, alive] {
                             if (!alive.alive()) return;
                             eng::TweenVars down;
                             down.to = {{"scaleX", 1}, {"scaleY", 0.95}};
                             down.onComplete = {*this, [this, alive] {
                                                    if (alive.alive()) wobbleToys();
                                                }};
                             eng::Runtime::get().tweens().to(*toys, eng::Seconds{WOBBLE_S}, std::move(down));
                         }};
    tw.to(*toys, eng::Seconds{WOBBLE_S}, std::move(across));
}

void Bath::finishTutorial() {
    if (inTutorial()) {
        // The tutorial fills the need outright and skips cleanUp, so this branch grants no
        // experience.
        Needs::poopValue() = 1;
        offerTutorialButton("goto_HAIRSALON_1");
    } else {
        cleanUp();
        if (auto* c = childByName("goto_BATHMENU_1")) c->setVisible(true);
    }
    Needs::updateNeeds();
    celebrate();
}

void Bath::onLeave() {
    StepScreen::onLeave();
    hideTutorialHints();
    leaveSteps();
}

}  // namespace game

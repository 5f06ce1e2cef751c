/*
 * Runs an exercise loop: pick an exercise from the menu, hold a finger on a zone until a bar is
 * full, take the reward, go back to the menu. Control passes between stage handlers that replace
 * one another: a press starts a per-tick handler and a release handler, and a release goes back to
 * waiting for a press. The flags waiting_ and holding_ record which handlers are connected, so
 * stopHandling() can take them down from any point. initCaring() puts the pet into its gym state
 * and leaving() undoes that.
 */
#include "game/care/Gym.hpp"

#include <algorithm>
#include <charconv>

#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/CareScreens.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

constexpr const char* START_TAG = "start";
constexpr int NOT_DONE = 1;
constexpr int DONE = 2;

/// The exercise's index into gymStatus, the third field of its button's name (-1 when none).
int exerciseIndex(std::string_view name) {
    const std::string f = GeneralProperties::field(name, 2);
    int n = -1;
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    const bool whole = ec == std::errc{} && p == f.data() + f.size();
    // The whole field must be a number inside gymStatus: with five entries "4" gives 4, while "5",
    // "4a" and an empty field give -1. Callers may index gymStatus with any result that is not
    // negative.
    return whole && n >= 0 && static_cast<std::size_t>(n) < Data::gymStatus().size() ? n : -1;
}

void setShown(eng::DisplayObject* o, bool shown) {
    if (o) o->setVisible(shown);
}

/// `value` less `step`, not below 0.
void lower(double& value, double step) { value = std::max(0.0, value - step); }

}  // namespace

Gym::Gym() : CaringScreen(GYM_SCREEN) {}

void Gym::initCaring() {
    CaringScreen::initCaring();  // the gym holds no furnishing: decoType stays 1
    const eng::Watch self = watch();
    panel_ = childByName("panel");
    zone_ = dynamic_cast<eng::Clip*>(childByName("zone"));
    menu_ = childByName("menu");
    bar_ = childByName("loading_bar");
    mask_ = bar_ ? bar_->find("mask_bar") : nullptr;
    setShown(zone_, false);
    if (zone_) zone_->setTouchEnabled(false);  // a press on it reaches the stage like any other
    if (menu_) {
        menu_->on(
            eng::EventType::Tap, [this](eng::Event&) { openMenu(); }, self);
        menu_->setVisible(false);
    }
    if (baby) {
        baby->pauseChar();
        baby->initGym();
    }
    emptyBar();
    if (panel_)
        for (eng::DisplayObject* c : panel_->children()) {
            auto* button = dynamic_cast<eng::Clip*>(c);
            if (!button || !hasTag(c->name(), START_TAG)) continue;
            const int i = exerciseIndex(c->name());
            // A button without a valid index shows as not done. It can still be started, but
            // finishing its exercise marks nothing in gymStatus.
            button->gotoAndStop(i >= 0 && Data::gymStatus()[static_cast<std::size_t>(i)] ? DONE : NOT_DONE);
            button->on(
                eng::EventType::Tap, [this, button](eng::Event&) { startExercise(button); }, self);
        }
    openMenu();
}

void Gym::pointTheWay(const eng::DisplayObject* target) {
    // The first run's last step: the hand shows a small child where to go, the menu then the zone.
    if (inTutorial() && target) showHandHint(target);
}

void Gym::openMenu() {
    Sounds::playCustomSound("PopIn");
    stopHandling();
    emptyBar();
    if (baby) baby->gotoAndStop(baby->frameOf(Baby::NORMAL_ANIM));
    setShown(zone_, false);
    setShown(menu_, false);
    setShown(panel_, true);
    if (panel_) {
        auto starts = panel_->children();
        // The first start button in child order, done or not; with none, null is passed on and no
        // hint appears.
        auto first = std::find_if(starts.begin(), starts.end(), [](auto* c) { return hasTag(c->name(), START_TAG); });
        pointTheWay(first != starts.end() ? *first : nullptr);
    }
}

void Gym::startExercise(eng::Clip* button) {
    if (!button->visibleOnStage()) return;
    Sounds::playCustomSound("Tap");
    button_ = button;
    // A button "start_jump_2" gives the label "jump", looked up in both the pet and the zone, and
    // the index 2.
    exercise_ = field(button->name(), 1);
    index_ = exerciseIndex(button->name());
    setShown(panel_, false);
    if (baby && baby->hasLabel(exercise_)) baby->gotoAndStop(baby->frameOf(exercise_));
    setProgress(0);
    setShown(bar_, true);
    if (zone_) {
        if (zone_->hasLabel(exercise_)) zone_->gotoAndStop(exercise_);
        zone_->setVisible(true);
    }
    pointTheWay(zone_);
    waitForPress();
}

void Gym::waitForPress() {
    // Only one press connection id is kept: a second connection would overwrite it, and the first
    // could no longer be removed.
    if (waiting_) return;
    waiting_ = true;
    pressConnection_ = eng::Runtime::get().stage().on(
        eng::EventType::Press, [this](eng::Event&) { onPress(); }, watch());
}

// The press may land anywhere on the stage. Whether the finger is on the zone is tested on each
// tick, so it can also slide in later.
void Gym::onPress() {
    if (!waiting_) return;
    eng::Runtime& rt = eng::Runtime::get();
    rt.stage().off(eng::EventType::Press, pressConnection_);
    waiting_ = false;
    holding_ = true;
    tickConnection_ = rt.onEnterFrame.connect([this] { onTick(); }, watch());
    releaseConnection_ = rt.stage().on(
        eng::EventType::Release, [this](eng::Event&) { onRelease(); }, watch());
}

void Gym::onTick() {
    if (!holding_) return;
    const bool inside = zone_ && zone_->hitTestPoint(eng::Runtime::get().input().pointer(), false);
    if (!inside) {
        if (baby) baby->stop();
        return;
    }
    if (baby) baby->play();
    // Progress is exactly 0 only until the first tick inside the zone, so this runs once per
    // started exercise.
    if (progress_ == 0) hideTutorialHints();  // found it: the hand has shown the way
    setProgress(progress_ + PROGRESS_PER_TICK);
    if (progress_ >= 1) finishExercise();
}

void Gym::onRelease() {
    if (!holding_) return;
    // This must come before waitForPress(), as it would also remove a newly connected press
    // handler. It leaves progress_ alone, so the next press carries on from the same fill.
    stopHandling();
    if (baby) baby->stop();
    waitForPress();
}

void Gym::finishExercise() {
    Sounds::playCustomSound("Sparkle");
    playStars(baby);
    stopHandling();
    if (button_) button_->gotoAndStop(DONE);
    if (index_ >= 0) Data::gymStatus()[static_cast<std::size_t>(index_)] = true;
    emptyBar();
    if (baby) baby->gotoAndStop(baby->frameOf(Baby::NORMAL_ANIM));
    setShown(zone_, false);
    setShown(menu_, true);
    // Each cut stops at 0: a value of 0.5 goes to 0.4 and then 0.35, while 0.12 goes to 0.02 and
    // then 0.
    lower(Needs::hungerValue(), HUNGER_COST_1);
    lower(Needs::hungerValue(), HUNGER_COST_2);
    Needs::updateNeeds();
    Data::XP() += inTutorial() ? TUTORIAL_EXERCISE_XP : EXERCISE_XP;
    updateLevel();
}

// Removes just the connections that the flags mark as live, so it can be called when there are
// none, as openMenu() does on entry. The flags are cleared last because they decide what is
// removed.
void Gym::stopHandling() {
    eng::Runtime& rt = eng::Runtime::get();
    if (waiting_) rt.stage().off(eng::EventType::Press, pressConnection_);
    if (holding_) {
        rt.onEnterFrame.disconnect(tickConnection_);
        rt.stage().off(eng::EventType::Release, releaseConnection_);
    }
    waiting_ = holding_ = false;
}

void Gym::emptyBar() {
    setProgress(0);
    setShown(bar_, false);
}

void Gym::setProgress(double p) {
    // The last tick overshoots: 0.999 + 0.003 is 1.002, cut to 1 so that the mask is not scaled
    // past its full height.
    progress_ = std::min(p, 1.0);
    if (mask_) mask_->setScaleY(progress_);
}

void Gym::leaving() {
    hideTutorialHints();
    stopHandling();
    emptyBar();
    if (baby) {
        // These two calls answer initGym() and pauseChar() in initCaring().
        baby->initCategories();
        baby->resumeChar();
    }
}

void Gym::onLeave() {
    CaringScreen::onLeave();
    leaving();
}

}  // namespace game

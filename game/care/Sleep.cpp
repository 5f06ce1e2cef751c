#include "game/care/Sleep.hpp"

#include "engine/ads/RewardedVideo.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Shell.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

constexpr int LIGHT_ON = 1;
constexpr int LIGHT_OFF = 2;

/// The bedroom shown now, if it is.
Sleep* shownBedroom() {
    const Shell* shell = Shell::current();
    // Null without a shell or when another screen is up, which can happen because sleep goes on
    // after the player leaves.
    return shell ? dynamic_cast<Sleep*>(shell->currentScreen()) : nullptr;
}

bool videoReady() { return Needs::video() && Needs::video()->ready(); }

void setShown(eng::DisplayObject* o, bool shown) {
    if (o) o->setVisible(shown);
}

}  // namespace

Sleep::Sleep() : CaringScreen(SLEEP_SCREEN) {}

void Sleep::initCaring() {
    decoType = roomNumber("BedroomArt");
    CaringScreen::initCaring();
    initSleep();
}

void Sleep::initSleep() {
    // The screen base has placed the pet (asleep: hidden under the dark, snoring). Here it lies
    // in bed either way, seen through the dark.
    if (baby) {
        baby->setVisible(true);
        baby->pauseChar();
        baby->playFromLabel(Baby::SLEEP_ANIM);
    }
    if (darkLayer) {
        darkLayer->setTouchEnabled(false);
        darkLayer->setTouchChildren(false);
    }
    eng::DisplayObject* place = find("category_5");
    lamp = place && place->numChildren() > 0 ? dynamic_cast<eng::Clip*>(place->childAt(0)) : nullptr;
    initHints();
    checkSleep();
    const eng::Watch self = watch();
    if (inTutorial()) {
        setShown(Needs::energyUI(), true);
        setShown(childByName("goto_RoomScreen"), false);  // the hints are the only way on
        if (auto* p = potion())
            p->on(
                eng::EventType::Tap, [this](eng::Event&) { wakeWithPotion(); }, self);
        showVideoButton(false);
        // Come back asleep (a restart, a visit elsewhere): the lamp's part is done, the potion waits.
        if (Needs::isSleeping()) offerPotion();
    }
    // The ring over the lamp answers as the lamp does, over its still disc "touch": the pulsing
    // ring and spark take no touch, so a finger resting at the edge is not lost between the two.
    if (auto* hint = childByName("hint")) {
        hint->setTouchEnabled(true);
        hint->setTouchChildren(true);
        for (auto* c : hint->children()) c->setTouchEnabled(c->name() == "touch");
    }
    for (eng::DisplayObject* c : {static_cast<eng::DisplayObject*>(lamp), childByName("hint")})
        if (c)
            c->on(
                eng::EventType::Tap, [this](eng::Event&) { switchLight(); }, self);
}

void Sleep::wakeByVideo() {
    if (Sleep* s = shownBedroom()) {
        s->checkSleep();
        // checkSleep leaves the dark layer alone, so the night has to be lifted here.
        setShown(s->darkLayer, false);
    }
}

void Sleep::checkSleep() {
    const bool asleep = Needs::isSleeping();
    if (lamp) lamp->gotoAndStop(asleep ? LIGHT_OFF : LIGHT_ON);
    setShown(Needs::sleepTimerUI(), asleep);
    if (asleep) {
        if (baby && baby->charHead) baby->charHead->gotoAndStop(Baby::SLEEPING_FACE_FRAME);
    } else {
        resumeCharSleep();
    }
    showVideoButton(asleep && videoReady());
    // The pointer over the lamp invites a bedtime; in the tutorial it is used once.
    auto* hint = childByName("hint");
    if (!asleep && lampArmed_) playHint(hint);
    else setShown(hint, false);
}

void Sleep::resumeCharSleep() {
    if (baby && baby->charHead) baby->charHead->gotoAndPlay(Baby::NORMAL_FACE);
}

void Sleep::switchLight() {
    if (!lampArmed_) return;
    Sounds::playCustomSound("Lamp");
    const bool lightOn = lamp ? lamp->currentFrame() == LIGHT_ON : !Needs::isSleeping();
    if (lightOn) goToSleep();
    else wakeUp();
}

void Sleep::goToSleep() {
    Sounds::startSnor();
    if (inTutorial()) {
        offerPotion();
    } else {
        showVideoButton(videoReady());
    }
    Needs::isSleeping() = true;
    setShown(Needs::sleepTimerUI(), true);
    Needs::resetSleepTimer();
    // Nothing to sleep off at full energy: the countdown stays at "00:00".
    if (Needs::sleepCounter() > 0) Needs::sleepTimer()->start();
    // Asleep is stored at once, with the time it started: a game killed now wakes up still
    // asleep, having slept only the time since.
    Needs::savedTime() = static_cast<double>(eng::Runtime::get().clock().nowMs());
    Needs::setNeeds();
    if (baby && baby->charHead) baby->charHead->gotoAndStop(Baby::SLEEPING_FACE_FRAME);
    setShown(darkLayer, true);
    if (lamp) lamp->gotoAndStop(LIGHT_OFF);
    setShown(childByName("hint"), false);
}

void Sleep::stopSleeping() {
    Sounds::stopSnor();
    if (lamp) lamp->gotoAndStop(LIGHT_ON);
    Needs::isSleeping() = false;
    if (Needs::sleepTimer()) Needs::sleepTimer()->stop();
    showVideoButton(false);
    Needs::resetSleepTimer();
    setShown(Needs::sleepTimerUI(), false);
    resumeCharSleep();
    setShown(darkLayer, false);
}

void Sleep::wakeUp() {
    stopSleeping();
    Needs::savedTime() = static_cast<double>(eng::Runtime::get().clock().nowMs());
    Needs::setNeeds();
    if (lampArmed_) playHint(childByName("hint"));
}

void Sleep::wakeWithPotion() {
    eng::DisplayObject* p = potion();
    if (!Needs::isSleeping() || !p || !p->visible()) return;
    p->setVisible(false);
    stopSleeping();
    Needs::energyValue() = 1;
    Data::gymStatus().assign(5, false);
    Needs::savedTime() = static_cast<double>(eng::Runtime::get().clock().nowMs());
    Needs::updateNeeds();
    Data::XP() += TUTORIAL_POTION_XP;
    updateLevel();
    eng::DisplayObject* map = childByName("goto_MapScreen");
    setShown(map, true);
    Sounds::playCustomSound("Sparkle");
    playStars(baby);
    if (map) showHandHint(map);
    else hideTutorialHints();
    Data::reachFirstRunStep(MAP_SCREEN);  // next: the map, then the gym
}

void Sleep::offerPotion() {
    if (auto* p = potion()) {
        p->setPosition(POTION_X, POTION_Y);
        p->setScale(POTION_SCALE);
        p->setVisible(true);
        // The hand is placed HAND_TIP lower than the spot it points at, so its tip lands at 1000 +
        // 88 = 1088.
        Tutorial::showHandAt(POTION_X, POTION_HAND_TIP_Y + Tutorial::HAND_TIP);
    }
    // Nothing on this screen sets it back, so the lamp and the hint ignore taps for as long as
    // this bedroom lives.
    lampArmed_ = false;
    setShown(childByName("hint"), false);
}

eng::DisplayObject* Sleep::potion() const {
    Tutorial* t = tutorial();
    // Null outside the tutorial, which setShown accepts, so leaving can call it in either case.
    return t ? t->sleepPotion : nullptr;
}

void Sleep::showVideoButton(bool show) const { setShown(Needs::rewardVideo(), show && !inTutorial()); }

void Sleep::leaving() {
    showVideoButton(false);
    hideTutorialHints();
    setShown(potion(), false);
    if (baby && !Needs::isSleeping()) {
        resumeCharSleep();
        baby->resumeChar();
    }
}

void Sleep::onLeave() {
    CaringScreen::onLeave();
    leaving();
}

}  // namespace game

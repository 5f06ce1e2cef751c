#include "game/pet/Needs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/store/Value.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/state/ChildStores.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/Shell.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/state/Current.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

eng::Watch subscriptionOwner() {
    auto& subscriptions = Needs::pet().subscriptions;
    if (!subscriptions) subscriptions = std::make_unique<eng::Lifetime>();
    return subscriptions->watch();
}

double nowMs() { return static_cast<double>(eng::Runtime::get().clock().nowMs()); }

/// Whole units of `unitMs` since `since`; a clock set back counts as no time at all.
std::int64_t timeAway(double since, double unitMs) {
    const double units = std::floor((nowMs() - since) / unitMs);
    if (!(units > 0)) return 0;
    return units >= static_cast<double>(std::numeric_limits<std::int64_t>::max())
        ? std::numeric_limits<std::int64_t>::max()
        : static_cast<std::int64_t>(units);
}

/// Seconds of sleep until energy is full, the fraction cut.
int sleepCountFor(double energy) {
    return std::clamp(eng::clampedCast<int>(Needs::FULL_SLEEP * (1 - energy)), 0, Needs::FULL_SLEEP);
}

/// `value` less `step`, not below 0 (the comparison is strict: 0.02 less 0.02 is 0).
void fall(double& value, double step) { value = step < value ? value - step : 0; }

void showNeed(BaseNeed* ui, double value) {
    if (!ui) return;
    if (ui->needMask) ui->needMask->setScaleY(value);
    if (ui->percentageText) ui->percentageText->setText(Needs::percentText(value));
}

void restartCycle(BaseNeed* ui) {
    if (!ui) return;
    if (ui->percentage) ui->percentage->setAlpha(1);
    if (ui->needName) ui->needName->setAlpha(0);
    ui->startTween();
}

void detach(eng::Timer& t) {
    t.onTick.clear();
    t.onComplete.clear();
}

nlohmann::json timerJson(const std::unique_ptr<eng::Timer>& t, bool withRepeat) {
    if (!t) return nullptr;
    nlohmann::json j = {{"running", t->running()}, {"currentCount", t->currentCount()}};
    if (withRepeat) j["repeatCount"] = t->repeatCount();
    return j;
}

}  // namespace

void Needs::initNeeds() {
    auto indicator = [](const char* name) {
        return _root() ? dynamic_cast<BaseNeed*>(_root()->childByName(name)) : nullptr;
    };
    energyUI() = indicator("energy");
    hungerUI() = indicator("hunger");
    poopUI() = indicator("poop");
    happinessUI() = indicator("happiness");
    hairUI() = indicator("hair");

    loadStore();

    sleepTimerUI() = _root() ? _root()->childByName("sleep_timer_UI") : nullptr;
    rewardVideo() = sleepTimerUI() ? sleepTimerUI()->find("reward_video") : nullptr;
    // Asleep, the panel stays as it is: it shows on every screen until the pet is woken.
    if (sleepTimerUI() && !isSleeping()) sleepTimerUI()->setVisible(false);
    prepareRewardedVideo();

    // The catch-up first: asleep it leaves energy alone, awake the count must follow the energy
    // it leaves (ten minutes away from 0.2 is an empty bar, a count of 300).
    handleNeeds();
    initSleepTimer();
    // The title shows the indicators before any screen switch redraws them: the values just
    // loaded, never the art's placeholder.
    updateUI();
}

void Needs::loadStore() {
    const eng::LocalStore& store = ChildStores::get(STORE_NAME);
    // A present key is taken when its value fits the member (0/1 counts as a flag, a real without
    // a fraction as a whole number), brought into the member's range; any other value leaves the
    // member as it is, like an absent key.
    auto need = [&](const char* key, double& member) {
        if (const eng::Value* v = store.get(key)) member = std::clamp(v->toReal().value_or(member), 0.0, 1.0);
    };
    auto whole = [&](const char* key, int& member, int lo, int hi) {
        if (const eng::Value* v = store.get(key)) member = std::clamp(v->toWhole<int>().value_or(member), lo, hi);
    };
    need("energyValue", energyValue());
    need("hungerValue", hungerValue());
    need("poopValue", poopValue());
    need("happinessValue", happinessValue());
    need("hairValue", hairValue());
    if (const eng::Value* v = store.get("savedTime")) savedTime() = v->toReal().value_or(savedTime());
    if (const eng::Value* v = store.get("isSleeping")) isSleeping() = v->toFlag().value_or(isSleeping());
    whole("sleepCounter", sleepCounter(), 0, FULL_SLEEP);
    whole("nrOfMeals", nrOfMeals(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (const eng::Value* v = store.get("cleanType"); v && v->isString()) cleanType() = v->asString();
}

void Needs::prepareRewardedVideo() {
    eng::RewardedVideo* service = video();
    if (rewardVideo()) {
        // The panel stays up while asleep, but its video button belongs to the sleep screen.
        const Shell* shell = Shell::current();
        const bool elsewhere = isSleeping() && !(shell && shell->currentLabel() == SLEEP_SCREEN);
        // The first run wakes the pet with its potion: no video then, a resume included.
        const bool tutorial = Data::currentCharacterLevel() < 1;
        rewardVideo()->setVisible(service && service->ready() && !elsewhere && !tutorial);
        // Wired once per button: initNeeds runs again on every resume.
        if (Needs::pet().wiredButton.get() != rewardVideo().get()) {
            Needs::pet().wiredButton = rewardVideo();
            rewardVideo()->on(
                eng::EventType::Tap,
                [](eng::Event&) {
                    if (video()) video()->show();
                },
                subscriptionOwner());
        }
    }
    // Subscribed once per service, so every video played to its end counts once.
    // (A new root may come with a new service at the old one's address: subscribe again then.)
    if (service && (service != Needs::pet().videoService || !Needs::pet().videoRoot)) {
        Needs::pet().videoService = service;
        Needs::pet().videoRoot = _root();
        service->finished.connect([] { Needs::pet().videoFinished = true; }, subscriptionOwner());
        service->closed.connect([](const std::string&) { onVideoClosed(); }, subscriptionOwner());
    }
}

void Needs::onVideoClosed() {
    eng::Runtime::get().sound().setGlobalVolume(1);
    const Shell* shell = Shell::current();
    if (Needs::pet().videoFinished && shell && shell->currentLabel() == SLEEP_SCREEN) {
        Sounds::stopSnor();
        Data::gymStatus().assign(5, false);
        energyValue() = 1;
        updateUI();
        if (sleepTimer()) {
            sleepTimer()->stop();
            sleepTimer()->reset();
        }
        sleepCounter() = FULL_SLEEP;
        if (sleepTimer()) detach(*sleepTimer());
        isSleeping() = false;
        if (sleepTimerUI()) sleepTimerUI()->setVisible(false);
        savedTime() = nowMs();  // awake from now on, whenever the game is next started
        setNeeds();
        if (auto& wake = onVideoWake()) wake();
    }
    Needs::pet().videoFinished = false;
}

void Needs::initTimer() {
    needsTimer() = std::make_unique<eng::Timer>(eng::Millis{60000}, 0);
    needsTimer()->onTick.connect([](eng::Timer&) { minuteTick(); }, eng::Unowned{});
    needsTimer()->start();
}

void Needs::minuteTick() {
    if (!isSleeping()) fall(energyValue(), energyModifier);
    fall(hungerValue(), hungerModifier);
    fall(poopValue(), poopModifier);
    fall(happinessValue(), happinessModifier);
    fall(hairValue(), hairModifier);
    updateUI();
}

void Needs::handleNeeds() {
    const std::int64_t minutes = savedTime() != 0 ? timeAway(savedTime(), 60000) : 0;
    auto catchUp = [minutes](double& value, double modifier) { fall(value, modifier * static_cast<double>(minutes)); };
    if (!isSleeping()) catchUp(energyValue(), energyModifier);
    catchUp(hungerValue(), hungerModifier);
    catchUp(poopValue(), poopModifier);
    catchUp(happinessValue(), happinessModifier);
    catchUp(hairValue(), hairModifier);
}

void Needs::initSleepTimer() {
    const std::int64_t seconds = timeAway(savedTime(), 1000);
    if (isSleeping()) {
        if (seconds < sleepCounter()) {
            sleepCounter() -= static_cast<int>(seconds);
            makeSleepTimer(sleepCounter());
            energyValue() += static_cast<double>(seconds) / FULL_SLEEP;
            if (energyValue() > 1) fillEnergy();
            sleepTimer()->start();
        } else {
            // The sleep ended while the game was away; the character sleeps on until woken.
            sleepCounter() = 0;
            fillEnergy();
            writeCountdown(0);
            makeSleepTimer(1);
        }
    } else {
        sleepCounter() = sleepCountFor(energyValue());
        makeSleepTimer(sleepCounter());
    }
}

void Needs::resetSleepTimer() {
    const int count = sleepCountFor(energyValue());
    makeSleepTimer(count);
    sleepCounter() = count;
    writeCountdown(count);
    sleepTimer()->reset();
}

void Needs::makeSleepTimer(int count) {
    sleepTimer() = std::make_unique<eng::Timer>(eng::Millis{1000}, count);
    sleepTimer()->onTick.connect([](eng::Timer& t) { sleepTick(t); }, eng::Unowned{});
    sleepTimer()->onComplete.connect([](eng::Timer&) { sleepComplete(); }, eng::Unowned{});
}

void Needs::sleepTick(eng::Timer& t) {
    // A count of 0 would make an endless timer: with nothing to sleep off it stops unheard.
    if (t.repeatCount() == 0) {
        t.reset();
        return;
    }
    sleepCounter() -= 1;
    if (sleepCounter() % 15 == 0) {
        Data::XP() += 0.01;
        MainScreen::updateLevel();
    }
    energyValue() += 1.0 / FULL_SLEEP;
    if (energyValue() > 1) fillEnergy();
    updateUI();
    if (sleepCounter() >= 0) writeCountdown(sleepCounter());
}

void Needs::sleepComplete() {
    if (sleepTimer()) {
        sleepTimer()->stop();
        sleepTimer()->reset();
    }
    sleepCounter() = FULL_SLEEP;
    if (sleepTimer()) detach(*sleepTimer());
}

void Needs::fillEnergy() {
    Data::gymStatus().assign(5, false);
    energyValue() = 1;
}

void Needs::writeCountdown(int seconds) {
    if (!sleepTimerUI()) return;
    if (auto* text = dynamic_cast<eng::TextField*>(sleepTimerUI()->find("timer_text")))
        text->setText(countdownText(seconds));
}

void Needs::setNeeds() {
    eng::LocalStore& store = ChildStores::get(STORE_NAME);
    store.set("energyValue", energyValue());
    store.set("hungerValue", hungerValue());
    store.set("poopValue", poopValue());
    store.set("happinessValue", happinessValue());
    store.set("hairValue", hairValue());
    store.set("savedTime", savedTime());
    store.set("isSleeping", isSleeping());
    store.set("sleepCounter", sleepCounter());
    store.set("nrOfMeals", nrOfMeals());
    store.set("cleanType", cleanType());
    // Written at the end of the tick (at once on suspend and exit); a failed write keeps the
    // needs in memory and the next one tries again.
    store.requestFlush();
}

void Needs::updateNeeds() {
    setNeeds();
    updateUI();
    startNeedsTweens();
}

void Needs::updateUI() {
    showNeed(energyUI(), energyValue());
    showNeed(hungerUI(), hungerValue());
    showNeed(poopUI(), poopValue());
    showNeed(happinessUI(), happinessValue());
    showNeed(hairUI(), hairValue());
}

void Needs::showNeeds() {
    for (BaseNeed* ui : {happinessUI(), poopUI(), energyUI(), hungerUI()})
        if (ui) ui->setVisible(true);
}

void Needs::hideNeeds() {
    for (BaseNeed* ui : {happinessUI(), poopUI(), energyUI(), hungerUI()})
        if (ui) ui->setVisible(false);
}

void Needs::startNeedsTweens() {
    // Hair too: a change of screen cancels every tween, and its cycle would stay dead.
    for (BaseNeed* ui : {energyUI(), hungerUI(), poopUI(), happinessUI(), hairUI()}) restartCycle(ui);
}

std::string Needs::countdownText(int seconds) {
    const int s = seconds % 60;
    return "0" + std::to_string(seconds / 60) + ":" + (s <= 9 ? "0" : "") + std::to_string(s);
}

std::string Needs::percentText(double value) {
    return std::to_string(eng::clampedCast<long long>(std::floor(value * 100))) + "%";
}

NeedsState& Needs::pet() { return StateOf<NeedsState>::get(); }

void Needs::reset() { pet() = NeedsState{}; }

nlohmann::json Needs::toJson() {
    return {
        {"energyValue", energyValue()},
        {"hungerValue", hungerValue()},
        {"poopValue", poopValue()},
        {"happinessValue", happinessValue()},
        {"hairValue", hairValue()},
        {"savedTime", savedTime()},
        {"isSleeping", isSleeping()},
        {"sleepCounter", sleepCounter()},
        {"nrOfMeals", nrOfMeals()},
        {"cleanType", cleanType()},
        {"needsTimer", timerJson(needsTimer(), false)},
        {"sleepTimer", timerJson(sleepTimer(), true)},
    };
}

}  // namespace game

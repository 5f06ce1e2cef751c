#pragma once
// The character's five needs: a minute decay while the game runs, a catch-up over the time the
// game was away, the sleep countdown that refills energy, their own store, and the indicators
// on the application root that show them.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/Timer.hpp"
#include "engine/core/Lifetime.hpp"

namespace eng {
class DisplayObject;
class RewardedVideo;
}  // namespace eng

namespace game {

class BaseNeed;

/// One pet's needs model: its values, its timers, its indicators and its hooks. Game owns one;
/// Needs' functions of the same names reach the one in use.
struct NeedsState {
    static constexpr int FULL_SLEEP = 5 * 60;

    // --- the needs, 0 (empty) to 1 (fully satisfied) ---
    double energyValue = 0.25;
    double hungerValue = 0.25;
    double poopValue = 0.25;
    double happinessValue = 0.25;
    double hairValue = 0.25;

    /// The application root; the indicators and the sleep panel are its children.
    eng::Ref<eng::DisplayObject> _root;
    /// The rewarded-video service, handed over by the shell with `_root` (null = none). A
    /// runtime service, not art: it outlives every game, so a plain pointer.
    eng::RewardedVideo* video = nullptr;
    /// Wall-clock time of the last suspension, ms since the epoch; 0 = never suspended.
    double savedTime = 0;
    bool isSleeping = false;
    /// Seconds of sleep left until energy is full.
    int sleepCounter = FULL_SLEEP;
    int nrOfMeals = 0;
    std::string cleanType = "default";

    /// The minute timer (made by initTimer).
    std::unique_ptr<eng::Timer> needsTimer;
    /// The one-second sleep timer (made by initSleepTimer and resetSleepTimer).
    std::unique_ptr<eng::Timer> sleepTimer;

    // --- the indicators and the sleep panel, found on the root by name (null when absent or gone) ---
    eng::Ref<BaseNeed> energyUI;
    eng::Ref<BaseNeed> hungerUI;
    eng::Ref<BaseNeed> poopUI;
    eng::Ref<BaseNeed> happinessUI;
    eng::Ref<BaseNeed> hairUI;
    /// "sleep_timer_UI": the countdown panel with "timer_text" and "reward_video".
    eng::Ref<eng::DisplayObject> sleepTimerUI;
    /// "reward_video" on the sleep panel.
    eng::Ref<eng::DisplayObject> rewardVideo;

    /// The sleep screen's, installed by the game: after a rewarded video has woken the
    /// character, brings the screen in line (its checkSleep) and hides its dark layer.
    /// Empty = no such screen.
    std::function<void()> onVideoWake;

    // --- the rewarded video's wiring ---
    /// Owns the model's subscriptions (the video service, the video button); renewed by reset().
    std::unique_ptr<eng::Lifetime> subscriptions;
    eng::RewardedVideo* videoService = nullptr;  ///< not art: kept only while `videoRoot` lives
    /// The root that owns `videoService`: the service is taken as new once that root is gone.
    eng::Ref<eng::DisplayObject> videoRoot;
    bool videoFinished = false;
    eng::Ref<eng::DisplayObject> wiredButton;
};

class Needs {
public:
    /// Name of the needs store.
    static constexpr const char* STORE_NAME = "Quillomar";
    /// Seconds of sleep that fill energy from empty.
    static constexpr int FULL_SLEEP = NeedsState::FULL_SLEEP;

    // --- what each need loses per minute ---
    static constexpr double energyModifier = 0.02;
    static constexpr double hungerModifier = 0.02;
    static constexpr double poopModifier = 0.02;
    static constexpr double happinessModifier = 0.02;
    static constexpr double hairModifier = 0.02;

    /// The pet in use: the running game's, else the spare.
    [[nodiscard]] static NeedsState& pet();

    // Its fields (documented on NeedsState).
    [[nodiscard]] static double& energyValue() { return pet().energyValue; }
    [[nodiscard]] static double& hungerValue() { return pet().hungerValue; }
    [[nodiscard]] static double& poopValue() { return pet().poopValue; }
    [[nodiscard]] static double& happinessValue() { return pet().happinessValue; }
    [[nodiscard]] static double& hairValue() { return pet().hairValue; }
    [[nodiscard]] static eng::Ref<eng::DisplayObject>& _root() { return pet()._root; }
    [[nodiscard]] static eng::RewardedVideo*& video() { return pet().video; }
    [[nodiscard]] static double& savedTime() { return pet().savedTime; }
    [[nodiscard]] static bool& isSleeping() { return pet().isSleeping; }
    [[nodiscard]] static int& sleepCounter() { return pet().sleepCounter; }
    [[nodiscard]] static int& nrOfMeals() { return pet().nrOfMeals; }
    [[nodiscard]] static std::string& cleanType() { return pet().cleanType; }
    [[nodiscard]] static std::unique_ptr<eng::Timer>& needsTimer() { return pet().needsTimer; }
    [[nodiscard]] static std::unique_ptr<eng::Timer>& sleepTimer() { return pet().sleepTimer; }
    [[nodiscard]] static eng::Ref<BaseNeed>& energyUI() { return pet().energyUI; }
    [[nodiscard]] static eng::Ref<BaseNeed>& hungerUI() { return pet().hungerUI; }
    [[nodiscard]] static eng::Ref<BaseNeed>& poopUI() { return pet().poopUI; }
    [[nodiscard]] static eng::Ref<BaseNeed>& happinessUI() { return pet().happinessUI; }
    [[nodiscard]] static eng::Ref<BaseNeed>& hairUI() { return pet().hairUI; }
    [[nodiscard]] static eng::Ref<eng::DisplayObject>& sleepTimerUI() { return pet().sleepTimerUI; }
    [[nodiscard]] static eng::Ref<eng::DisplayObject>& rewardVideo() { return pet().rewardVideo; }
    [[nodiscard]] static std::function<void()>& onVideoWake() { return pet().onVideoWake; }

    /// Finds the indicators and the sleep panel, loads the store, prepares the rewarded video,
    /// builds the sleep timer and catches up on the time away.
    static void initNeeds();
    /// Creates and starts the minute timer.
    static void initTimer();
    /// Writes the store, redraws the indicators and restarts their label cycles.
    static void updateNeeds();
    /// Writes the ten keys of the store; it reaches the disk at the end of the tick.
    static void setNeeds();
    /// The catch-up decay over the whole minutes since savedTime.
    static void handleNeeds();
    /// Builds the sleep timer for the time away (runs after the catch-up decay).
    static void initSleepTimer();
    /// A fresh, stopped sleep timer for the current energy, and its countdown text.
    static void resetSleepTimer();
    /// Every indicator's fill bar and percentage from the values.
    static void updateUI();
    /// Shows the happiness, poop, energy and hunger indicators (not hair).
    static void showNeeds();
    /// Hides the happiness, poop, energy and hunger indicators (not hair).
    static void hideNeeds();
    /// Restarts the label cycle of every indicator, hair included.
    static void startNeedsTweens();

    /// The countdown as the sleep panel shows it: 300 is "05:00", 9 is "00:09".
    [[nodiscard]] static std::string countdownText(int seconds);
    /// How a need shows as a percentage: floor(value * 100) and "%".
    [[nodiscard]] static std::string percentText(double value);

    /// Every member back to its default, timers and indicators dropped (a fresh run).
    static void reset();
    /// Every member of the store and the timers' counts, for the automation dump.
    [[nodiscard]] static nlohmann::json toJson();

private:
    /// One second of sleep.
    static void sleepTick(eng::Timer& t);
    /// The sleep count has run out.
    static void sleepComplete();
    /// A new one-second sleep timer firing `count` times, with the sleep handlers attached.
    static void makeSleepTimer(int count);
    static void minuteTick();
    static void fillEnergy();
    static void writeCountdown(int seconds);
    static void loadStore();
    static void prepareRewardedVideo();
    static void onVideoClosed();
};

}  // namespace game

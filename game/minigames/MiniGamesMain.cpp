/*
 * Gives the mini-games their common start and a single way to end. Whatever ends a game first
 * takes claimEnd, then stopAndPay halts it and hands its result to payOut, which fills the shared
 * Data record and saves it. Leaving the screen goes the same way, so a game already ended is not
 * paid again. The rest guards the best scores, steps up the difficulty and holds a start back
 * until the transition is over.
 */
#include "game/minigames/MiniGamesMain.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/base/Shell.hpp"
#include "game/minigames/MiniGamePanels.hpp"
#include "game/state/Data.hpp"

namespace game {

void MiniGamesMain::initScreen() {
    MainScreen::initScreen();
    initMiniGames();
}

void MiniGamesMain::initMiniGames() {
    Data::currentMinigame() = label();
    number_ = Data::currentMinigameNR();
    highScoreText = findAs<eng::TextField>("highScoreTxt");
    currentScoreText = findAs<eng::TextField>("scoreTxt");
    coinsText = findAs<eng::TextField>("coinsTxt");
    if (Shell* r = root()) endPanel = r->overlay("end_panel");
}

double MiniGamesMain::bestOf(int number) {
    const auto i = static_cast<std::size_t>(number);
    // A negative number becomes a huge index when cast, so the sign is tested as well as the size.
    return number > 0 && i < Data::highscores().size() ? Data::highscores()[i] : 0;
}

double MiniGamesMain::raiseBest(int number, double best) {
    const auto i = static_cast<std::size_t>(number);
    if (number <= 0 || i >= Data::highscores().size()) return best;
    Data::highscores()[i] = std::max(Data::highscores()[i], best);
    return Data::highscores()[i];
}

void MiniGamesMain::handleExitGame() {
    if (!claimEnd()) return;
    stopAndPay();
}

void MiniGamesMain::onLeave() {
    MainScreen::onLeave();
    handleExitGame();
}

void MiniGamesMain::handleEndPanel() {
    if (auto* panel = dynamic_cast<EndPanel*>(endPanel.get())) panel->showResult();
}

std::string MiniGamesMain::numberText(double v) {
    // llround has no defined result for NaN or infinity. Halves round away from zero: 12.5 gives
    // "13".
    if (!std::isfinite(v)) return "0";
    return std::to_string(std::llround(v));
}

bool MiniGamesMain::claimEnd() {
    if (ended_) return false;
    ended_ = true;
    return true;
}

void MiniGamesMain::payOut(double score, int coins, double best) {
    // The coins are added to the money below, so a second run would pay them twice.
    if (paid_) return;
    paid_ = true;
    Data::score() = score;
    Data::coins() = coins;
    raiseBest(number_, best);
    Data::money() += coins;
    updateMoney();
    Data::saveData();
}

void MiniGamesMain::raiseDifficulty(bool withWaves) {
    // An unset value starts from its default; emplace returns a reference into the record, so the
    // steps below change it in place.
    double& minDelay = Data::minDelay().emplace(Data::minDelay().value_or(1.5));
    double& maxDelay = Data::maxDelay().emplace(Data::maxDelay().value_or(3));
    double& bombChance = Data::bombChance().emplace(Data::bombChance().value_or(10));
    minDelay -= Data::DelayModifier;
    maxDelay -= Data::DelayModifier;
    bombChance += Data::BombModifier;
    if (withWaves) {
        double& waveChance = Data::waveChance().emplace(Data::waveChance().value_or(20));
        waveChance += Data::WaveModifier;
        if (waveChance > 80) waveChance = 75;  // back to 75, so it swings 75, 80, 75...
    }
    // The limits come after the step, so however often this runs the waits do not fall below 0.5
    // and 1.2.
    minDelay = std::max(minDelay, 0.5);
    maxDelay = std::max(maxDelay, 1.2);
    bombChance = std::min(bombChance, 50.0);
}

void MiniGamesMain::afterTransition(std::function<void()> fn) {
    auto& tweens = eng::Runtime::get().tweens();
    eng::Clip* t = transitionClip;
    if (!t || !t->playing()) {
        tweens.delayedCall(eng::Seconds{0}, std::move(fn), watch());
        return;
    }
    t->on(
        eng::EventType::Signal,
        [this, fn = std::move(fn)](eng::Event& e) {
            // The listener outlives this signal and the same clip can end another transition, so
            // uncovered_ makes fn run once.
            if (e.name != "END_TRANSITION" || uncovered_) return;
            uncovered_ = true;
            fn();
        },
        watch());
}

}  // namespace game

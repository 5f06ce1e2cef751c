/*
 * Keeps life, score and coins in step with the display and brings the game to one of two ends.
 * Empty life leads to loseGame, the exit button to exitGame; claimEnd lets the first through, and
 * both call finish before the panel.
 */
#include "game/minigames/LifeBarGame.hpp"

#include <algorithm>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/state/Data.hpp"

namespace game {

void LifeBarGame::setLife(double v) {
    if (life_ <= 0 && v <= 0) return;
    life_ = std::clamp(v, 0.0, 100.0);
    if (hud_) hud_->setLife(life_);
    // The clamp makes this exact test work: life 5 less 12 is stored as 0, not -7.
    if (life_ == 0) loseGame();
}

void LifeBarGame::loseGame() {
    if (!claimEnd()) return;
    Sounds::playCustomSound("ABLose");
    finish();
    eng::Runtime::get().tweens().delayedCall(
        eng::Seconds{1},
        [this] {
            Data::saveData();
            handleEndPanel();
        },
        watch());
}

void LifeBarGame::exitGame() {
    if (!claimEnd()) return;
    finish();
    handleEndPanel();
}

void LifeBarGame::setScore(double v) {
    score_ = v;
    if (score_ > highScore_) {
        highScore_ = score_;
        if (hud_) hud_->setHighScore(highScore_);
    }
    if (hud_) hud_->setScore(score_);
}

void LifeBarGame::setCoins(double v) {
    coins_ = v;
    if (hud_) hud_->setCoins(coins_);
}

}  // namespace game

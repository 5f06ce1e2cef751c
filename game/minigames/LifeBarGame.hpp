#pragma once
// What the balloon and fruit games share: a life bar, a score with its best, and coins, each
// shown on the heads-up display as it changes; an emptied life bar loses the game.
#include "game/minigames/MiniGamesMain.hpp"

namespace game {

class UIZepotGames;

class LifeBarGame : public MiniGamesMain {
public:
    using MiniGamesMain::MiniGamesMain;

    [[nodiscard]] double life() const { return life_; }
    [[nodiscard]] double score() const { return score_; }
    [[nodiscard]] double coins() const { return coins_; }
    [[nodiscard]] double highScore() const { return highScore_; }

    /// Life from 0 to 100; the change that empties it loses the game, later ones change nothing.
    void setLife(double v);
    /// The score; the best follows it up, never down.
    void setScore(double v);
    void setCoins(double v);

protected:
    /// The lost jingle, then a second later the record saved and the end panel.
    void loseGame();
    /// Left by the exit button: the end panel at once.
    void exitGame();
    /// What both ends share, each game's own: no more spawns, the record paid.
    virtual void finish() = 0;
    void stopAndPay() override { finish(); }

    eng::Ref<UIZepotGames> hud_;
    double life_ = 100;
    double score_ = 0;
    double coins_ = 0;
    double highScore_ = 0;
};

}  // namespace game

#pragma once
// The heads-up display of the balloon, fruit, drum and shell games ("hudMc"): a life bar with
// its heart, the score, the best score and the coins. Each write shows the value with a pulse
// and keeps the record's copy of it up to date.
#include "game/base/GeneralProperties.hpp"

namespace game {

class UIZepotGames : public GeneralProperties {
public:
    UIZepotGames() : GeneralProperties("UIZepotGames") {}

    /// 0 to 100: the bar slides to life/100 in 0.25 s and the heart pulses.
    void setLife(double life);
    /// Into the record's `score`.
    void setScore(double score);
    /// Into the best score of the current mini-game.
    void setHighScore(double best);
    /// Into the record's `coins`.
    void setCoins(double coins);
    /// The drum and shell games play without a life bar.
    void hideLife();

private:
    void show(std::string_view holder, std::string_view text, double value);
    static void pulse(eng::DisplayObject* target);
};

}  // namespace game

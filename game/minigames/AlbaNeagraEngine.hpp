#pragma once
// The shell game: a key is shown under the middle cup, the cup comes down and the cups swap in
// pairs along arcs. The right cup pays and leads to a harder level; a wrong one ends the game.
#include <array>

#include "game/minigames/MiniGamesMain.hpp"

namespace game {

class UIZepotGames;

class AlbaNeagraEngine : public MiniGamesMain {
public:
    static constexpr int LEVELS = 26;
    // Per level (row L - 1): cups in play, swaps, seconds a swap takes.
    static constexpr std::array<int, LEVELS> levelNrBottle{3, 3, 3, 3, 3, 3, 3, 5, 5, 5, 5, 5, 5,
                                                           5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    static constexpr std::array<int, LEVELS> levelMoveBottle{3,  4,  5,  6,  7,  8,  9,  5,  6,  7,  8,  9,  10,
                                                             11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    static constexpr std::array<double, LEVELS> levelBottleSpeed{2,   1.9, 1.8, 1.7, 1.6, 1.5, 1.4, 1.3, 1.2,
                                                                 1.1, 1,   0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3,
                                                                 0.2, 0.2, 0.2, 0.1, 0.1, 0.1, 0.1, 0.1};
    static constexpr double LIFT = 200;
    static constexpr double ARC = 250;
    /// The key lies on the table just inside the rim of its cup (a cup's origin is its rim).
    static constexpr double KEY_ABOVE_RIM = 40;
    /// The cup the key is always under.
    static constexpr int KEY_CUP = 2;

    /// Its screen label (and art symbol).
    static constexpr const char* COIN_GUESS = "CoinGuess";
    AlbaNeagraEngine() : MiniGamesMain(COIN_GUESS) {}

    void initMiniGames() override;
    void initGame();
    void startGame();
    void startShuffle();
    void continueShuffle();
    void goodClick();
    void wrongClick();
    void showEndPan();
    void goNext();
    void showEndPannel();
    void stopAndPay() override;
    void closeMinigame();

    [[nodiscard]] int currentLevel() const { return currentLevel_; }
    [[nodiscard]] bool shuffling() const { return shuffling_; }
    [[nodiscard]] int swapsLeft() const { return shuffleNr_; }
    [[nodiscard]] int moveObjNr() const { return moveObjNr_; }
    [[nodiscard]] int score() const { return score_; }
    [[nodiscard]] int coins() const { return coins_; }
    /// The row of the level being played: the last row stands for every level after it.
    [[nodiscard]] static std::size_t row(int level) { return static_cast<std::size_t>(std::min(level, LEVELS) - 1); }

private:
    eng::DisplayObject* cup(int k) const { return cups_[static_cast<std::size_t>(k)]; }
    /// The key fades out while the key's cup comes down, then the shuffle starts.
    void coverKey(double after);
    /// The key under its cup fades in while the cup lifts.
    void revealKey();

    eng::Ref<UIZepotGames> hud_;
    std::array<eng::Ref<eng::DisplayObject>, 6> cups_{};
    std::array<eng::Ref<eng::DisplayObject>, 6> zones_{};
    eng::Ref<eng::DisplayObject> key_;
    int currentLevel_ = 1;
    int shuffleNr_ = 0;
    int randomMax_ = 3;
    int moveObjNr_ = KEY_CUP;
    bool shuffling_ = false;
    int score_ = 0;
    int coins_ = 0;
    int highScore_ = 0;
};

}  // namespace game

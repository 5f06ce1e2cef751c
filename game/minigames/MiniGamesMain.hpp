#pragma once
// The base of every mini-game screen: its label kept for the reload, the three optional text
// fields, the end panel, and the one way a game ends: once, paying its coins once.
#include <functional>
#include <string>

#include "game/base/GrownUpsOptions.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/PausableGame.hpp"

namespace eng {
class TextField;
}

namespace game {

class MiniGamesMain : public MainScreen, public PausableGame {
public:
    static constexpr const char* SUCCES = "succes";
    static constexpr const char* FAIL = "fail";

    using MainScreen::MainScreen;

    /// The screen base's start, then `initMiniGames`.
    void initScreen() override;
    /// Keeps this screen's label for the reload and looks up the text fields.
    virtual void initMiniGames();
    /// Shows the root's end panel with the record's score, best and coins.
    void handleEndPanel();

    /// One spawn's worth of harder play for the falling-object games: shorter waits, more bombs,
    /// and (for the fruit game) more waves, each held within its bounds.
    static void raiseDifficulty(bool withWaves);

    eng::Ref<eng::TextField> highScoreText;
    eng::Ref<eng::TextField> currentScoreText;
    eng::Ref<eng::TextField> coinsText;
    eng::Ref<eng::DisplayObject> endPanel;

    /// Held still under a panel, and let go again.
    void pauseGame() override { setStill(Still::Covered, true); }
    void resumeGame() override { setStill(Still::Covered, false); }
    /// Ends a game still in progress as its close does (`stopAndPay`), without its end panel.
    void handleExitGame() override;
    [[nodiscard]] bool inProgress() const override { return !ended_ && !left(); }
    /// Every way out ends the game once.
    void onLeave() override;

    /// Whether the game has ended (whatever ended it).
    [[nodiscard]] bool ended() const { return ended_; }
    /// Tries still left: one in the usual mode, more in the grown-ups' gentle mode.
    [[nodiscard]] int triesLeft() const { return tries_; }

    /// The stored best score of mini-game `number` (0 for a number without an entry).
    [[nodiscard]] static double bestOf(int number);
    /// Raises the stored best of `number` to `best` when it beats it (a best is only ever
    /// raised); the best after, or `best` itself for a number without an entry.
    static double raiseBest(int number, double best);

    /// A whole number as the texts show it.
    [[nodiscard]] static std::string numberText(double v);

protected:
    /// The end of the game, shared by its own end and by leaving: stops what it runs and pays
    /// what it earned (payOut).
    /// The base does nothing: a game without an end of its own.
    virtual void stopAndPay() {}
    /// Claims the end of the game: true for the first caller only, so whatever ends it first
    /// wins and a second end condition met later (in the same tick or after) does nothing.
    bool claimEnd();
    /// The end's bookkeeping, done once: the record takes the score and coins, the best score
    /// is raised if beaten, the coins become money and the record is saved at once (a game
    /// killed while its end panel waits keeps its coins).
    void payOut(double score, int coins, double best);
    /// Runs `fn` once the transition has uncovered this screen (at once when there is none).
    void afterTransition(std::function<void()> fn);
    /// The mini-game number of this screen (the index of its best score).
    [[nodiscard]] int number() const { return number_; }
    /// A miss that ends the game unless a try is left: true when play goes on.
    bool spendTry() { return --tries_ > 0; }
    /// The stored best score of this screen's number (0 without one).
    [[nodiscard]] double storedBest() const { return bestOf(number_); }

private:
    int tries_ = GrownUpsOptions::tries();
    bool ended_ = false;
    bool paid_ = false;
    bool uncovered_ = false;
    int number_ = 0;
};

}  // namespace game

#pragma once
// The match-3 level, label "Match3": the board model (Match3Model) animated step by step with
// the game's timings. Every rule lives in the model; this class only orders the model's steps in
// time and draws what each step reports, so a level played in real time ends as the model alone.
//
// It stands on the mini-game frame (MiniGamesMain); a lost level shows the frame's "game_over"
// panel, which plays the level again through "Load" or leaves for the room.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Lifetime.hpp"
#include "game/minigames/MiniGamesMain.hpp"
#include "game/match3/Match3Model.hpp"

namespace game {

/// What outlives one level's board: the target count the tutorials show. One per game.
struct Match3State {
    int itemsRemaining = 0;
};

class Match3Tutorial;
class BoosterButton;

class Match3 : public MiniGamesMain {
public:
    static constexpr double SWAP_PIXELS = 50;
    static constexpr double DENIED_SWAP_PIXELS = 50;
    static constexpr double DENIED_TWEEN_DURATION = 0.15;
    static constexpr double TWEEN_DURATION = 0.3;
    static constexpr double SCALE_UP = 1.2;
    static constexpr double SCALE_DOWN = 0.8;
    static constexpr double FILL_DELAY = 0.2;
    static constexpr double BONUS_DELAY = 0.3;
    static constexpr double CANDY_DURATION = 0.5;
    static constexpr double CANDY_DELAY = 0.05;
    static constexpr double DROP_DURATION = 0.9;
    static constexpr double DROP_DELAY = 0.3;
    static constexpr double DROP_DIFFERENCE = 1608;
    static constexpr double END_BONUS_DELAY = 0.3;
    static constexpr double HINT_WAIT = 5;
    static constexpr double HINT_LEG = 0.4;
    static constexpr double INPUT_AFTER_START = 1.7;
    /// The column booster's rocket runs along the column from the board's middle row.
    static constexpr double COLUMN_ANIMATION_Y = 701;

    /// Target count left, for the level tutorials.
    [[nodiscard]] static int& itemsRemaining();

    /// Its screen label (and art symbol).
    static constexpr const char* MATCH3_GAME = "Match3";

    Match3();
    ~Match3() override;
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// Clean-up before the screen is left (the leave step runs it too): saves, stops every
    /// animation, sound and listener.
    void handleExitGame() override;
    [[nodiscard]] bool inProgress() const override { return !gameOver_ && !left(); }

    [[nodiscard]] Match3Model& model() { return *model_; }
    [[nodiscard]] bool inputEnabled() const { return input_ == Input::Enabled; }
    /// The cell clip of (r, c), for tests and the scripts ("r_R_c_C").
    [[nodiscard]] eng::Clip* cellClip(M3Cell c) const;
    /// What the player did to the model, in order, and every draw the model took: enough to play
    /// the level again on the model alone and reach the same board (the tests do).
    struct Action {
        enum Kind { Swap, DoubleTap, Booster } kind;
        M3Cell a;
        std::optional<M3Cell> b;
        int booster = -1;
    };
    [[nodiscard]] const std::vector<Action>& actions() const { return actions_; }
    [[nodiscard]] const std::vector<double>& draws() const { return *draws_; }
    /// The progress the level started from (before its own set-up changed it).
    [[nodiscard]] const Match3Progress& startProgress() const { return startProgress_; }
    /// Redraws every cell from the model (after a test or benchmark has put a position in it).
    void showBoard();

private:
    enum class Input { Disabled, Enabled, Pressed };

    void initMatch3();
    void updateTexts();
    void showCell(M3Cell c);
    [[nodiscard]] eng::DisplayObject* picture(M3Cell c) const;
    [[nodiscard]] eng::Vec2 centre(M3Cell c) const;

    // input
    void addGemListeners();
    void onGemDown(M3Cell c, eng::Vec2 at);
    void handleGemMove(eng::Vec2 at);
    void onGemUp();
    void swapGems(int dr, int dc);
    void onGemDoubleClick(M3Cell c);
    void snapBackGems();
    void cancelTimed();
    void scheduleHint();

    // the chain of a move
    void afterMoveSpent();
    void showBreak(double extraTargetDelay = 0, bool chain = true);
    void afterBreak();
    void runFill();
    void showFill();
    void atRest();
    void later(double seconds, std::function<void()> fn);
    void fly(M3Cell c, int code, eng::Vec2 to, double delay, bool curve);

    // boosters
    void initBoosterButtons();
    void handleBooster(int index);
    void onBoosterClick(M3Cell c);

    // the end
    void endGame(bool won);
    void handleEndGameBonuses();
    void endGameBonusBreak();
    void handleSucces();

    Match3Progress progress_;
    Match3Progress startProgress_;
    std::vector<Action> actions_;
    std::shared_ptr<std::vector<double>> draws_ = std::make_shared<std::vector<double>>();
    std::unique_ptr<Match3Model> model_;
    std::unique_ptr<eng::Lifetime> timed_ =
        std::make_unique<eng::Lifetime>();  ///< owner of the pending steps: replaced to cancel them
    Input input_ = Input::Disabled;
    std::optional<M3Cell> pressed_;
    eng::Vec2 pressAt_;
    int boosterType_ = -1;
    bool armed_ = false;
    bool gameOver_ = false;
};

}  // namespace game

#pragma once
// The match-3 rules on the board alone, without any display: set-up, swaps, the break step,
// gravity and refill, bonus gems, boosters, goals, the end-of-level bonus phase and the rewards.
//
// A move runs as a chain of steps: spendMove / useBooster start a break step; after each break
// step comes fill(); fill() says what follows (another break step, the end-phase break, or rest).
// The screen runs each step at its time and animates what the step reports; run alone, the same
// calls in the same order reach the same board, so playMove() and finishMove() are the whole
// chain with no time between the steps (the bot and the tests use them).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/base/SoundAsset.hpp"
#include "game/match3/LevelDesign.hpp"

namespace game {

/// A cell of the board, row and column 1 to 8.
struct M3Cell {
    int r = 0;
    int c = 0;
    [[nodiscard]] bool operator==(const M3Cell&) const = default;
    /// The cell numbered 1 to 64 in scan order.
    [[nodiscard]] int number() const { return 8 * (r - 1) + c; }
};

/// The progress fields of the game-state record the level reads and writes.
struct Match3Progress {
    int currentMatchLevel = 1;
    int actualMatchLevel = 1;
    int goalCounterMatch3 = 0;
    std::array<int, 4> boosters{};
    double score = 0;      ///< the last game's final score
    double highscore = 0;  ///< the match-3 running total
    double money = 0;
    int saves = 0;  ///< saves the level asked for (the screen writes the record)

    /// The record's current values.
    [[nodiscard]] static Match3Progress fromData();
    /// Writes the values back into the record.
    void toData() const;
};

enum class BreakKind { Swap, DoubleTap, Refill, Booster, EndGame };

/// How a swap attempt ended.
enum class SwapResult {
    Refused,  ///< off the board or onto an empty cell: the wobble, no move spent
    Undone,   ///< no line and no bonus: the gems glide back, no move spent
    Stands,   ///< the move is spent and a break step ran
};

/// What follows a refill.
enum class AfterFill {
    BreakAgain,     ///< a line stands: the next cascade step (breakAgain) 0.7 s later (+0.3 after a bonus)
    EndPhaseBreak,  ///< the end phase: a bonus stands, so endPhaseBreak runs
    Rest,           ///< the move is over: see restOutcome()
};

/// What the move leads to once the board is at rest.
enum class RestOutcome { PlayOn, Win, Lose };

/// Everything one break step (or one refill) did, in the order it happened, for the screen.
struct StepReport {
    struct Broken {
        M3Cell cell;
        int code = 0;          ///< the code broken
        bool target = false;   ///< a target gem: it flies to the target icon
        bool delayed = false;  ///< hit by a bonus: emptied 0.3 s later (the delayed clearing)
        bool fromBonus = false;
    };
    struct Ray {
        M3Cell from, to;
        int colour = 0;
    };
    struct Created {
        M3Cell cell;
        int code = 0;
    };
    struct Fall {
        M3Cell from, to;
        int code = 0;
    };
    std::vector<SoundAsset> sounds;
    std::vector<Broken> broken;
    std::vector<Ray> rays;
    std::vector<Created> created;
    std::vector<Fall> falls;        ///< gems moved down by gravity
    std::vector<Created> drops;     ///< new gems entering from the top
    std::vector<M3Cell> collected;  ///< collectibles that left at the bottom
    int points = 0;
    int targetGems = 0;
    void clear() { *this = StepReport{}; }
};

class Match3Model {
public:
    static constexpr int SIZE = 8;
    static constexpr int EMPTY = 0;
    static constexpr int BONUS_FRAME = 9;  ///< a collectible
    static constexpr int HORIZONTAL = 10;
    static constexpr int VERTICAL = 11;
    static constexpr int BOMB = 12;
    static constexpr int MULTICOLOR = 13;
    static constexpr int BASE_SCORE = 20;
    static constexpr int BONUS_CELL_SCORE = 60;
    static constexpr int BASE_TARGET_SCORE = 1000;
    /// Booster indices.
    static constexpr int SINGLE_BOOSTER = 0, COLUMN_BOOSTER = 1, AREA_BOOSTER = 2, COLOUR_BOOSTER = 3;

    using Grid = LevelEntry::Grid;
    /// A uniform draw in [0, 1): the engine's random source in the game, a seeded one in the bot.
    using Uniform = std::function<double()>;

    /// Sets the level up from the progress (the table entry, the endless-mode goals, the gifts,
    /// the board filled); the no-move check runs once (see lostAtStart()).
    Match3Model(Match3Progress& progress, Uniform uniform);

    // --- the board ---
    [[nodiscard]] int at(M3Cell c) const { return grid_[idx(c.r)][idx(c.c)]; }
    [[nodiscard]] int at(int r, int c) const { return grid_[idx(r)][idx(c)]; }
    [[nodiscard]] const Grid& grid() const { return grid_; }
    /// Replaces the board (tests and the bot set up exact positions).
    void setGrid(const Grid& g) { grid_ = g; }
    void set(M3Cell c, int code) { grid_[idx(c.r)][idx(c.c)] = code; }
    [[nodiscard]] bool isPlain(int code) const { return code >= 1 && code <= colours_; }
    [[nodiscard]] static bool isBonus(int code) { return code > BONUS_FRAME; }
    [[nodiscard]] static bool onBoard(M3Cell c) { return c.r >= 1 && c.r <= SIZE && c.c >= 1 && c.c <= SIZE; }

    // --- lines and moves ---
    [[nodiscard]] bool checkHorizontal(int r, int c) const;
    [[nodiscard]] bool checkVertical(int r, int c) const;
    [[nodiscard]] bool checkIfMatch() const;
    [[nodiscard]] bool checkIfSwapAvailable(M3Cell a, M3Cell b) const;
    /// The first swap in search order that makes a line (cell, then its neighbour), if any.
    [[nodiscard]] std::optional<std::pair<M3Cell, M3Cell>> findMove();
    /// A bonus on the board, or a booster 0, 1 or 2 in stock: a way out of a board without moves.
    [[nodiscard]] bool checkIfNoBonuses() const;
    [[nodiscard]] bool checkIfEndBonuses() const;
    /// The check before input is enabled: a board with no way out ends the level as lost.
    /// True when the level goes on.
    bool handleNoMoves();
    [[nodiscard]] bool lostAtStart() const { return lostAtStart_; }

    // --- a move ---
    /// The neighbour of `c` in a direction ("top", "left", "bottom", "right").
    [[nodiscard]] static std::optional<M3Cell> neighbour(M3Cell c, int dr, int dc);
    /// A swap of `current` with `partner` (none when the drag points off the board).
    SwapResult swap(M3Cell current, std::optional<M3Cell> partner);
    /// A double tap: a bonus goes off by itself and a move is spent. False on any other cell.
    bool doubleTap(M3Cell cell);
    /// Uses booster `index` on `cell`; false when the tap is ignored (no stock, or the single
    /// cell booster on a collectible, which stays chosen). The break step runs at once (the
    /// screen first plays the booster's animation, then calls breakStep itself: see markBooster).
    bool useBooster(int index, M3Cell cell);
    /// The booster's count, the record and the marks, without the break step that follows.
    bool markBooster(int index, M3Cell cell);

    /// One break step, in its order; the report holds what broke.
    void breakStep();
    /// Gravity, refill and collection at the bottom; says what follows.
    AfterFill fill();
    /// The next cascade step (multiplier + 1).
    void breakAgain();
    /// Once at rest: play on, win or lose.
    [[nodiscard]] RestOutcome restOutcome() const;
    /// Whether the pauses after the last break step are 0.3 s longer (a bonus broke in it).
    [[nodiscard]] bool bonusBroke() const { return bonusBroke_; }

    /// The whole chain after a move or booster with no time between steps; returns the outcome.
    RestOutcome finishMove();
    /// Win or loss with its rewards, the end-of-level bonus phase and the end-phase breaks,
    /// run to the end with no time between the steps.
    void finishLevel(RestOutcome outcome);

    // --- end of level ---
    /// The win: rewards once (progress, score, money, a save). True when bonus time follows.
    bool win();
    /// The loss: the score with the moves-left factor; nothing saved.
    void lose();
    /// The end bonuses: the cells they turn into line bonuses, in the order they turn.
    [[nodiscard]] std::vector<M3Cell> drawEndBonusCells();
    /// One end bonus turns `cell` into a line bonus and takes a move.
    void placeEndBonus(M3Cell cell);
    /// Every bonus on the board goes off; then gravity runs twice (endPhaseGravity).
    void endPhaseBreak();
    void endPhaseGravity();
    /// After the end-phase break settled: true when a bonus stands and the break runs again.
    [[nodiscard]] bool endPhaseAgain() const { return checkIfEndBonuses(); }

    // --- state ---
    [[nodiscard]] const LevelEntry& entry() const { return entry_; }
    [[nodiscard]] int colours() const { return colours_; }
    /// The level number shown, fixed at set-up (a win raises the record's number for the next one).
    [[nodiscard]] int displayedLevel() const { return displayedLevel_; }
    [[nodiscard]] int movesAtStart() const { return movesAtStart_; }
    [[nodiscard]] int movesLeft() const { return movesLeft_; }
    [[nodiscard]] int movesMade() const { return movesAtStart_ - movesLeft_; }
    [[nodiscard]] int targetColour() const { return targetColour_; }
    [[nodiscard]] int targetCount() const { return targetCount_; }
    [[nodiscard]] int targetLeft() const { return targetLeft_; }
    [[nodiscard]] int collectiblesWanted() const { return wanted_; }
    [[nodiscard]] int collectiblesPlaced() const { return placed_; }
    [[nodiscard]] int collectiblesCollected() const { return collected_; }
    [[nodiscard]] int collectibleKind() const { return entry_.collectibleKind; }
    [[nodiscard]] int score() const { return score_; }
    [[nodiscard]] int multiplier() const { return multiplier_; }
    [[nodiscard]] int stepCount() const { return stepCount_; }
    [[nodiscard]] BreakKind breakKind() const { return breakKind_; }
    [[nodiscard]] bool gameEnded() const { return gameEnded_; }
    [[nodiscard]] bool rewarded() const { return rewarded_; }
    [[nodiscard]] bool goalsMet() const { return targetLeft_ == 0 && collected_ == wanted_; }
    [[nodiscard]] int targetScore() const;
    /// What the last step did (cleared at the start of each step).
    [[nodiscard]] const StepReport& report() const { return report_; }
    [[nodiscard]] Match3Progress& progress() { return progress_; }
    /// The warning at five moves left sounded in the last spent move.
    [[nodiscard]] bool movesWarning() const { return movesWarning_; }

    // --- direct access for tests of one rule ---
    void setMovesLeft(int m) { movesLeft_ = m; }
    void setTargetLeft(int t) { targetLeft_ = t; }
    void setScore(int s) { score_ = s; }
    void setTargetColour(int c) { targetColour_ = c; }
    void setMultiplier(int m) { multiplier_ = m; }
    void setBreakKind(BreakKind k) { breakKind_ = k; }
    void setCurrent(std::optional<M3Cell> current, std::optional<M3Cell> partner);

    /// Draws like the game's random helpers: r × (max − min + 1) + min, cut toward zero.
    int randInt(int min, int max);

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }
    int& cell(M3Cell c) { return grid_[idx(c.r)][idx(c.c)]; }
    int& mark(Grid& g, M3Cell c) { return g[idx(c.r)][idx(c.c)]; }
    void setUpCounters();
    void fillBoard();
    void spendMove();
    void setNormalGems();
    void goOff(M3Cell bonus, std::optional<M3Cell> partner);
    void queueHit(M3Cell hit, M3Cell self, std::optional<M3Cell> partner);
    void workChain();
    void breakNormalGems();
    void breakBonuses();
    void createBonuses();
    void gravity();
    int newGem(int row);
    void collectAtBottom();
    bool wentOff(M3Cell c) const;
    void clearGrid(Grid& g);

    Match3Progress& progress_;
    Uniform uniform_;
    const LevelEntry& entry_;
    Grid grid_{};
    Grid colorElim_{};
    Grid bonusElim_{};
    Grid boosterElim_{};
    int colours_ = 6;
    int displayedLevel_ = 1;
    int movesAtStart_ = 0;
    int movesLeft_ = 0;
    int targetColour_ = 1;
    int targetCount_ = 0;
    int targetLeft_ = 0;
    int wanted_ = 0;
    int placed_ = 0;
    int collected_ = 0;
    bool placedThisMove_ = false;
    int score_ = 0;
    int multiplier_ = 1;
    int stepCount_ = 0;
    bool bonusBroke_ = false;
    BreakKind breakKind_ = BreakKind::Swap;
    std::optional<M3Cell> current_, partner_;
    int currentCode_ = 0, partnerCode_ = 0;
    bool gameEnded_ = false;
    bool rewarded_ = false;
    bool lostAtStart_ = false;
    bool movesWarning_ = false;
    int boosterType_ = -1;
    int boosterColour_ = 0;
    std::vector<std::pair<M3Cell, int>> rayList_;
    std::vector<M3Cell> chain_;
    std::vector<M3Cell> goneOff_;
    std::vector<M3Cell> delayedClears_;
    StepReport report_;
};

}  // namespace game

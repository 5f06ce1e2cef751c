// The match-3 rules on the board model alone: lines, swaps, the break step, scoring, bonuses,
// the chain, boosters, collectibles, the end of a level and the rewards.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/match3/LevelDesign.hpp"
#include "game/match3/Match3Model.hpp"
#include "game/state/Data.hpp"

namespace game {
namespace {

using M = Match3Model;

/// A seeded uniform source, so every draw repeats.
M::Uniform seeded(unsigned seed) {
    // The generator sits behind a shared pointer because the returned lambda may be copied. Copies
    // then advance one sequence instead of each replaying it from the start, and the const call
    // operator can still change the generator it points to.
    auto gen = std::make_shared<std::mt19937>(seed);
    return [gen] { return std::generate_canonical<double, 53>(*gen); };
}

/// A board from eight rows of eight characters: 1-6 colours, 9 a collectible, H V B M the bonus
/// kinds, '.' empty, '-' the filler (colours 4 to 6 in a pattern without any line of three).
M::Grid board(const std::vector<std::string>& rows) {
    // Zero-initialised on purpose: the loops fill only rows and columns 1 to 8, so the border at
    // index 0 and 9 stays 0. Cell (r, c) comes from character c - 1 of string r - 1, which means a
    // row shorter than eight characters would be read out of bounds.
    M::Grid g{};
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) {
            const char ch = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            int v = 0;
            switch (ch) {
            case 'H':
                v = M::HORIZONTAL;
                break;
            case 'V':
                v = M::VERTICAL;
                break;
            case 'B':
                v = M::BOMB;
                break;
            case 'M':
                v = M::MULTICOLOR;
                break;
            case '.':
                v = 0;
                break;
            case '-':
                // Row 1 comes out as 4 6 5 4 6 5 4 6 and row 2 as 5 4 6 5 4 6 5 4. A step right
                // adds 2 and a step down adds 1 modulo 3, so two neighbours never match. Colours 1
                // to 3 do not occur in the filler, which leaves them for the gems a test places.
                v = 4 + (r + 2 * c) % 3;
                break;
            default:
                // Digits map to their own value, so '9' becomes code 9, the one the tests compare
                // with BONUS_FRAME. No check is made: any other character yields a meaningless
                // code rather than an error.
                v = ch - '0';
            }
            g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
        }
    return g;
}

const std::vector<std::string> FILLER(8, "--------");

/// A seeded source whose draws can be fixed to one value from some point on.
M::Uniform forcible(unsigned seed, const std::shared_ptr<std::optional<double>>& forced) {
    // The forced value is looked up at each draw and not when the source is built, so a test can
    // switch it on after the model has taken the source. While it is set, the seeded generator
    // does not advance.
    auto gen = seeded(seed);
    return [gen, forced] { return forced->has_value() ? **forced : gen(); };
}

// A model together with the progress it plays on. The member order matters: members are
// initialised as declared, and the model is built from both progress and the forced value, so
// those two must come first. The model writes its results into this progress, which is why tests
// read scores and saves from it afterwards.
struct Level {
    std::shared_ptr<std::optional<double>> forced = std::make_shared<std::optional<double>>();
    Match3Progress progress;
    M model;
    // Construction already runs the whole set-up for the level, draws included. Tests that need an
    // exact position then replace the board with setGrid and override the target colour, moves or
    // boosters as needed.
    explicit Level(int level = 30, unsigned seed = 1)
        : progress(make(level)),
          model(progress, forcible(seed, forced)) {}
    // Both level numbers are set alike, as in ordinary play. They part only in the endless mode,
    // where the current level stays at 171 while the actual one goes on counting.
    static Match3Progress make(int level) {
        Match3Progress p;
        p.currentMatchLevel = p.actualMatchLevel = level;
        return p;
    }
    /// A board, a target colour and a break step of the cascade kind (the bonus goes to the first cell).
    void cascadeStep(const std::vector<std::string>& rows, int target = 3) {
        // Only the break runs here, not the fill that would follow in play, so broken cells are
        // still empty and new bonuses still stand where they were made. The multiplier is left
        // alone, so a value set beforehand counts in the score. Target 3 is absent from the
        // filler.
        model.setGrid(board(rows));
        model.setTargetColour(target);
        model.setBreakKind(BreakKind::Refill);
        model.breakStep();
    }
    [[nodiscard]] int count(int code) const {
        int n = 0;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) n += model.at(r, c) == code;
        return n;
    }
};

// --- the level table ---

TEST(Match3Levels, HeadersAsTheTableLists) {
    // The table is indexed by level number: 172 entries for levels 1 to 171, with index 0 not a
    // level.
    const auto& t = LevelDesign::levelDesignArray();
    ASSERT_EQ(t.size(), 172u);
    int thirty = 0, withCollectibles = 0;
    for (int i = 1; i <= 171; ++i) {
        const LevelEntry& e = t[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.colours, 6);
        EXPECT_EQ(e.number, i);
        EXPECT_GE(e.moves, 19);
        EXPECT_LE(e.moves, 44);
        EXPECT_GE(e.targetCount, 9);
        EXPECT_LE(e.targetCount, 35);
        // Levels 1 to 24 name their target colour. From 25 on the entry holds 0, and the model
        // picks a colour at set-up.
        EXPECT_EQ(e.targetColour == 0, i > 24) << i;
        // The two totals pin the table as a whole, so an edit to one entry shows up even if that
        // level is not among the cases spelled out below.
        thirty += e.moves == 30;
        withCollectibles += e.hasCollectibles();
        if (e.hasCollectibles()) {
            EXPECT_GE(e.collectibleKind, 1);
        }
    }
    EXPECT_EQ(thirty, 36);
    EXPECT_EQ(withCollectibles, 23);
    struct Case {
        int level, moves, count, colour;
        std::vector<int> schedule;
    };
    // Single entries checked in full. The schedule lists a level's collectibles, one element for
    // each: level 5 has two, level 171 has ten, and an empty list means none.
    for (const Case& k : std::vector<Case>{{1, 20, 12, 1, {}},
                                           {5, 25, 9, 5, {1, 1}},
                                           {19, 30, 35, 4, {}},
                                           {103, 44, 29, 0, {}},
                                           {117, 19, 16, 0, {}},
                                           {161, 19, 18, 0, {}},
                                           {170, 19, 18, 0, {}},
                                           {171, 30, 18, 0, {1, 2, 5, 7, 9, 11, 13, 15, 17, 19}}}) {
        const LevelEntry& e = LevelDesign::level(k.level);
        EXPECT_EQ(e.moves, k.moves) << k.level;
        EXPECT_EQ(e.targetCount, k.count) << k.level;
        EXPECT_EQ(e.targetColour, k.colour) << k.level;
        EXPECT_EQ(e.schedule, k.schedule) << k.level;
    }
    // Both neighbours of the valid range are tried. Level 0 must throw even though the array has
    // an element at that index.
    EXPECT_THROW((void)LevelDesign::level(0), std::out_of_range);
    EXPECT_THROW((void)LevelDesign::level(172), std::out_of_range);
}

TEST(Match3Levels, FixedBoardsHoldNoLineAndAMove) {
    // The levels whose 64 cells are all given by the table. Levels such as 1 and 4 fix only their
    // upper rows and are checked further down.
    const int fixedAll[] = {2, 3, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 25};
    for (int lv : fixedAll) {
        const LevelEntry& e = LevelDesign::level(lv);
        Match3Progress p;
        M m(p, seeded(1));
        // The model was set up for the default progress; replacing its board lets the same line
        // and move checks run on the raw table cells, before any draw could alter them.
        m.setGrid(e.cells);
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) {
                EXPECT_GE(e.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], 1) << lv;
                EXPECT_LE(e.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], 6) << lv;
            }
        EXPECT_FALSE(m.checkIfMatch()) << "level " << lv;
        EXPECT_TRUE(m.findMove()) << "level " << lv;
    }
    // Level 1 fixes rows 1 to 5 as quoted, level 4 rows 1 to 4; level 5 its collectibles and bonuses.
    const auto& one = LevelDesign::level(1).cells;
    // Ten values a row: index 0 and 9 are the empty border, so the eight gems are at 1 to 8.
    EXPECT_EQ((std::array<int, 10>{0, 4, 2, 3, 1, 4, 4, 5, 5, 0}), one[1]);
    EXPECT_EQ((std::array<int, 10>{0, 4, 5, 5, 1, 2, 3, 3, 4, 0}), one[5]);
    // A row of zeros in the table means that its cells are drawn at set-up.
    EXPECT_EQ((std::array<int, 10>{}), one[6]);
    EXPECT_NE(LevelDesign::level(4).cells[4][1], 0);
    EXPECT_EQ(LevelDesign::level(4).cells[5][1], 0);
    const auto& five = LevelDesign::level(5).cells;
    EXPECT_EQ(five[1][4], 9);
    EXPECT_EQ(five[1][7], 9);
    EXPECT_EQ(five[3][7], 11);
    EXPECT_EQ(five[7][7], 11);
}

TEST(Match3Levels, SetUpKeepsFixedRowsAndDrawsTheRest) {
    for (unsigned seed : {1u, 2u, 3u}) {
        // Several seeds, since the fixed rows must come out the same whatever is drawn below them.
        Level a(1, seed);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 8; ++c)
                EXPECT_EQ(a.model.at(r, c),
                          LevelDesign::level(1).cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        for (int r = 6; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) EXPECT_TRUE(a.model.isPlain(a.model.at(r, c)));
        EXPECT_EQ(a.model.targetColour(), 1);
        EXPECT_EQ(a.model.movesLeft(), 20);
        // The target score grows by 1000 a level: (1 - 1) * 1000 + 1000 = 1000 here, and 7000 on
        // level 7.
        EXPECT_EQ(a.model.targetScore(), 1000);
    }
    Level five(5);
    // Level 5's schedule {1, 1} has two elements, hence two wanted. Placed counts collectibles
    // that have entered the board, including those standing there from the start, and not those
    // collected.
    EXPECT_EQ(five.model.collectiblesWanted(), 2);
    EXPECT_EQ(five.model.collectiblesPlaced(), 2);  // the standing two use up the schedule
}

// The counter runs from 1 to 7 and then starts again at 1; 0 is a fresh progress. Setting up the
// level advances it in the caller's progress, and the new value sets the moves: a target of 15
// gives 15 + 20 - 2 = 33 moves at counter 1, but only 15 + 20 - 14 = 21 at counter 7.
TEST(Match3Levels, EndlessModeCyclesTheGoalCounter) {
    struct Case {
        int counterBefore, counterAfter;
    };
    for (const Case& k : std::vector<Case>{{0, 1}, {1, 2}, {6, 7}, {7, 1}}) {
        Match3Progress p;
        p.currentMatchLevel = 171;
        p.actualMatchLevel = 180;
        p.goalCounterMatch3 = k.counterBefore;
        // Each case gets its own seed, so the target's range of 15 to 30 is tried on different
        // draws.
        M m(p, seeded(static_cast<unsigned>(k.counterBefore) + 5));
        EXPECT_EQ(p.goalCounterMatch3, k.counterAfter);
        EXPECT_GE(m.targetCount(), 15);
        EXPECT_LE(m.targetCount(), 30);
        EXPECT_EQ(m.movesLeft(), m.targetCount() + 20 - 2 * k.counterAfter);
        EXPECT_EQ(m.movesAtStart(), m.movesLeft());
        EXPECT_GE(m.targetColour(), 1);
        EXPECT_LE(m.targetColour(), 6);
    }
}

// --- lines and swaps ---

TEST(Match3Swap, AcceptanceByCase) {
    // The three results of a swap. Refused means there is no valid partner cell, Undone that the
    // swap was tried and taken back, and Stands that it counts. A drag off the board reaches swap
    // as an empty optional, because neighbour finds no cell there.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        M3Cell from;
        std::optional<M3Cell> to;
        SwapResult result;
    };
    // A bonus stands without a line, but a collectible needs one like a plain gem. The last case
    // shows that the line check covers the whole board and not only the two moved cells: the swap
    // in row 6 stands because of the 1s in row 1.
    const std::vector<Case> cases = {
        {"row 1 dragged up", FILLER, {1, 3}, M::neighbour({1, 3}, -1, 0), SwapResult::Refused},
        {"column 8 dragged right", FILLER, {4, 8}, M::neighbour({4, 8}, 0, 1), SwapResult::Refused},
        {"onto an empty cell",
         {"--.-----", "--1-----", "--------", "--------", "--------", "--------", "--------", "--------"},
         {2, 3},
         M3Cell{1, 3},
         SwapResult::Refused},
        {"no line: undone", FILLER, {4, 4}, M3Cell{4, 5}, SwapResult::Undone},
        {"makes a line",
         {"11-1----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         {1, 4},
         M3Cell{1, 3},
         SwapResult::Stands},
        {"a bonus with no line",
         {"--------", "--------", "---V----", "--------", "--------", "--------", "--------", "--------"},
         {3, 4},
         M3Cell{3, 5},
         SwapResult::Stands},
        {"a collectible, no line",
         {"--------", "---9----", "--------", "--------", "--------", "--------", "--------", "--------"},
         {2, 4},
         M3Cell{3, 4},
         SwapResult::Undone},
        {"a collectible moved down makes a line",
         {"--------", "--------", "-229----", "---2----", "--------", "--------", "--------", "--------"},
         {3, 4},
         M3Cell{4, 4},
         SwapResult::Stands},
        {"a line left from set-up: any swap stands",
         {"111-----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         {6, 6},
         M3Cell{6, 7},
         SwapResult::Stands},
    };
    for (const Case& k : cases) {
        Level l;
        l.model.setGrid(board(k.rows));
        // Read after the board is set and before the swap, so the comparison shows the cost alone:
        // one move for a swap that stands, none for one that is refused or undone.
        const int before = l.model.movesLeft();
        EXPECT_EQ(l.model.swap(k.from, k.to), k.result) << k.name;
        EXPECT_EQ(l.model.movesLeft(), before - (k.result == SwapResult::Stands ? 1 : 0)) << k.name;
    }
}

TEST(Match3Swap, DoubleTapGoesOffOnlyOnABonus) {
    Level l;
    l.model.setGrid(
        board({"--------", "--------", "---V----", "--9-----", "--------", "--------", "--------", "--------"}));
    // With a single move left, the two refused taps also prove that a refusal costs nothing: had
    // either spent a move, the counter would be 0 before the bonus is tapped.
    l.model.setMovesLeft(1);
    EXPECT_FALSE(l.model.doubleTap({1, 1}));
    EXPECT_FALSE(l.model.doubleTap({4, 3}));
    EXPECT_EQ(l.model.movesLeft(), 1);
    EXPECT_TRUE(l.model.doubleTap({3, 4}));  // even the last move
    EXPECT_EQ(l.model.movesLeft(), 0);
    EXPECT_EQ(l.model.at(3, 4), M::EMPTY);
}

TEST(Match3Swap, NoMoveFailsUnlessAWayOutIsHeld) {
    // Colours in a pattern where no swap makes a line.
    const std::vector<std::string> stuck = {"12312312", "45645645", "12312312", "45645645",
                                            "12312312", "45645645", "12312312", "45645645"};
    // The boosters are held in the order single cell, column, area, colour. The first three or a
    // bonus on the board let the game go on without a move; a colour booster does not, not even
    // two of them.
    struct Case {
        const char* name;
        std::array<int, 4> boosters;
        bool bonus;
        bool goesOn;
    };
    for (const Case& k : std::vector<Case>{{"nothing", {0, 0, 0, 0}, false, false},
                                           {"a bonus on the board", {0, 0, 0, 0}, true, true},
                                           {"a single-cell booster", {1, 0, 0, 0}, false, true},
                                           {"a column booster", {0, 1, 0, 0}, false, true},
                                           {"an area booster", {0, 0, 1, 0}, false, true},
                                           {"only a colour booster", {0, 0, 0, 2}, false, false}}) {
        Level l;
        auto rows = stuck;
        // The strings count from 0, so this is cell (8,8). The search must still report no move,
        // because it looks for swaps that make a line; the bonus only counts later, as a way out.
        if (k.bonus) rows[7][7] = 'H';
        l.model.setGrid(board(rows));
        l.model.progress().boosters = k.boosters;
        EXPECT_FALSE(l.model.findMove()) << k.name;
        EXPECT_EQ(l.model.handleNoMoves(), k.goesOn) << k.name;
    }
}

TEST(Match3Swap, TheSetUpChecksForAMoveBeforeTheGifts) {
    // Level 6 gives an area booster, which would be a way out; drawn into a board without a
    // move, it fails all the same, since the check runs when the board is filled.
    const std::vector<std::string> stuck = {"12312312", "45645645", "12312312", "45645645",
                                            "12312312", "45645645", "12312312", "45645645"};
    // The counter is shared so that the test can read how many draws the model made through its
    // own copy of the source.
    auto draws = std::make_shared<std::size_t>(0);
    M::Uniform fill = [draws, stuck] {
        const std::size_t n = (*draws)++ % 64;
        // Each digit becomes the middle of its sixth of the range: 1 gives 0.5 / 6 = 0.083 and 6
        // gives 5.5 / 6 = 0.917. Aiming at the middle keeps rounding from tipping a draw into the
        // neighbouring colour.
        return (stuck[n / 8][n % 8] - '0' - 0.5) / 6.0;
    };
    Match3Progress p = Level::make(6);
    M m(p, fill);
    // An extra draw, say for a target colour or a redrawn cell, would shift the pattern and make
    // the checks below meaningless, so the test stops here if the count is off. The modulo in the
    // source only keeps its index in range.
    ASSERT_EQ(*draws, 64u) << "one draw a cell, the target colour fixed";
    ASSERT_FALSE(m.findMove());
    // The model remembers the verdict from set-up, so the booster added afterwards does not change
    // it.
    EXPECT_TRUE(m.lostAtStart());
    EXPECT_EQ(p.boosters[M::AREA_BOOSTER], 1) << "the gift is still handed out";
}

TEST(Match3Swap, MoveSearchFindsTheFirstSwapInOrder) {
    Level l;
    l.model.setGrid(
        board({"11-1----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"}));
    const auto move = l.model.findMove();
    ASSERT_TRUE(move);
    // Above, left, below, right of each cell in scan order: (1,3) with its right neighbour.
    EXPECT_EQ(move->first, (M3Cell{1, 3}));
    EXPECT_EQ(move->second, (M3Cell{1, 4}));
    EXPECT_EQ(l.model.grid(),
              board({"11-1----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"}))
        << "the tries are undone";
}

// --- breaking and scoring ---

TEST(Match3Break, PlainGemScoreByCase) {
    // The points depend on how many gems the whole step breaks, not on each line. Three give 60
    // and four give 80, 20 a gem; five or six give a flat 200. Two lines of three therefore earn
    // 200 and not 120. The multiplier comes last: 200 * 3 = 600, and 200 * 2 = 400 for the five.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int multiplier;
        int points;
    };
    const std::vector<Case> cases = {
        {"a line of three",
         {"111-----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         1,
         60},
        {"a line of four",
         {"2222----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         1,
         80},
        {"two lines of three in one step",
         {"111-----", "--------", "--------", "----222-", "--------", "--------", "--------", "--------"},
         1,
         200},
        {"two lines at multiplier 3",
         {"111-----", "--------", "--------", "----222-", "--------", "--------", "--------", "--------"},
         3,
         600},
        {"a line of five in step 2",
         {"22222---", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         2,
         400},
    };
    for (const Case& k : cases) {
        Level l;
        // Set before the step, since the break itself computes the score with it.
        l.model.setMultiplier(k.multiplier);
        l.cascadeStep(k.rows);
        EXPECT_EQ(l.model.score(), k.points) << k.name;
    }
}

TEST(Match3Break, BonusCreationByCase) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<StepReport::Created> made;
    };
    // A line bonus points across the line that made it: a row of four leaves a vertical one. The
    // gems of one colour are judged together, so two separate columns of three add up to a
    // multicolour, while a four and a three in two rows give nothing, though the four alone would.
    // In a cascade step the bonus takes the colour's first cell in row order.
    const std::vector<Case> cases = {
        {"a row of four: a vertical line bonus",
         {"--------", "--------", "-1111---", "--------", "--------", "--------", "--------", "--------"},
         {{{3, 2}, M::VERTICAL}}},
        {"a column of four: a horizontal line bonus",
         {"--------", "---1----", "---1----", "---1----", "---1----", "--------", "--------", "--------"},
         {{{2, 4}, M::HORIZONTAL}}},
        {"five in a row: a multicolour",
         {"--------", "--------", "--------", "11111---", "--------", "--------", "--------", "--------"},
         {{{4, 1}, M::MULTICOLOR}}},
        {"five in a column: a multicolour",
         {"-1------", "-1------", "-1------", "-1------", "-1------", "--------", "--------", "--------"},
         {{{1, 2}, M::MULTICOLOR}}},
        {"an L of five: a bomb",
         {"1-------", "1-------", "111-----", "--------", "--------", "--------", "--------", "--------"},
         {{{1, 1}, M::BOMB}}},
        {"a T of five: a bomb",
         {"--------", "-111----", "--1-----", "--1-----", "--------", "--------", "--------", "--------"},
         {{{2, 2}, M::BOMB}}},
        {"four and three in two rows: none",
         {"--------", "1111----", "--------", "--------", "-----111", "--------", "--------", "--------"},
         {}},
        {"two columns of three in six rows: a multicolour",
         {"1-------", "1-------", "1-------", "----1---", "----1---", "----1---", "--------", "--------"},
         {{{1, 1}, M::MULTICOLOR}}},
        {"two colours of four: two bonuses, the lower colour first",
         {"--------", "2222----", "--------", "--------", "--1-----", "--1-----", "--1-----", "--1-----"},
         {{{5, 3}, M::HORIZONTAL}, {{2, 1}, M::VERTICAL}}},
        {"a line of three: none",
         {"--------", "--------", "--------", "--------", "--------", "--------", "--------", "333-----"},
         {}},
    };
    for (const Case& k : cases) {
        Level l;
        l.cascadeStep(k.rows);
        const auto& made = l.model.report().created;
        // Asserted and not just expected, because the loop below indexes both lists by the same
        // counter.
        ASSERT_EQ(made.size(), k.made.size()) << k.name;
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].cell, k.made[i].cell) << k.name;
            EXPECT_EQ(made[i].code, k.made[i].code) << k.name;
            // The report and the board must agree: the bonus stands in a cell whose gem has just
            // been broken.
            EXPECT_EQ(l.model.at(k.made[i].cell), k.made[i].code) << k.name;
        }
    }
}

TEST(Match3Break, SwapPutsTheBonusOnTheMovedGem) {
    Level l;
    // Moving the 1 from (4,4) up to (3,4) closes the gap in row 3 and makes a line of four from
    // (3,2) to (3,5). A cascade step would have put the bonus on (3,2).
    l.model.setGrid(
        board({"--------", "--------", "-11-1---", "---1----", "--------", "--------", "--------", "--------"}));
    ASSERT_EQ(l.model.swap({4, 4}, M3Cell{3, 4}), SwapResult::Stands);
    EXPECT_EQ(l.model.at(3, 4), M::VERTICAL);  // the dragged gem's new cell, not the row's first
}

TEST(Match3Break, AreaOfEachKindByCase) {
    // A double tap sets the bonus off alone; the count is the cells of the bonus record.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        M3Cell at;
        int cells;
        // Defaults to 0, so only the case with collectibles has to name it.
        int collectibles = 0;
    };
    // A bomb covers the five by five square around it without its four corners: 25 - 4 = 21 inside
    // the board. At the edge (1,4) the rows 1 to 3 remain, 15 - 2 = 13, and in the corner three by
    // three less one, 8. A line bonus covers its eight cells, its own included. Collectibles are
    // passed over, so the column with two of them counts 6.
    const std::vector<Case> cases = {
        {"a bomb in a corner",
         {"B-------", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         {1, 1},
         8},
        {"a bomb on an edge",
         {"---B----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         {1, 4},
         13},
        {"a bomb inside",
         {"--------", "--------", "--------", "---B----", "--------", "--------", "--------", "--------"},
         {4, 4},
         21},
        {"a vertical line",
         {"--------", "--------", "--------", "---V----", "--------", "--------", "--------", "--------"},
         {4, 4},
         8},
        {"a horizontal line",
         {"--------", "--------", "--------", "---H----", "--------", "--------", "--------", "--------"},
         {4, 4},
         8},
        {"a column with collectibles left in place",
         {"---9----", "--------", "--------", "---V----", "--------", "---9----", "--------", "--------"},
         {4, 4},
         6,
         2},
    };
    for (const Case& k : cases) {
        Level l;
        l.model.setGrid(board(k.rows));
        l.model.setTargetColour(3);
        ASSERT_TRUE(l.model.doubleTap(k.at)) << k.name;
        int hits = 0;
        // The broken list can also hold gems taken by lines; the flag picks out the bonus hits.
        // The filler has no line, so here the score comes from the hits alone, 60 each: 21 * 60 =
        // 1260 for the bomb inside.
        for (const auto& b : l.model.report().broken) hits += b.fromBonus;
        EXPECT_EQ(hits, k.cells) << k.name;
        EXPECT_EQ(l.model.score(), 60 * k.cells) << k.name;
        EXPECT_EQ(l.count(M::BONUS_FRAME), k.collectibles) << k.name;
    }
}

TEST(Match3Break, MulticolourTakesThePartnersColour) {
    Level l;
    l.model.setGrid(
        board({"--------", "--------", "---M5---", "--------", "--------", "--------", "--------", "--------"}));
    ASSERT_EQ(l.model.swap({3, 4}, M3Cell{3, 5}), SwapResult::Stands);
    // The multicolour now stands at (3,5) with the 5 at (3,4) as its partner: every 5 breaks.
    EXPECT_EQ(l.count(5), 0);
    // The multicolour uses itself up along with the gems. The filler spreads 5s over the whole
    // board, so a count of zero shows that the effect is not limited to the cells nearby.
    EXPECT_EQ(l.model.at(3, 5), M::EMPTY);
    EXPECT_FALSE(l.model.report().rays.empty());
}

TEST(Match3Break, ChainSetsEachBonusOffOnce) {
    // The vertical line at (1,4) passes over a bomb at (5,4); the bomb's area holds a
    // horizontal line at (6,3), which clears row 6.
    Level l;
    l.model.setGrid(
        board({"---V----", "--------", "--------", "--------", "---B----", "--H-----", "--------", "--------"}));
    l.model.setTargetColour(3);
    ASSERT_TRUE(l.model.doubleTap({1, 4}));
    EXPECT_EQ(l.count(M::BOMB), 0);
    EXPECT_EQ(l.count(M::HORIZONTAL), 0);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(l.model.at(6, c), M::EMPTY) << c;
    // Column 4, the bomb's 21 cells and row 6, each cell counted once.
    int hits = 0;
    for (const auto& b : l.model.report().broken) hits += b.fromBonus;
    // A set, because the three areas overlap and a cell must be counted once. Column 4 gives 8
    // cells; the bomb adds 21 - 5 = 16, as five of its cells lie in that column; row 6 adds only
    // columns 1, 7 and 8. That makes 27, and a bonus going off twice would raise the hits above
    // it.
    std::set<int> cells;
    for (int r = 1; r <= 8; ++r) cells.insert(M3Cell{r, 4}.number());
    for (int r = 3; r <= 7; ++r)
        for (int c = 2; c <= 6; ++c)
            if (std::abs(r - 5) <= 1 || std::abs(c - 4) <= 1) cells.insert(M3Cell{r, c}.number());
    for (int c = 1; c <= 8; ++c) cells.insert(M3Cell{6, c}.number());
    EXPECT_EQ(hits, static_cast<int>(cells.size()));
}

TEST(Match3Break, TargetGemInLineAndAreaCountsTwice) {
    Level l;
    l.model.setTargetColour(1);
    // Set well above the five expected hits, so the count cannot reach zero and hide a wrong
    // number.
    l.model.setTargetLeft(10);
    l.model.setGrid(
        board({"--------", "--------", "---1----", "111V----", "--------", "--------", "--------", "--------"}));
    ASSERT_EQ(l.model.swap({4, 4}, M3Cell{3, 4}), SwapResult::Stands);
    // Now (4,4) holds the 1: the row (4,1)-(4,4) is a line of four, and the column bonus at (3,4)
    // hits (4,4) again: 4 + 1 target gems.
    EXPECT_EQ(l.model.targetLeft(), 10 - 5);
}

TEST(Match3Break, DelayedClearingEmptiesANewBonusOnAHitCell) {
    // A horizontal bonus clears row 1 while a vertical line of four in colour 2 breaks: the new
    // bonus lands on the line's first cell, (1,5), which the row also hit with a non-target gem.
    Level l;
    l.model.setGrid(
        board({"H---2---", "----2---", "----2---", "----2---", "--------", "--------", "--------", "--------"}));
    // Colour 2 must not be the target, since the case is about a hit on a gem that is not one.
    l.model.setTargetColour(3);
    ASSERT_TRUE(l.model.doubleTap({1, 1}));
    // The report still names the bonus as created although its cell ends up empty: created records
    // what the step made, not what is left on the board afterwards.
    ASSERT_EQ(l.model.report().created.size(), 1u);
    EXPECT_EQ(l.model.report().created[0].cell, (M3Cell{1, 5}));
    EXPECT_EQ(l.model.at(1, 5), M::EMPTY);
}

// --- gravity, refill, collectibles ---

TEST(Match3Fill, CollectibleAboveABrokenBottomGemIsCollectedInTheSameRefill) {
    // Level 5 is used because it wants collectibles and its own two were counted as placed at
    // set-up. No scheduled one drops in, so the collected count comes only from the 9 on this
    // board.
    Level l(5);
    l.model.setGrid(
        board({"--------", "--------", "--------", "--------", "--------", "--------", "--9-----", "111-----"}));
    l.model.setBreakKind(BreakKind::Refill);
    l.model.breakStep();
    (void)l.model.fill();
    EXPECT_EQ(l.model.collectiblesCollected(), 1);
    // When the collectible leaves the bottom row it opens another hole, and the same fill must
    // close that one too.
    EXPECT_EQ(l.count(M::EMPTY), 0);
    EXPECT_EQ(l.model.report().collected.size(), 1u);
}

TEST(Match3Fill, TwoCollectiblesReachTheBottomTogether) {
    Level l(5);
    l.model.setGrid(
        board({"--------", "--------", "--------", "--------", "--------", "--------", "9-9-----", "111-----"}));
    l.model.setBreakKind(BreakKind::Refill);
    l.model.breakStep();
    (void)l.model.fill();
    EXPECT_EQ(l.model.collectiblesCollected(), 2);
    int goals = 0;
    // The goal sound is played once for each collectible, even when two arrive in the same fill.
    for (const auto& s : l.model.report().sounds) goals += s == snd::GoalsCompleted;
    EXPECT_EQ(goals, 2);
}

TEST(Match3Fill, GravityMovesGemsDownAndDropsNewOnes) {
    Level l;
    l.cascadeStep({"-4------", "-5------", "-111----", "--------", "--------", "--------", "--------", "--------"});
    // Read between the break and the fill: the gems above the hole have not moved yet, so these
    // are the values expected one row lower afterwards.
    const int above = l.model.at(1, 2), below = l.model.at(2, 2);
    (void)l.model.fill();
    EXPECT_EQ(l.model.at(2, 2), above);
    EXPECT_EQ(l.model.at(3, 2), below);
    EXPECT_EQ(l.count(M::EMPTY), 0);
    // The drops list only gems new to the board. Three columns lost one gem each, so there are
    // three, and the gems that merely slid down are not among them.
    EXPECT_EQ(l.model.report().drops.size(), 3u);
}

TEST(Match3Fill, ScheduledCollectiblesEnterAndLevel5sStandingOnesUseTheScheduleUp) {
    struct Case {
        int level;
        int wanted;
    };
    for (const Case& k : std::vector<Case>{{5, 2}, {12, 3}, {24, 4}}) {
        Match3Progress p;
        p.currentMatchLevel = p.actualMatchLevel = k.level;
        M m(p, seeded(9));
        int entered = 0;
        // Moves by the search order; count collectibles appearing in new gems.
        for (int move = 0; move < 12 && m.movesLeft() > 0; ++move) {
            auto mv = m.findMove();
            // The condition plays the move as well as testing it: swap runs only if a move was
            // found, and it carries out the first break, so the loop below starts with the fill.
            if (!mv || m.swap(mv->first, mv->second) != SwapResult::Stands) break;
            // One full cascade. Each fill closes the holes and tells whether new lines formed;
            // only then is there another break, and otherwise the board is at rest or the level is
            // over.
            for (;;) {
                const AfterFill next = m.fill();
                for (const auto& d : m.report().drops) entered += d.code == M::BONUS_FRAME;
                if (next != AfterFill::BreakAgain) break;
                m.breakAgain();
            }
        }
        EXPECT_EQ(m.collectiblesWanted(), k.wanted);
        EXPECT_LE(m.collectiblesPlaced(), k.wanted);
        if (k.level == 5) EXPECT_EQ(entered, 0) << "level 5's schedule is used by its standing collectibles";
        else EXPECT_GT(entered, 0) << k.level;
    }
}

// The sound belongs to the multiplier at which the cascade comes to rest. The values are matched
// one by one and not as thresholds: 5 is silent although 4 and 6 are not.
TEST(Match3Fill, ComboSoundByMultiplier) {
    struct Case {
        int multiplier;
        std::optional<SoundAsset> sound;
    };
    for (const Case& k : std::vector<Case>{{1, std::nullopt},
                                           {2, std::nullopt},
                                           {3, snd::Combo3},
                                           {4, snd::Combo4},
                                           {5, std::nullopt},
                                           {6, snd::Combo5}}) {
        Level l;
        // A full board without a line gives the fill nothing to do, so it comes to rest at once
        // and the combo sound is the only one that could be reported.
        l.model.setGrid(board(FILLER));
        l.model.setMultiplier(k.multiplier);
        ASSERT_EQ(l.model.fill(), AfterFill::Rest);
        const auto& s = l.model.report().sounds;
        if (k.sound) EXPECT_EQ(s, std::vector<SoundAsset>{*k.sound}) << k.multiplier;
        else EXPECT_TRUE(s.empty()) << k.multiplier;
    }
}

// --- boosters ---

TEST(Match3Boosters, MarksAndScoreByCase) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int booster;
        M3Cell at;
        int broken;
        int points;
    };
    // Boosters score like lines and not like bonuses: the four cells of a corner area give 4 * 20
    // = 80, and six or more give the flat 200, where a bonus would pay 60 a cell. The area is
    // three by three, cut off at the edges. A column's collectible stays and is not in the broken
    // count, and the single-cell booster earns nothing.
    const std::vector<Case> cases = {
        {"a column", FILLER, M::COLUMN_BOOSTER, {4, 3}, 8, 200},
        {"a column with a collectible",
         {"--9-----", "--------", "--------", "--------", "--------", "--------", "--------", "--------"},
         M::COLUMN_BOOSTER,
         {4, 3},
         7,
         200},
        {"an area in a corner", FILLER, M::AREA_BOOSTER, {1, 1}, 4, 80},
        {"an area on an edge", FILLER, M::AREA_BOOSTER, {1, 4}, 6, 200},
        {"an area inside", FILLER, M::AREA_BOOSTER, {4, 4}, 9, 200},
        {"one cell", FILLER, M::SINGLE_BOOSTER, {4, 4}, 1, 0},
    };
    for (const Case& k : cases) {
        Level l;
        l.model.setGrid(board(k.rows));
        l.model.setTargetColour(3);
        // One of each is held, so the check for 0 afterwards shows that the booster used was the
        // one spent. The moves must not change.
        l.model.progress().boosters = {1, 1, 1, 1};
        const int moves = l.model.movesLeft();
        ASSERT_TRUE(l.model.useBooster(k.booster, k.at)) << k.name;
        EXPECT_EQ(static_cast<int>(l.model.report().broken.size()), k.broken) << k.name;
        EXPECT_EQ(l.model.score(), k.points) << k.name;
        EXPECT_EQ(l.model.movesLeft(), moves) << k.name;
        EXPECT_EQ(l.model.progress().boosters[static_cast<std::size_t>(k.booster)], 0) << k.name;
    }
}

TEST(Match3Boosters, SingleCellOnATargetGemCountsIt) {
    Level l;
    l.model.setGrid(
        board({"--------", "---2----", "--------", "--------", "--------", "--------", "--------", "--------"}));
    // The gem at (2,4) is made a target gem to show that the goal counts it although the hit
    // brings no points.
    l.model.setTargetColour(2);
    l.model.setTargetLeft(5);
    l.model.progress().boosters = {1, 0, 0, 0};
    ASSERT_TRUE(l.model.useBooster(M::SINGLE_BOOSTER, {2, 4}));
    EXPECT_EQ(l.model.score(), 0);
    EXPECT_EQ(l.model.targetLeft(), 4);
}

TEST(Match3Boosters, SingleCellOnACollectibleIsIgnored) {
    Level l;
    l.model.setGrid(
        board({"--------", "---9----", "--------", "--------", "--------", "--------", "--------", "--------"}));
    l.model.progress().boosters = {1, 0, 0, 0};
    // A refused booster is not used up: the call returns false and leaves both the stock and the
    // board as they were.
    EXPECT_FALSE(l.model.useBooster(M::SINGLE_BOOSTER, {2, 4}));
    EXPECT_EQ(l.model.progress().boosters[0], 1);
    EXPECT_EQ(l.model.at(2, 4), M::BONUS_FRAME);
    EXPECT_FALSE(l.model.useBooster(M::COLUMN_BOOSTER, {2, 4})) << "no column booster held";
}

TEST(Match3Boosters, ColumnThroughFourOfAColourMakesAHorizontalBonusWhereTheFirstStood) {
    Level l;
    // The four 1s do not touch, so no line is involved: a booster's broken gems go through the
    // same bonus rule as a line's. The other cells of column 3 hold 5, 4, 6 and 5, so no second
    // colour reaches four.
    l.model.setGrid(
        board({"--------", "--1-----", "--------", "--1-----", "--------", "--1-----", "--------", "--1-----"}));
    l.model.progress().boosters = {0, 1, 0, 0};
    ASSERT_TRUE(l.model.useBooster(M::COLUMN_BOOSTER, {5, 3}));
    EXPECT_EQ(l.model.at(2, 3), M::HORIZONTAL);
}

TEST(Match3Boosters, ColourBoosterOnABonusClearsADrawnColourAndSetsItOff) {
    // Built before the value is forced, so the set-up still runs on seeded draws and only the
    // booster's colour is fixed.
    Level l;
    *l.forced = 0.0;  // every draw from now gives the lowest value: colour 1
    l.model.setTargetColour(3);
    l.model.setGrid(
        board({"1-------", "--------", "---1----", "---V----", "--------", "------1-", "--------", "--------"}));
    l.model.progress().boosters = {0, 0, 0, 1};
    ASSERT_TRUE(l.model.useBooster(M::COLOUR_BOOSTER, {4, 4}));
    EXPECT_EQ(l.count(1), 0);
    EXPECT_EQ(l.model.at(4, 4), M::EMPTY);
    // A ray from the tapped cell to each gem of colour 1 as it breaks, the one the bonus also hit twice.
    EXPECT_EQ(l.model.report().rays.size(), 4u);
}

TEST(Match3Boosters, AreaWithTwoBonusesSetsBothOffAndWhatTheyHit) {
    Level l;
    // The area covers rows 2 to 4 and columns 2 to 4 and so takes in both bonuses. The vertical
    // one then clears column 3 and the horizontal one row 3. The bonus at (7,6) lies on neither
    // line and shows that the chain goes no further than what is hit.
    l.model.setGrid(
        board({"--------", "--------", "--VH----", "--------", "--------", "--------", "-----V--", "--------"}));
    l.model.progress().boosters = {0, 0, 1, 0};
    ASSERT_TRUE(l.model.useBooster(M::AREA_BOOSTER, {3, 3}));
    EXPECT_EQ(l.count(M::VERTICAL) + l.count(M::HORIZONTAL), 1) << "(7,6) is hit by neither";
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(l.model.at(3, c), M::EMPTY);
}

// The gift is handed out during set-up and written straight to the progress. Level 3 adds its
// booster to an empty stock but not to a stock of two, level 5 adds one to the two already held
// and stops at MAX_COUNT, and level 7 gives nothing.
TEST(Match3Boosters, GiftsByLevel) {
    struct Case {
        int level;
        std::array<int, 4> held, after;
    };
    for (const Case& k : std::vector<Case>{{3, {0, 0, 0, 0}, {1, 0, 0, 0}},
                                           {3, {2, 0, 0, 0}, {2, 0, 0, 0}},
                                           {5, {0, 2, 0, 0}, {0, 3, 0, 0}},
                                           {6, {0, 0, 0, 0}, {0, 0, 1, 0}},
                                           {5, {0, Data::MAX_COUNT, 0, 0}, {0, Data::MAX_COUNT, 0, 0}},
                                           {7, {0, 0, 0, 0}, {0, 0, 0, 0}}}) {
        Match3Progress p;
        p.currentMatchLevel = p.actualMatchLevel = k.level;
        p.boosters = k.held;
        M m(p, seeded(3));
        EXPECT_EQ(p.boosters, k.after) << k.level;
    }
}

// --- the end of a level ---

TEST(Match3End, WinPaysOnceWithTheMovesLeftFactor) {
    // The stored score adds one per cent for each move left: 2000 with 12 left becomes 2000 * 1.12
    // = 2240, and 500 with one left becomes 505. The current level stops at 171, while the actual
    // one goes on up to MAX_MATCH_LEVEL. The result of win is true when moves remain to be played
    // out as bonuses.
    struct Case {
        int current, actual, movesLeft, score;
        int currentAfter, actualAfter;
        double stored;
        bool bonusTime;
    };
    for (const Case& k :
         std::vector<Case>{{7, 7, 12, 2000, 8, 8, 2240, true},
                           {7, 7, 0, 2000, 8, 8, 2000, false},
                           {171, 171, 3, 1000, 171, 172, 1030, true},
                           {171, 250, 1, 500, 171, 251, 505, true},
                           {171, Data::MAX_MATCH_LEVEL, 1, 500, 171, Data::MAX_MATCH_LEVEL, 505, true}}) {
        Match3Progress p;
        p.currentMatchLevel = k.current;
        p.actualMatchLevel = k.actual;
        p.highscore = 100;
        M m(p, seeded(4));
        m.setMovesLeft(k.movesLeft);
        m.setScore(k.score);
        m.setTargetLeft(0);
        EXPECT_EQ(m.win(), k.bonusTime);
        EXPECT_EQ(p.currentMatchLevel, k.currentAfter);
        EXPECT_EQ(p.actualMatchLevel, k.actualAfter);
        EXPECT_EQ(p.score, k.stored);
        // The highscore is a running sum: the stored score is added to the 100 held before, even
        // though it is larger by itself.
        EXPECT_EQ(p.highscore, 100 + k.stored);
        EXPECT_EQ(p.money, 1);
        EXPECT_EQ(p.saves, 1);
        // The win has already advanced the progress, so the model must keep its own number for the
        // level just played; the target score follows from that number too.
        EXPECT_EQ(m.displayedLevel(), k.actual) << "the number shown stays the level's own";
        EXPECT_EQ(m.targetScore(), (k.actual - 1) * 1000 + 1000);
        (void)m.win();
        EXPECT_EQ(p.actualMatchLevel, k.actualAfter) << "paid once";
    }
}

TEST(Match3End, EndPhaseRaisesOnlyTheShownScore) {
    Match3Progress p;
    p.currentMatchLevel = p.actualMatchLevel = 30;
    M m(p, seeded(8));
    m.setMovesLeft(12);
    m.setScore(2000);
    m.setTargetLeft(0);
    // Runs the whole end of the level in one call: the win is paid first, and then the remaining
    // moves go off as bonuses.
    m.finishLevel(RestOutcome::Win);
    EXPECT_EQ(p.score, 2240);
    EXPECT_EQ(p.highscore, 2240);
    // The payout was fixed at 2240 before the bonuses went off, while the shown score keeps
    // rising. The bound is the worth of a single line bonus, 8 cells at 60, so the twelve moves
    // must bring in more than that.
    EXPECT_GT(m.score(), 2000 + 8 * 60);
    EXPECT_EQ(m.movesLeft(), 0);
    EXPECT_FALSE(m.checkIfEndBonuses());
    EXPECT_TRUE(m.gameEnded());
    EXPECT_EQ(p.saves, 1);
}

TEST(Match3End, EndBonusCellsAreFreeAndStopWhenNoneIsLeft) {
    struct Case {
        int bonusesOnBoard;
        int movesLeft;
        int placed;
    };
    // One cell for each move left, as long as cells without a bonus remain: 62 bonuses leave 64 -
    // 62 = 2, so five moves place only two. On a board full of bonuses the draw has to return with
    // nothing instead of searching on.
    for (const Case& k : std::vector<Case>{{0, 12, 12}, {10, 20, 20}, {62, 5, 2}, {64, 3, 0}}) {
        Level l;
        M::Grid g = board(FILLER);
        // Turns a running number into a cell, row by row from 1: 8 gives (1,8), 9 gives (2,1) and
        // 62 gives (8,6).
        for (int n = 1; n <= k.bonusesOnBoard; ++n)
            g[static_cast<std::size_t>((n + 7) / 8)][static_cast<std::size_t>((n - 1) % 8 + 1)] = M::BOMB;
        l.model.setGrid(g);
        l.model.setMovesLeft(k.movesLeft);
        const auto cells = l.model.drawEndBonusCells();
        ASSERT_EQ(static_cast<int>(cells.size()), k.placed);
        std::set<int> seen;
        for (M3Cell c : cells) {
            EXPECT_FALSE(M::isBonus(l.model.at(c)));
            // The insert fails on a number already in the set, so this shows that no cell is drawn
            // twice.
            EXPECT_TRUE(seen.insert(c.number()).second);
        }
    }
}

TEST(Match3End, LossStoresTheMovesLeftFactor) {
    Level l;
    l.model.setScore(1000);
    l.model.setMovesLeft(0);
    l.model.finishLevel(RestOutcome::Lose);
    EXPECT_EQ(l.progress.score, 1000);
    // Unlike a win, a loss does not count a save.
    EXPECT_EQ(l.progress.saves, 0);
    l.model.setMovesLeft(7);
    l.model.lose();
    // A loss uses the same factor as a win, 1000 * 1.07 = 1070. The result replaces the 1000
    // stored above and is not added to it.
    EXPECT_EQ(l.progress.score, 1070);
}

TEST(Match3End, MovesWarningOnlyFromSixToFive) {
    Level l;
    struct Case {
        int before;
        bool warned;
    };
    // The count before the tap; the tap itself spends one. Only the step from 6 to 5 warns. One
    // level serves the three cases in this order, so the last also shows that the warning is gone
    // after the next move.
    for (const Case& k : std::vector<Case>{{7, false}, {6, true}, {5, false}}) {
        // The board is set anew each time because the tap uses up the bonus it needs.
        l.model.setGrid(
            board({"V-------", "--------", "--------", "--------", "--------", "--------", "--------", "--------"}));
        l.model.setMovesLeft(k.before);
        ASSERT_TRUE(l.model.doubleTap({1, 1}));
        EXPECT_EQ(l.model.movesWarning(), k.warned) << k.before;
    }
}

}  // namespace
}  // namespace game

// The shell game through the real game: the level table, the first swap, right and wrong
// guesses, taps that do not count, one end.
#include <gtest/gtest.h>

#include "engine/anim/Tweens.hpp"
#include "game/minigames/AlbaNeagraEngine.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::AlbaNeagraEngine;
using game::Data;

namespace {

AlbaNeagraEngine& cups(GameRun& g) {
    auto* c = dynamic_cast<AlbaNeagraEngine*>(g.root().currentScreen());
    if (!c) throw std::runtime_error("the shell game is not shown");
    return *c;
}

const char* zone(int k) {
    static const std::string names[] = {"",
                                        "root/CoinGuess/holder_mc/zone_1",
                                        "root/CoinGuess/holder_mc/zone_2",
                                        "root/CoinGuess/holder_mc/zone_3",
                                        "root/CoinGuess/holder_mc/zone_4",
                                        "root/CoinGuess/holder_mc/zone_5"};
    return names[k].c_str();
}

/// Runs until the cups rest and wait for a guess; the ticks that took.
int untilGuess(GameRun& g) {
    int t = 0;
    while (cups(g).shuffling() && !cups(g).ended() && t < 60 * 60) {
        g.ticks(1);
        ++t;
    }
    return t;
}

void guess(GameRun& g, int k) { ASSERT_EQ(g.play(std::string("tap ") + zone(k) + "\n"), 0) << g.lastError; }

}  // namespace

TEST(Cups, LevelOneShufflesThreeCupsThreeTimesAndItsFirstSwapMovesTheKeysCup) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_CoinGuess_2");
    EXPECT_FALSE(cups(g).find("obj_4")->visible());
    EXPECT_FALSE(cups(g).find("obj_5")->visible());
    EXPECT_TRUE(cups(g).shuffling());  // taps during the first reveal are ignored
    guess(g, 1);
    EXPECT_FALSE(cups(g).ended());
    // The reveal: 1.5 s after the transition, the cup comes down in 1 s; then the first swap.
    int reveal = 0;
    while (cups(g).swapsLeft() != 2 && reveal < 300) {
        g.ticks(1);
        ++reveal;
    }
    ASSERT_EQ(cups(g).swapsLeft(), 2);
    EXPECT_TRUE(eng::Runtime::get().tweens().isTweening(*cups(g).find("obj_2")));
    g.ticks(50);
    screenshotIfAsked(g, "cups.png");  // two cups crossing in their arc
    const int ticks = 50 + untilGuess(g);
    EXPECT_NEAR(ticks, 3 * 2 * 60, 4);
    EXPECT_EQ(cups(g).swapsLeft(), 0);
    // The zones sit over their cups again.
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(cups(g).find(std::string("zone_") + std::to_string(k))->x(),
                  cups(g).find(std::string("obj_") + std::to_string(k))->x());
}

TEST(Cups, EveryRightGuessPaysTheCupsInPlayAndLeadsThroughTheTableToLevelTwentySixAgain) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_CoinGuess_2");
    g.play("wait 2.5\n");
    untilGuess(g);
    for (int level = 1; level <= 27; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(cups(g).currentLevel(), level);
        const std::size_t row = static_cast<std::size_t>(std::min(level, 26) - 1);
        const int n = AlbaNeagraEngine::levelNrBottle[row];
        EXPECT_EQ(cups(g).find("obj_5")->visible(), n == 5);
        const int coins = cups(g).coins(), score = cups(g).score();
        guess(g, 2);
        EXPECT_EQ(cups(g).coins() - coins, n);
        EXPECT_EQ(cups(g).score() - score, 10 * n);
        guess(g, 1);  // during the reveal: ignored
        EXPECT_FALSE(cups(g).ended());
        // 2 s, the next level's reveal (1.5 s and 1 s), then its swaps.
        const int ticks = untilGuess(g);
        const std::size_t next = static_cast<std::size_t>(std::min(level + 1, 26) - 1);
        const double expected =
            4.5 + AlbaNeagraEngine::levelMoveBottle[next] * AlbaNeagraEngine::levelBottleSpeed[next];
        EXPECT_NEAR(ticks, expected * 60, 2 + AlbaNeagraEngine::levelMoveBottle[next]);
    }
    EXPECT_EQ(Data::highscores()[2], cups(g).score());
}

TEST(Cups, AWrongGuessOnLevelOneEndsTwoSecondsLaterWithNothing) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_CoinGuess_2");
    const double money = Data::money();
    g.play("wait 2.5\n");
    untilGuess(g);
    guess(g, 3);
    g.play("wait 1.9\n");
    EXPECT_FALSE(cups(g).ended());
    g.play("wait 0.2\n");
    EXPECT_TRUE(cups(g).ended());
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(Data::score(), 0);
    EXPECT_EQ(Data::coins(), 0);
    EXPECT_EQ(Data::money(), money);
}

TEST(Cups, ClosingDuringAWrongRevealDropsThePendingEndAndPaysOnce) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_CoinGuess_2");
    const double money = Data::money();
    g.play("wait 2.5\n");
    untilGuess(g);
    guess(g, 2);  // 3 coins
    untilGuess(g);
    guess(g, 1);
    ASSERT_EQ(g.play("wait 1\ntap root/CoinGuess/close_button\n"), 0) << g.lastError;
    EXPECT_TRUE(cups(g).ended());
    EXPECT_EQ(Data::money(), money + 3);
    g.play("wait 3\n");
    EXPECT_EQ(Data::money(), money + 3);
    EXPECT_EQ(textOf(g.root().overlay("end_panel"), "coinsTxt"), "3");
}

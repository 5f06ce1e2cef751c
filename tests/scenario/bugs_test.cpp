// Bug tapping through the real game: the level table, points and coins, the clock, one end.
#include <gtest/gtest.h>

#include "game/minigames/SadOne.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::SadOne;

namespace {

// Looks the screen up afresh on each call, so no reference is kept across a change of screen.
// Throwing on another screen makes the test fail with a clear message instead of using a null
// pointer.
SadOne& bugsGame(GameRun& g) {
    auto* s = dynamic_cast<SadOne*>(g.root().currentScreen());
    if (!s) throw std::runtime_error("the bug game is not shown");
    return *s;
}

/// From the menu past the tutorial's "Go!", with the first grid grown.
void toFirstLevel(GameRun& g) {
    startGame(g, "goto_SadOne_6");
    ASSERT_TRUE(bugsGame(g).find("tutorial")->visible());
    screenshotIfAsked(g, "bugs-tutorial.png");
    // The 0.4 s lets the grid grow before it is tapped. It also counts against the level's clock,
    // which the clock test below takes into account.
    ASSERT_EQ(g.play("tap close_2\nwait 0.4\n"), 0) << g.lastError;
}

// Frame 2 marks a sad bug, and comparing that with the argument lets one loop find either sort.
// Callers tap the result and ask again, so a bug already found must no longer match. Null means
// that no such bug is visible.
eng::Clip* firstBug(GameRun& g, bool sad) {
    for (eng::Clip* b : bugsGame(g).bugs())
        if (b->visible() && (b->currentFrame() == 2) == sad) return b;
    return nullptr;
}

/// Taps every sad bug of the level through the real input; the next grid is grown after.
void clearLevel(GameRun& g) {
    // The level number is remembered because the tap on the last sad bug moves the game to the
    // next level, and that change ends the loop.
    const int level = bugsGame(g).level();
    while (bugsGame(g).level() == level) {
        eng::Clip* b = firstBug(g, true);
        ASSERT_NE(b, nullptr);
        tapAt(g, centreOf(*b));
        g.ticks(1);  // a grid just shown is still growing
    }
    // Kept well under a second, so that the new level's secondsLeft still reads its full starting
    // value when the table is checked.
    g.play("wait 0.4\n");
}

std::string text(GameRun& g, const char* name) { return textOf(&bugsGame(g), name); }

}  // namespace

TEST(Bugs, TheLevelsFollowTheirTable) {
    TempDir dir;
    GameRun g(dir.path());
    toFirstLevel(g);
    struct Row {
        int level, side, sad, seconds, coins;
    };
    // In these rows the coins are side plus sad, and the seconds are 10 * side less 5 for each sad
    // bug after the first, but at least 10. Level 9 has 4 + 4 = 8 coins and 40 - 15 = 25 s. Level
    // 26 would come to 60 - 55 = 5 s and gets 10. From there on the count of sad bugs stays at 12.
    const Row rows[] = {{1, 2, 1, 20, 3},    {2, 2, 2, 15, 4},   {3, 3, 1, 30, 4},    {4, 3, 2, 25, 5},
                        {5, 3, 3, 20, 6},    {6, 4, 1, 40, 5},   {9, 4, 4, 25, 8},    {10, 5, 1, 50, 6},
                        {14, 5, 5, 30, 10},  {15, 6, 1, 60, 7},  {25, 6, 11, 10, 17}, {26, 6, 12, 10, 18},
                        {27, 6, 12, 10, 18}, {28, 6, 12, 10, 18}};
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        while (bugsGame(g).level() < r.level) clearLevel(g);
        EXPECT_EQ(bugsGame(g).side(), r.side);
        EXPECT_EQ(bugsGame(g).sadInLevel(), r.sad);
        EXPECT_EQ(bugsGame(g).secondsLeft(), r.seconds);
        EXPECT_EQ(static_cast<int>(bugsGame(g).bugs().size()), r.side * r.side);
        // Counts the bugs by the frame they show, so the grid on screen is checked as well as the
        // number the game reports.
        int sad = 0;
        for (eng::Clip* b : bugsGame(g).bugs()) sad += b->currentFrame() == 2;
        EXPECT_EQ(sad, r.sad);
        if (r.level == 14) {
            tapAt(g, centreOf(*firstBug(g, true)));  // one found, the others still to find
            screenshotIfAsked(g, "bugs.png");
        }
        // Read after the extra tap at level 14, whose row still expects all 10 coins from here on:
        // coins come with clearing the level, not with single bugs.
        const int coins = bugsGame(g).coins();
        clearLevel(g);
        EXPECT_EQ(bugsGame(g).coins() - coins, r.coins);
    }
}

// Points rise within a level: the first sad bug is worth 30 and the second 40, so the total goes
// from 30 to 60 and then 100. The next level starts again at 30.
TEST(Bugs, LevelOnePaysThirtyPointsAndThreeCoinsAndLevelTwoThirtyThenForty) {
    TempDir dir;
    GameRun g(dir.path());
    toFirstLevel(g);
    clearLevel(g);
    EXPECT_EQ(bugsGame(g).score(), 30);
    EXPECT_EQ(bugsGame(g).coins(), 3);
    EXPECT_EQ(text(g, "scoreTxt"), "30");
    EXPECT_EQ(text(g, "coinsTxt"), "3");
    EXPECT_EQ(text(g, "level_txt"), "2");
    tapAt(g, centreOf(*firstBug(g, true)));
    EXPECT_EQ(bugsGame(g).score(), 60);
    EXPECT_EQ(text(g, "sad_count_txt"), "1");
    tapAt(g, centreOf(*firstBug(g, true)));
    EXPECT_EQ(bugsGame(g).score(), 100);
    // The best shown is the stored one until the end.
    EXPECT_EQ(text(g, "highScoreTxt"), "0");
}

TEST(Bugs, TheClockReadsNineteenAfterOneSecondAndZeroNineAtNineLeft) {
    TempDir dir;
    GameRun g(dir.path());
    toFirstLevel(g);
    g.play("wait 0.6\n");  // one second since the level began
    EXPECT_EQ(text(g, "timeTxt"), "00:19");
    // Eleven seconds have now passed of level 1's twenty. The nine that are left must show with a
    // leading zero.
    g.play("wait 10\n");
    EXPECT_EQ(text(g, "timeTxt"), "00:09");
    // This brings the total to the full 20 s, and the end panel is expected without a further
    // wait.
    g.play("wait 9\n");
    EXPECT_TRUE(bugsGame(g).ended());  // time out, without a sound of its own
    EXPECT_TRUE(overlayShown(g, "end_panel"));
}

TEST(Bugs, AHappyBugEndsTheGameTwoSecondsLaterAndTheTimeOutThenChangesNothing) {
    TempDir dir;
    GameRun g(dir.path());
    toFirstLevel(g);
    clearLevel(g);  // 3 coins, level 2 with 15 s
    // Read after the level was cleared and before the wrong tap. The 3 coins are still expected on
    // top of it at the end, so clearing a level does not pay into the stored money.
    const double money = Data::money();
    tapAt(g, centreOf(*firstBug(g, false)));
    // The two waits bracket the delay: at 1.9 s the game must still be running, and at 2.1 s it
    // must have ended.
    g.play("wait 1.9\n");
    EXPECT_FALSE(bugsGame(g).ended());
    g.play("wait 0.2\n");
    ASSERT_TRUE(bugsGame(g).ended());
    EXPECT_EQ(Data::money(), money + 3);
    EXPECT_EQ(Data::score(), 30);
    // The score is filed under 6, the same number as in the menu entry goto_SadOne_6.
    EXPECT_EQ(Data::highscores()[6], 30);
    // Twenty seconds go well past the 15 s of level 2, so a clock still running would reach its
    // end here. The close button then gives a second chance to pay the same coins again.
    g.play("wait 20\ntap root/SadOne/close_button\n");
    EXPECT_EQ(Data::money(), money + 3);
}

// The end with nothing earned: the panel still appears, while score, coins and money show no gain.
TEST(Bugs, AWrongFirstTapPaysNothing) {
    TempDir dir;
    GameRun g(dir.path());
    toFirstLevel(g);
    const double money = Data::money();
    tapAt(g, centreOf(*firstBug(g, false)));
    // Just past the two seconds between a wrong tap and the end.
    g.play("wait 2.1\n");
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(Data::score(), 0);
    EXPECT_EQ(Data::coins(), 0);
    EXPECT_EQ(Data::money(), money);
}

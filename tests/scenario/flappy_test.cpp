// Flappy through the real game: the fall, the kick, the points and their coins, one end.
#include <gtest/gtest.h>

#include "game/minigames/Flappy.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::Flappy;

namespace {

// Looks the screen up afresh on each call and throws when another screen is shown, so the helpers
// below can use the result without a null check.
Flappy& fly(GameRun& g) {
    auto* f = dynamic_cast<Flappy*>(g.root().currentScreen());
    if (!f) throw std::runtime_error("the flappy game is not shown");
    return *f;
}

eng::DisplayObject& bird(GameRun& g) { return *fly(g).find("player_animation"); }

/// The prompt's tap, then the half second before the flight.
void takeOff(GameRun& g) {
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    startGame(g, "goto_Flappy_7");
    ASSERT_EQ(g.play("tap tap\nwait 0.5\n"), 0) << g.lastError;
    ASSERT_TRUE(fly(g).flying());
}

/// Flies through the gaps with presses on the sky until `points` are scored (or the game ends).
void flyFor(GameRun& g, int points) {
    // The cap of 7200 ticks ends the loop even if neither the score nor a crash comes, so a caller
    // has to check the score itself.
    for (int t = 0; t < 60 * 120 && !fly(g).ended() && fly(g).score() < points; ++t) {
        // The next pair still ahead of the bird: aim a little below the middle of its gap.
        const eng::DisplayObject* next = nullptr;
        for (const char* n : {"obstacle_1", "obstacle_2"}) {
            const eng::DisplayObject* o = fly(g).find(n);
            // An obstacle is ahead while its x is greater than the bird's; when both are, the
            // nearer one wins.
            if (o->x() - 40 > bird(g).x() - 40 && (!next || o->x() < next->x())) next = o;
        }
        // y grows downwards, so adding 50 lowers the aim: an obstacle at y -300 gives 615. With
        // nothing ahead the bird holds around 640.
        const double target = next ? next->y() + 865 + 50 : 640;
        // The speed test spaces the kicks. A kick sets -16 and each tick adds 1, so the speed
        // passes 2 only 19 ticks later, and a bird still rising is not kicked again.
        if (bird(g).y() > target && fly(g).speed() > 2) tapAt(g, {400, 900});
        g.ticks(1);
    }
}

}  // namespace

TEST(Flappy, WithoutATapTheBirdFallsFasterEveryTickAndTheGameEndsAtScoreNought) {
    TempDir dir;
    GameRun g(dir.path());
    takeOff(g);
    const double money = Data::money();
    std::vector<double> moves;
    double y = bird(g).y();
    // The bound of 200 keeps a bird that never lands from hanging the test; the ASSERT after the
    // loop then reports it.
    while (!fly(g).ended() && moves.size() < 200) {
        g.ticks(1);
        moves.push_back(bird(g).y() - y);
        y = bird(g).y();
    }
    ASSERT_TRUE(fly(g).ended());
    // The speed starts at 0 and grows by 1 a tick, so the moves run 0, 1, 2, 3 and four ticks drop
    // the bird by 6. The last move is checked too: the tick that ends the game still moves the
    // bird in full.
    for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(moves[i], static_cast<double>(i)) << "tick " << i;
    EXPECT_GT(bird(g).y(), Flappy::LOWER_LIMIT);
    EXPECT_EQ(bird(g).rotation(), 120);
    EXPECT_EQ(Data::score(), 0);
    EXPECT_EQ(Data::coins(), 0);
    EXPECT_EQ(Data::money(), money);
    // The end and its panel are separate moments: the panel is still hidden on the tick of the
    // crash and is up within the next second.
    EXPECT_FALSE(overlayShown(g, "end_panel"));
    g.play("wait 1\n");
    EXPECT_TRUE(overlayShown(g, "end_panel"));
}

TEST(Flappy, ATapKicksToMinusSixteenWhateverTheSpeedAndTwoInOneTickActAsOne) {
    TempDir dir;
    GameRun g(dir.path());
    takeOff(g);
    g.ticks(20);
    ASSERT_EQ(fly(g).speed(), 20);
    tapAt(g, {400, 900});
    // No tick runs between the two taps, and the different spot shows that the place of a press
    // does not matter.
    tapAt(g, {600, 500});
    const double y = bird(g).y();
    g.ticks(1);
    EXPECT_EQ(bird(g).y() - y, -16);
    EXPECT_EQ(fly(g).speed(), -15);
    g.ticks(1);
    // y was read before both ticks, so this is their sum, -31. A second kick held over to the next
    // tick would give -32.
    EXPECT_EQ(bird(g).y() - y, -16 - 15);  // the second tap did not kick again
}

TEST(Flappy, ThreePointsPayThirtyCoinsOnceAndTheBestIsKept) {
    TempDir dir;
    GameRun g(dir.path());
    takeOff(g);
    const double money = Data::money();
    flyFor(g, 3);
    screenshotIfAsked(g, "flappy.png");
    ASSERT_EQ(fly(g).score(), 3) << "the autopilot crashed";
    // The game must still be running, so that the coins below come from the close button and not
    // from a crash.
    ASSERT_FALSE(fly(g).ended());
    // A point each pair: no second point before a pillar is recycled.
    ASSERT_EQ(g.play("tap root/Flappy/close_button\n"), 0) << g.lastError;
    // Ten coins a point: 3 points pay 30.
    EXPECT_EQ(Data::coins(), 30);
    EXPECT_EQ(Data::money(), money + 30);
    EXPECT_EQ(Data::highscores()[7], 3);
    // A second press on the close button, with the game already closed, must not pay again.
    g.play("tap root/Flappy/close_button\nwait 1\n");
    EXPECT_EQ(Data::money(), money + 30);
    ASSERT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(textOf(g.root().overlay("end_panel"), "scoreTxt"), "3");
    EXPECT_EQ(textOf(g.root().overlay("end_panel"), "coinsTxt"), "30");
}

TEST(Flappy, TheCloseControlBeforeTheFirstPointPaysNothing) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_Flappy_7");
    const double money = Data::money();
    // A stored best above nought makes an overwrite by this scoreless game visible.
    Data::highscores()[7] = 4;
    ASSERT_EQ(g.play("tap root/Flappy/close_button\nwait 1.1\n"), 0) << g.lastError;
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(Data::money(), money);
    EXPECT_EQ(Data::highscores()[7], 4);
    EXPECT_FALSE(fly(g).flying());
}

TEST(Flappy, ATapAnywhereStartsTheFlightWithoutAKickButTheCloseButtonDoesNot) {
    struct Case {
        const char* where;
        bool starts;
    };
    const Case cases[] = {{"sky", true}, {"bird", true}, {"prompt", true}, {"close", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TempDir dir;
        GameRun g(dir.path());
        startGame(g, "goto_Flappy_7");
        Flappy& f = fly(g);
        const std::string w = c.where;
        // The points are taken from the objects as they stand on the stage, so only the sky's is
        // fixed.
        const eng::Vec2 at = w == "sky" ? eng::Vec2{400, 400}
            : w == "bird"               ? centreOf(bird(g))
            : w == "prompt"             ? centreOf(*f.find("tap"))
                                        : centreOf(*f.find("close_button"));
        tapAt(g, at);
        g.play("wait 0.5\n");
        EXPECT_EQ(f.flying(), c.starts);
        EXPECT_EQ(f.find("tap")->visible(), !c.starts);
        if (c.starts) {
            // A kick would have left a negative speed here.
            EXPECT_EQ(f.speed(), 0) << "the tap that starts gives no kick";
        }
    }
}

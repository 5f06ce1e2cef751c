// Fruit slicing through the real game: swipes with and without a press, escapes by type, bombs,
// the pause, the trail, one end.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Shape.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/minigames/FruitNinja.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::FruitNinja;
using game::WholeFruit;

namespace {

// Looks the game up anew on each call, so a helper used after the screen has changed throws, and
// fails its test, rather than working on a screen no longer shown.
FruitNinja& ninja(GameRun& g) {
    auto* f = dynamic_cast<FruitNinja*>(g.root().currentScreen());
    if (!f) throw std::runtime_error("the fruit game is not shown");
    return *f;
}

// The cast does the filtering: sliced halves and other children of the layer are skipped, while
// bombs stay in, being WholeFruit with isBomb set.
std::vector<WholeFruit*> fruits(GameRun& g) {
    std::vector<WholeFruit*> out;
    for (auto* c : ninja(g).find("actionLayer")->children())
        if (auto* f = dynamic_cast<WholeFruit*>(c)) out.push_back(f);
    return out;
}

int halves(GameRun& g) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto* c : ninja(g).find("actionLayer")->children()) n += c->name() == "half";
    return n;
}

/// A fruit (or bomb) well inside the screen.
WholeFruit* inReach(GameRun& g, bool bomb) {
    for (WholeFruit* f : fruits(g)) {
        const eng::Vec2 c = centreOf(*f);
        // The limits are strict and apply to the centre. The first match in layer order wins, and
        // null means that none is in reach at this tick.
        if (f->isBomb == bomb && c.x > 120 && c.x < 680 && c.y > 450 && c.y < 1100) return f;
    }
    return nullptr;
}

/// A straight swipe across a point, pressed (or only hovering).
void swipeAcross(GameRun& g, eng::Vec2 p, bool pressed) {
    // A fruit at x = 130 is swiped as if at 160: the start is then 10 instead of -20, and the
    // stroke runs from 10 to 310, still across the fruit. The height needs no such care, as the
    // stroke is level.
    p.x = std::max(p.x, 160.0);  // the script reads a leading minus as a relative move
    std::string s = "move " + std::to_string(p.x - 150) + " " + std::to_string(p.y) + "\n";
    if (pressed) s += "press " + std::to_string(p.x - 150) + " " + std::to_string(p.y) + "\n";
    for (int dx = -100; dx <= 150; dx += 50) s += "move " + std::to_string(p.x + dx) + " " + std::to_string(p.y) + "\n";
    if (pressed) s += "release\n";
    // A failed assertion here leaves only this helper; the calling test goes on to its own checks.
    ASSERT_EQ(g.play(s), 0) << g.lastError;
}

/// Runs until a fruit is in reach (at most `seconds`).
WholeFruit* waitFor(GameRun& g, bool bomb, double seconds = 60) {
    // Sixty ticks make a second, so the default allows 3600 looks. The look comes before the tick:
    // a fruit already in reach is returned without time passing. Callers must check for null.
    for (int t = 0; t < seconds * 60; ++t) {
        if (WholeFruit* f = inReach(g, bomb)) return f;
        g.ticks(1);
    }
    return nullptr;
}

}  // namespace

TEST(Fruit, AHoverWithoutAPressSlicesNothingAndASwipeWithOneSlicesIntoTwoHalves) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_FruitNinja_1");
    WholeFruit* f = waitFor(g, false);
    ASSERT_NE(f, nullptr);
    // The hover has to come first, as the pressed swipe below needs the same fruit still whole.
    swipeAcross(g, centreOf(*f), false);
    EXPECT_FALSE(f->sliced);
    EXPECT_EQ(ninja(g).score(), 0);
    // Type and coin are read while the fruit is whole, so the expected values do not lean on what
    // slicing does to it.
    const int type = f->type;
    const bool coin = f->hasCoin;
    swipeAcross(g, centreOf(*f), true);
    // The score was 0 before, so it must now equal the value of this one fruit exactly.
    EXPECT_EQ(ninja(g).score(), Data::ScoreValue[static_cast<std::size_t>(type)]);
    EXPECT_EQ(ninja(g).coins(), coin ? Data::CoinsValue[static_cast<std::size_t>(type)] : 0);
    EXPECT_GE(halves(g), 2);
    // A second swipe under way, for the picture: the trail, the halves falling apart.
    g.play(
        "ticks 8\npress 160 900\nmove +90 -40\nticks 1\nmove +90 -40\nticks 1\nmove +90 -40\nticks 1\nmove +90 -40\nticks 1\n"
        "move +90 -30\nticks 1\nmove +60 -20\nticks 1\n");
    screenshotIfAsked(g, "fruit.png");
    g.play("release\n");
    g.play("wait 1.1\n");
    EXPECT_EQ(halves(g), 0);  // they fall away in a second
}

TEST(Fruit, ThreeTypeEightEscapesLeaveTenAndTheFourthEndsAtNoughtNotBelow) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    openMenu(g);
    // Once the screen is built, before its first throw: no bombs, no waves, the next throw far off.
    g.play("tap goto_FruitNinja_1\nticks 12\n");
    ASSERT_EQ(g.label(), "FruitNinja");
    ASSERT_TRUE(fruits(g).empty());
    Data::bombChance() = 0;
    Data::waveChance() = 0;
    // Equal limits leave no spread, so a throw during the waits below can only come from
    // throwGroup.
    Data::minDelay() = Data::maxDelay() = 1000;
    g.play("wait 4\n");  // the first throw falls away
    ASSERT_FALSE(ninja(g).ended());
    // Set by hand because the first throw may already have cost some life. Three escapes taking
    // 100 down to 10 cost 30 each.
    ninja(g).setLife(100);
    ninja(g).throwGroup(8, 1);
    g.play("wait 3.5\n");
    EXPECT_EQ(ninja(g).life(), 10);
    EXPECT_FALSE(ninja(g).ended());
    ninja(g).throwGroup(8, -1);
    g.play("wait 3.5\n");
    // Another 30 from the 10 left would give -20; life has to stop at 0.
    EXPECT_EQ(ninja(g).life(), 0);
    EXPECT_TRUE(ninja(g).ended());
}

TEST(Fruit, EveryEscapeCostsItsTypesPenaltyAndABombNothing) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_FruitNinja_1");
    // Untouched play: each fall in life matches fruits of one type leaving the screen.
    std::map<WholeFruit*, int> flying;
    int checked = 0;
    // Two minutes at most; the loop normally stops earlier, when the escapes have used up the
    // life.
    for (int t = 0; t < 60 * 120 && !ninja(g).ended(); ++t) {
        std::map<WholeFruit*, double> now;  // the penalties are reals
        // Penalties are noted before the tick, while the fruit can still be read. Afterwards the
        // pointers serve only as keys to compare, since the tick may have removed what they point
        // to.
        for (WholeFruit* f : fruits(g)) now[f] = f->isBomb ? 0 : Data::LifePenalty[static_cast<std::size_t>(f->type)];
        const double life = ninja(g).life();
        g.ticks(1);
        std::map<WholeFruit*, int> after;
        for (WholeFruit* f : fruits(g)) after[f] = 0;
        double lost = 0;
        // Several fruits may leave in the same tick, so their penalties are summed.
        for (auto [f, penalty] : now)
            if (!after.contains(f)) lost += penalty;
        if (lost > 0) ++checked;
        // Checked on every tick, so life must also stay put when nothing leaves. With 20 left and
        // a penalty of 30, the expected fall is 20.
        EXPECT_EQ(life - ninja(g).life(), std::min(lost, life));
    }
    EXPECT_TRUE(ninja(g).ended());
    // Keeps the test from passing on a run in which hardly any escape was compared.
    EXPECT_GT(checked, 3);
}

TEST(Fruit, ABombSlicedAtFullLifeEndsTheGameAndStillPaysTheCoins) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_FruitNinja_1");
    // Taken before any slicing, so the later comparison covers all the coins of the game.
    const double money = Data::money();
    WholeFruit* bomb = nullptr;
    for (int t = 0; t < 60 * 90 && !bomb && !ninja(g).ended(); ++t) {
        // Slicing the fruit in reach keeps life up and gathers coins until a bomb comes.
        if (WholeFruit* f = inReach(g, false)) swipeAcross(g, centreOf(*f), true);
        bomb = inReach(g, true);
        if (!bomb) g.ticks(1);
    }
    ASSERT_NE(bomb, nullptr);
    // Shows that the game is still running, so the fall to 0 below is the bomb's doing.
    ASSERT_GT(ninja(g).life(), 0);
    const double coins = ninja(g).coins();
    ASSERT_EQ(g.play("press " + std::to_string(centreOf(*bomb).x) + " " + std::to_string(centreOf(*bomb).y) + "\n" +
                     "move +10 +0\nrelease\n"),
              0);
    EXPECT_TRUE(ninja(g).ended());
    EXPECT_EQ(ninja(g).life(), 0);
    EXPECT_EQ(bomb->currentFrame(), 2);
    EXPECT_EQ(Data::money(), money + coins);
    g.play("wait 1.1\ntap root/FruitNinja/exitButton\n");
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    // The same sum as before the exit button: with 700 and 12 coins it is 712 both times, so the
    // coins are paid once, not again on leaving.
    EXPECT_EQ(Data::money(), money + coins);
}

TEST(Fruit, WhilePausedNothingMovesNothingIsThrownNorSlicedAndTheExitStillEnds) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_FruitNinja_1");
    WholeFruit* f = waitFor(g, false);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(g.play("tap root/FruitNinja/pauseButton\n"), 0) << g.lastError;
    ASSERT_TRUE(ninja(g).paused());
    const eng::Vec2 at{f->x(), f->y()};
    const std::size_t count = fruits(g).size();
    // Longer than a fruit's flight of 3 s, so without the pause this one would have left the
    // screen.
    g.play("wait 5\n");
    EXPECT_EQ(f->x(), at.x);
    EXPECT_EQ(f->y(), at.y);
    EXPECT_EQ(fruits(g).size(), count);
    swipeAcross(g, centreOf(*f), true);
    EXPECT_FALSE(f->sliced);
    const double money = Data::money();
    ASSERT_EQ(g.play("tap root/FruitNinja/exitButton\nwait 2\n"), 0) << g.lastError;
    EXPECT_TRUE(ninja(g).ended());
    EXPECT_EQ(f->y(), at.y);  // nothing resumes afterwards
    EXPECT_EQ(Data::money(), money + ninja(g).coins());
    g.play("tap root/end_panel/close_1\nwait 1\n");
    EXPECT_EQ(g.label(), "RoomScreen");  // the game's pause did not freeze the way home
}

TEST(Fruit, TheTrailFollowsAPressedFingerAndShrinksIntoItsHeadWithinNineTicks) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_FruitNinja_1");
    auto* trail = dynamic_cast<game::SlicePointer*>(ninja(g).find("slice_pointer"));
    ASSERT_NE(trail, nullptr);
    g.play("press 100 600\n");
    for (int i = 1; i <= 5; ++i) g.play("move +60 +0\nticks 1\n");
    // Five moves of 60 from 100 put the finger at 400. The newest point is at the back of the
    // list, the tail at the front.
    EXPECT_EQ(trail->points().back().x, 400);
    EXPECT_LT(trail->points().front().x, 400);
    auto* line = dynamic_cast<eng::Shape*>(trail->find("trail_line"));
    ASSERT_NE(line, nullptr);
    // Nine strokes widen from 1 at the tail to 9 at the head. The count is asserted because the
    // first and last items are read next.
    ASSERT_EQ(line->graphics().items().size(), 9u);
    EXPECT_EQ(line->graphics().items().front().strokeWidth, 1);
    EXPECT_EQ(line->graphics().items().back().strokeWidth, 9);
    auto* outline = dynamic_cast<eng::Shape*>(trail->find("trail_outline"));
    EXPECT_EQ(outline->graphics().items().back().strokeWidth, 14);
    screenshotIfAsked(g, "fruit-trail.png");
    g.play("release\nticks 9\n");
    // With the finger lifted at 400, every point must have caught up with the head.
    for (const eng::Vec2& p : trail->points()) EXPECT_EQ(p.x, 400);
}

// The grown-ups' gentle mode: a sliced bomb costs one of three tries, and the fruit flies slower.
TEST(Fruit, InGentleModeASlicedBombCostsATryAndTheFruitFliesSlower) {
    TempDir dir;
    GameRun g(dir.path());
    game::GrownUpsOptions::gentle() = true;  // as the corner's store sets it at start
    startGame(g, "goto_FruitNinja_1");
    for (int t = 0; t < 600 && fruits(g).empty(); ++t) g.ticks(1);
    ASSERT_FALSE(fruits(g).empty());
    // A Ref instead of a plain pointer, because it can be tested after the fruit may have gone.
    eng::Ref<WholeFruit> first = fruits(g).front();
    // Just over the usual 3 s, so the fruit is still there only if it flies slower.
    g.play("wait 3.2\n");
    EXPECT_TRUE(first) << "a fruit's flight takes 3 s without gentle mode";
    // Raised only now, after the flight has been timed.
    Data::bombChance() = 100;
    for (int bombs = 1; bombs <= 3; ++bombs) {
        WholeFruit* bomb = waitFor(g, true, 30);
        ASSERT_NE(bomb, nullptr) << bombs;
        // Read anew for each bomb, since fruit escaping during the wait may have cost life.
        const double life = ninja(g).life();
        ASSERT_EQ(g.play("press " + std::to_string(centreOf(*bomb).x) + " " + std::to_string(centreOf(*bomb).y) +
                         "\nmove +10 +0\nrelease\n"),
                  0);
        // The first two bombs leave 2 and 1 tries with life unchanged; the third skips these
        // checks and must end the game.
        if (bombs < 3) {
            EXPECT_FALSE(ninja(g).ended()) << bombs;
            EXPECT_EQ(ninja(g).triesLeft(), 3 - bombs);
            EXPECT_EQ(ninja(g).life(), life);
            g.play("wait 0.6\n");
        }
    }
    EXPECT_TRUE(ninja(g).ended());
}

// Balloon pop through the real game: escapes, bombs, coins, and the end that happens once.
#include <gtest/gtest.h>

#include <set>

#include "engine/runtime/Runtime.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/minigames/Baloons.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Baloon;
using game::Baloons;
using game::Data;

namespace {

Baloons& pop(GameRun& g) {
    auto* b = dynamic_cast<Baloons*>(g.root().currentScreen());
    if (!b) throw std::runtime_error("the balloon game is not shown");
    return *b;
}

std::vector<Baloon*> balloons(GameRun& g) {
    std::vector<Baloon*> out;
    for (auto* c : pop(g).find("actionLayer")->children())
        if (auto* b = dynamic_cast<Baloon*>(c)) out.push_back(b);
    return out;
}

/// A balloon well inside the play area (below the display, above the bottom edge).
Baloon* reachable(GameRun& g, bool bomb) {
    for (Baloon* b : balloons(g)) {
        const eng::Vec2 c = centreOf(*b);
        if (b->isBomb == bomb && b->touchEnabled() && c.y > 420 && c.y < 1100) return b;
    }
    return nullptr;
}

/// Runs the game untouched, tick by tick, until life reaches `life` (at most `seconds`).
std::vector<double> lifeSteps(GameRun& g, double seconds) {
    std::vector<double> steps{pop(g).life()};
    for (int t = 0; t < seconds * 60 && pop(g).life() > 0; ++t) {
        g.ticks(1);
        if (pop(g).life() != steps.back()) steps.push_back(pop(g).life());
    }
    return steps;
}

}  // namespace

TEST(Balloons, TwentyEscapesEndTheGameAndNineteenLeaveFive) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    const double money = Data::money();
    const std::vector<double> steps = lifeSteps(g, 240);
    ASSERT_EQ(steps.size(), 21u);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], 100 - 5.0 * i);
    EXPECT_EQ(steps[19], 5);
    EXPECT_TRUE(pop(g).ended());
    EXPECT_FALSE(overlayShown(g, "end_panel"));  // 1 s after the loss
    g.play("wait 1.1\n");
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(Data::money(), money);
    EXPECT_EQ(Data::score(), 0);
    EXPECT_EQ(textOf(g.root().overlay("end_panel"), "coinsTxt"), "0");
    // Balloons still in the air change nothing now.
    g.play("wait 5\n");
    EXPECT_EQ(pop(g).life(), 0);
    EXPECT_TRUE(balloons(g).empty() || pop(g).ended());
}

TEST(Balloons, ABombEndsTheGameAtOnceAtFullLifeAndTheCoinsEarnedAreStillPaid) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    const double money = Data::money();
    // Pop every plain balloon (earning what coins come) until a bomb is in reach.
    Baloon* bomb = nullptr;
    for (int t = 0; t < 60 * 120 && !bomb; ++t) {
        if (Baloon* b = reachable(g, false)) tapAt(g, centreOf(*b));
        bomb = reachable(g, true);
        if (!bomb) g.ticks(1);
    }
    ASSERT_NE(bomb, nullptr);
    const double life = pop(g).life();
    ASSERT_GT(life, 0);
    const double coins = pop(g).coins();
    const int layersBefore = bomb->lifes();
    for (int i = 0; i < layersBefore; ++i) tapAt(g, centreOf(*bomb));
    EXPECT_EQ(pop(g).life(), 0);
    EXPECT_TRUE(pop(g).ended());
    EXPECT_EQ(bomb->currentFrame(), 2);  // burst, and it stays
    EXPECT_EQ(Data::money(), money + coins);
    g.play("wait 1.1\n");
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(textOf(g.root().overlay("end_panel"), "coinsTxt"), std::to_string(static_cast<int>(coins)));
    // The exit control after the end pays nothing more.
    g.play("tap root/BalloonGame/exitButton\n");
    EXPECT_EQ(Data::money(), money + coins);
}

TEST(Balloons, OnlyTypeFourGivesACoinAndExactlyOne) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    std::map<int, int> popped;
    for (int t = 0; t < 60 * 90 && !pop(g).ended(); ++t) {
        if (Baloon* b = reachable(g, false)) {
            const double coins = pop(g).coins();
            const double score = pop(g).score();
            const int type = b->type;
            const int layers = b->lifes();
            ASSERT_EQ(layers, type == 2 ? 2 : type == 3 ? 3 : 1);  // the layers come with the art
            for (int i = 0; i < layers; ++i) tapAt(g, centreOf(*b));
            const std::vector<Baloon*> left = balloons(g);
            if (std::find(left.begin(), left.end(), b) == left.end()) {
                ++popped[type];
                EXPECT_EQ(pop(g).coins() - coins, type == 4 ? 1 : 0) << "type " << type;
                EXPECT_EQ(pop(g).score() - score, 5);
            }
        }
        g.ticks(1);
    }
    for (int type = 1; type <= 4; ++type) EXPECT_GT(popped[type], 0) << "no balloon of type " << type;
}

TEST(Balloons, AfterTheExitControlEscapesCostNothingAndTheCoinsArePaidOnce) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    g.play("wait 4\n");
    const double money = Data::money();
    const double life = pop(g).life();
    ASSERT_FALSE(balloons(g).empty());
    ASSERT_EQ(g.play("tap root/BalloonGame/exitButton\n"), 0) << g.lastError;
    EXPECT_TRUE(overlayShown(g, "end_panel"));  // at once, without a wait
    g.play("tap root/BalloonGame/exitButton\nwait 8\n");
    EXPECT_EQ(pop(g).life(), life);
    EXPECT_EQ(Data::money(), money + pop(g).coins());
}

// The same seed plays the same game: find the tick the last life goes, then replay it with the
// exit control tapped just before that tick.
TEST(Balloons, TheExitControlAndALossInOneTickPayOnce) {
    std::uint64_t lossTick = 0;
    {
        TempDir dir;
        GameRun g(dir.path());
        startGame(g, "goto_BalloonGame_3");
        for (std::uint64_t t = 1; t < 60 * 240 && pop(g).life() > 0; ++t) {
            g.ticks(1);
            if (pop(g).life() == 0) lossTick = t;
        }
        ASSERT_GT(lossTick, 0u);
    }
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    const double money = Data::money();
    g.ticks(lossTick - 1);
    ASSERT_EQ(pop(g).life(), 5);
    ASSERT_EQ(g.play("tap root/BalloonGame/exitButton\n"), 0) << g.lastError;
    g.ticks(1);
    EXPECT_EQ(pop(g).life(), 5);  // the end came first: the escape changes nothing
    EXPECT_EQ(Data::money(), money + pop(g).coins());
    g.play("wait 3\n");
    EXPECT_EQ(Data::money(), money + pop(g).coins());
}

TEST(Balloons, SuspendedDuringItsEndTheGameHasAlreadySavedItsCoins) {
    TempDir dir;
    double coins = 0;
    {
        GameRun g(dir.path());
        startGame(g, "goto_BalloonGame_3");
        for (int t = 0; t < 60 * 240 && pop(g).life() > 0; ++t) {
            if (Baloon* b = reachable(g, false); b && b->type == 4) tapAt(g, centreOf(*b));
            g.ticks(1);
        }
        coins = pop(g).coins();
        ASSERT_GT(coins, 0);
        ASSERT_FALSE(overlayShown(g, "end_panel"));  // the loss's second has not passed
        g.play("suspend\nwait 2\nresume\nwait 2\n");
        EXPECT_EQ(Data::money(), 700 + coins);
    }
    // The store on disk holds them once, as if the game had been killed there.
    const auto saved = nlohmann::json::parse(readFile(testing_support::firstChildFile(dir.path(), "pomvela")));
    EXPECT_EQ(saved["money"].get<double>(), 700 + coins);
}

TEST(Balloons, PlayAgainRestartsTheGameFreshAfterTheReload) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    g.play("wait 3\ntap root/BalloonGame/exitButton\n");
    ASSERT_TRUE(overlayShown(g, "end_panel"));
    ASSERT_EQ(g.play("tap root/end_panel/reset\nticks 1\n"), 0) << g.lastError;
    EXPECT_FALSE(overlayShown(g, "end_panel"));
    EXPECT_EQ(g.label(), "Reset");
    g.play("wait 1.5\n");
    ASSERT_EQ(g.label(), "BalloonGame");
    EXPECT_EQ(pop(g).life(), 100);
    EXPECT_EQ(pop(g).score(), 0);
    EXPECT_FALSE(pop(g).ended());
    EXPECT_EQ(*Data::bombChance(), 11);  // reset, then raised by the first balloon
    g.play("tap root/BalloonGame/exitButton\ntap root/end_panel/close_1\nwait 1\n");
    EXPECT_EQ(g.label(), "RoomScreen");
}

TEST(Balloons, LeftThroughTheExitQuestionDuringItsEndTheCoinsAreOnDiskOnce) {
    TempDir dir;
    double coins = 0;
    {
        GameRun g(dir.path());
        startGame(g, "goto_BalloonGame_3");
        Data::highscores()[3] = 1000;  // a best this game will not reach, stored while it runs
        for (int t = 0; t < 60 * 240 && pop(g).life() > 0; ++t) {
            if (Baloon* b = reachable(g, false); b && b->type == 4) tapAt(g, centreOf(*b));
            g.ticks(1);
        }
        coins = pop(g).coins();
        ASSERT_GT(coins, 0);
        EXPECT_EQ(g.play("key back\ntap root/exit_panel/yes\n"), 0) << g.lastError;
        EXPECT_EQ(Data::highscores()[3], 1000);
    }
    const auto saved = nlohmann::json::parse(readFile(testing_support::firstChildFile(dir.path(), "pomvela")));
    EXPECT_EQ(saved["money"].get<double>(), 700 + coins);
    EXPECT_EQ(saved["highscores"][3].get<double>(), 1000);
}

// The grown-ups' gentle mode: a bomb costs one of three tries, and the balloons rise slower.
TEST(Balloons, InGentleModeABombCostsATryAndTheThirdEndsTheGame) {
    TempDir dir;
    GameRun g(dir.path());
    game::GrownUpsOptions::gentle() = true;  // as the corner's store sets it at start
    startGame(g, "goto_BalloonGame_3");
    Data::bombChance() = 100;  // every balloon from now on is a bomb
    for (int bombs = 1; bombs <= 3; ++bombs) {
        Baloon* bomb = nullptr;
        for (int t = 0; t < 60 * 30 && !bomb; ++t) {
            bomb = reachable(g, true);
            if (!bomb) g.ticks(1);
        }
        ASSERT_NE(bomb, nullptr) << bombs;
        const double life = pop(g).life();
        const int layers = bomb->lifes();
        for (int i = 0; i < layers; ++i) tapAt(g, centreOf(*bomb));
        if (bombs < 3) {
            EXPECT_FALSE(pop(g).ended()) << bombs;
            EXPECT_EQ(pop(g).life(), life);
            EXPECT_EQ(pop(g).triesLeft(), 3 - bombs);
            g.play("wait 0.6\n");  // the burst goes
        }
    }
    EXPECT_TRUE(pop(g).ended());
    EXPECT_EQ(pop(g).life(), 0);
}

TEST(Balloons, InGentleModeABalloonTakesLongerToRiseAway) {
    for (bool gentle : {false, true}) {
        TempDir dir;
        GameRun g(dir.path());
        game::GrownUpsOptions::gentle() = gentle;
        startGame(g, "goto_BalloonGame_3");
        for (int t = 0; t < 600 && balloons(g).empty(); ++t) g.ticks(1);
        ASSERT_FALSE(balloons(g).empty());
        eng::Ref<Baloon> first = balloons(g).front();
        g.play("wait 3.2\n");
        EXPECT_EQ(static_cast<bool>(first), gentle) << (gentle ? "gentle" : "as the rules say");
        g.play("wait 1.8\n");
        EXPECT_FALSE(first);
    }
}

// The mini-game recipe of docs/minigames.md, followed as written: a class of its own and one row,
// then played through the real menu, the transition, the input dispatch and the end panel.
#include <gtest/gtest.h>

#include "engine/anim/Timer.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/minigames/MiniGameScreens.hpp"
#include "game/minigames/MiniGamesMain.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/state/Data.hpp"
#include "game/state/HighscoreSlots.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;

namespace {

// --- the recipe's own files (game/minigames/TapGame.hpp and .cpp) ---

/// Tap the screen: every tap scores a point and a coin; the third ends the game.
class TapGame : public game::MiniGamesMain {
public:
    static constexpr const char* TAP_GAME = "TapGame";
    static constexpr int TAPS = 3;

    // A real game passes TAP_GAME, the symbol its art generator draws; the template borrows the
    // flappy game's sky.
    TapGame() : MiniGamesMain("Flappy") {}

    void initMiniGames() override {
        MiniGamesMain::initMiniGames();
        best_ = storedBest();
        clock_.setOwner(*this);
        clock_.onTick.connect([this](eng::Timer&) { ++seconds; }, watch());
        on(
            eng::EventType::Tap, [this](eng::Event&) { tap(); }, watch());
        afterTransition([this] {
            started = true;
            clock_.start();
        });
    }

    void tap() {
        if (!started || ended()) return;
        game::Sounds::playCustomSound("Tap");
        ++score_;
        ++coins_;
        if (score_ >= TAPS) endGame();
    }

    void endGame() {
        if (!claimEnd()) return;
        stopAndPay();
        eng::Runtime::get().tweens().delayedCall(
            eng::Seconds{1}, [this] { handleEndPanel(); }, watch());
    }

    void stopAndPay() override {
        clock_.stop();
        payOut(score_, coins_, std::max(best_, static_cast<double>(score_)));
    }

    bool started = false;
    int seconds = 0;

private:
    eng::Timer clock_{eng::Millis{1000}};
    int score_ = 0;
    int coins_ = 0;
    double best_ = 0;
};

// --- its one row of the table in game/minigames/MiniGameScreens.cpp ---
// (Here added at run time; with number 8 the real row also raises HIGHSCORE_SLOTS to 9.)
const game::MiniGameRow kRow{TapGame::TAP_GAME, 8, "TileFlappy", game::makeScreen<TapGame>};

class TemplateGame : public ::testing::Test {
protected:
    void SetUp() override {
        game::addMiniGame(g.root().screens(), kRow);
        Data::highscores().resize(9, 0);  // what HIGHSCORE_SLOTS = 9 does for the saved record
        g.toRoom();
    }
    void start() {
        g.root().currentScreen()->gotoScreenLabel(TapGame::TAP_GAME);
        ASSERT_EQ(g.play("wait 1\n"), 0) << g.lastError;
        screen = dynamic_cast<TapGame*>(g.root().currentScreen());
        ASSERT_NE(screen, nullptr);
    }
    void tapScreen() { tapAt(g, {400, 640}); }

    TempDir dir;
    GameRun g{dir.path()};
    TapGame* screen = nullptr;
};

}  // namespace

TEST_F(TemplateGame, ItsRowGivesItANumberItsBestAndTheEndPanel) {
    start();
    EXPECT_EQ(Data::currentMinigameNR(), 8);
    EXPECT_EQ(Data::currentMinigame(), TapGame::TAP_GAME);
    EXPECT_TRUE(screen->started);
    const double money = Data::money();
    for (int i = 0; i < TapGame::TAPS + 2; ++i) tapScreen();  // taps after the end change nothing
    EXPECT_TRUE(screen->ended());
    EXPECT_EQ(Data::score(), TapGame::TAPS);
    EXPECT_EQ(Data::coins(), TapGame::TAPS);
    EXPECT_EQ(Data::money(), money + TapGame::TAPS);
    EXPECT_EQ(Data::highscores()[8], TapGame::TAPS);
    g.play("wait 1.5\n");
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(textOf(g.root().overlay("end_panel"), "highScoreTxt"), "3");
    // "reset" brings the same game back afresh, through the reload.
    ASSERT_EQ(g.play("tap root/end_panel/reset\nwait 3\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), TapGame::TAP_GAME);
    EXPECT_FALSE(dynamic_cast<TapGame*>(g.root().currentScreen())->ended());
}

TEST_F(TemplateGame, LeftMidGameItPaysOnceAndItsClockStandsStillInTheBackground) {
    start();
    tapScreen();
    g.play("wait 2\n");
    const int seconds = screen->seconds;
    EXPECT_GE(seconds, 2);
    ASSERT_EQ(g.play("suspend\nwait 30\nresume\n"), 0) << g.lastError;
    EXPECT_EQ(screen->seconds, seconds);
    const double money = Data::money();
    ASSERT_EQ(g.play("tap need_FOOD\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "FOOD");
    EXPECT_EQ(Data::money(), money + 1);
    EXPECT_EQ(Data::highscores()[8], 1);
}

TEST(MiniGameTable, EachRowIsAScreenWithItsNumberATileAndASlotForItsBest) {
    TempDir dir;
    GameRun g(dir.path());
    int top = game::MATCH3_NUMBER;
    for (const game::MiniGameRow& row : game::miniGames()) top = std::max(top, row.number);
    EXPECT_EQ(game::HIGHSCORE_SLOTS, static_cast<std::size_t>(top) + 1);
    EXPECT_EQ(game::HIGHSCORE_SLOTS, 8u);  // the length the saved files have always had
    EXPECT_EQ(Data::highscores().size(), game::HIGHSCORE_SLOTS);
    g.toRoom();
    openMenu(g);
    const eng::DisplayObject* menu = g.root().overlay("minigames_panel");
    ASSERT_NE(menu, nullptr);
    for (const game::MiniGameRow& row : game::miniGames()) {
        const game::ScreenRow* screen = g.root().screens().find(row.label);
        ASSERT_NE(screen, nullptr) << row.label;
        EXPECT_EQ(screen->minigame, row.number) << row.label;
        const std::string tile = std::string("goto_") + row.label + "_" + std::to_string(row.number);
        EXPECT_NE(menu->find(tile), nullptr) << tile;
        EXPECT_EQ(textOf(menu->find(tile), "highscore_text"), "0") << tile;
    }
    const game::ScreenRow* match3 = g.root().screens().find("Match3");
    ASSERT_NE(match3, nullptr);
    EXPECT_EQ(match3->minigame, game::MATCH3_NUMBER);
}

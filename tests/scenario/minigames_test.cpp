// The mini-game frame through the real game: the menu, the end panel, the reload, and the rule
// that a game ends once and pays its coins once.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.hpp"
#include "game/minigames/MiniGamePanels.hpp"
#include "game/minigames/MiniGamesMain.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::MiniGamesMain;

TEST(MiniGamesMenu, AFirstStartShowsNoughtOnEveryLineAndABeatenBestTheNextTimeItOpens) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    openMenu(g);
    auto* menu = g.root().overlay("minigames_panel");
    ASSERT_NE(menu, nullptr);
    for (const char* tile : {"goto_FruitNinja_1", "goto_CoinGuess_2", "goto_BalloonGame_3", "goto_SoundGame_4",
                             "goto_SadOne_6", "goto_Flappy_7", "match3_button"})
        EXPECT_EQ(textOf(menu->find(tile), "highscore_text"), "0") << tile;
    menu->setVisible(false);
    g.ticks(1);
    // The scores change while the panel is hidden, so the new texts can only come from the panel
    // reading them on its next opening. Slot 3 belongs to the tile ending in _3; no tile ends in
    // _5, as that slot feeds match3_button.
    Data::highscores()[3] = 45;
    Data::highscores()[5] = 1200;  // the match-3 line is the running total
    openMenu(g);
    EXPECT_EQ(textOf(menu->find("goto_BalloonGame_3"), "highscore_text"), "45");
    EXPECT_EQ(textOf(menu->find("match3_button"), "highscore_text"), "1200");
}

TEST(MiniGamesMenu, ItsHomeControlOnlyClosesItInTheRoomAndLeadsHomeFromElsewhere) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    openMenu(g);
    ASSERT_EQ(g.play("tap root/minigames_panel/goto_RoomScreen\nwait 1\n"), 0) << g.lastError;
    EXPECT_FALSE(overlayShown(g, "minigames_panel"));
    EXPECT_EQ(g.label(), "RoomScreen");
    EXPECT_EQ(g.root().transition()->currentFrame(), 1);  // no move was started

    // The label is asserted before the menu opens, because a move that failed would leave the game
    // in the room and let the last check pass for nothing.
    g.root().currentScreen()->gotoScreenLabel("MALL");
    g.play("wait 1\n");
    ASSERT_EQ(g.label(), "MALL");
    openMenu(g);
    ASSERT_EQ(g.play("tap root/minigames_panel/goto_RoomScreen\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "RoomScreen");
}

TEST(MiniGamesMenu, TheGemsTileLeadsToTheMapNotToALevel) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    openMenu(g);
    ASSERT_EQ(g.play("tap match3_button\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "MapScreen");
    EXPECT_FALSE(overlayShown(g, "minigames_panel"));
}

TEST(MiniGamesMenu, AGameTileSetsTheNumberAndTheLabelTheReloadComesBackTo) {
    TempDir dir;
    GameRun g(dir.path());
    // The tile's name carries both values: goto_BalloonGame_3 gives the label BalloonGame and the
    // number 3, which is also its slot in the high scores.
    startGame(g, "goto_BalloonGame_3");
    EXPECT_EQ(g.label(), "BalloonGame");
    EXPECT_EQ(Data::currentMinigameNR(), 3);
    EXPECT_EQ(Data::currentMinigame(), "BalloonGame");
}

TEST(Difficulty, EachSpawnShortensTheWaitsAndRaisesTheBombAndWaveChancesWithinTheirBounds) {
    Data::reset();
    std::vector<double> waves, bombs, minDelays, maxDelays;
    for (int spawn = 1; spawn <= 45; ++spawn) {
        // Values are read before the raise, so index i holds what spawn i + 1 uses, after i
        // raises: waves[0] is the untouched 20 and waves[12] is 20 + 5 * 12 = 80.
        waves.push_back(*Data::waveChance());
        bombs.push_back(*Data::bombChance());
        minDelays.push_back(*Data::minDelay());
        maxDelays.push_back(*Data::maxDelay());
        MiniGamesMain::raiseDifficulty(true);
    }
    // The chance each throw used: 20, 25 ... 80 on the 13th, then 75, 80, 75 ...
    for (int i = 0; i < 13; ++i) EXPECT_DOUBLE_EQ(waves[i], 20 + 5 * i) << "throw " << i + 1;
    // Past 80 the chance drops back to 75 and climbs again: index 13 is odd and gives 75, index 14
    // gives 80.
    for (int i = 13; i < 45; ++i) EXPECT_DOUBLE_EQ(waves[i], i % 2 == 1 ? 75 : 80) << "throw " << i + 1;
    // One point is added a raise: 10 + 39 = 49 at index 39, then 50 at index 40, where it stays.
    EXPECT_DOUBLE_EQ(bombs[0], 10);
    EXPECT_DOUBLE_EQ(bombs[39], 49);
    EXPECT_DOUBLE_EQ(bombs[40], 50);  // the 41st
    EXPECT_DOUBLE_EQ(bombs[44], 50);  // the 45th, the same
    // Repeated decimal steps gather rounding error, so a value on the way down gets a tolerance.
    EXPECT_NEAR(minDelays[9], 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(minDelays[10], 0.5);  // the 11th spawn on
    EXPECT_NEAR(maxDelays[17], 1.3, 1e-9);
    EXPECT_DOUBLE_EQ(maxDelays[18], 1.2);  // the 19th on
    // The values are static, so this reset also keeps the raised difficulty away from later tests
    // in the same process.
    Data::reset();
    EXPECT_EQ(*Data::bombChance(), 10);
    EXPECT_EQ(*Data::waveChance(), 20);
    EXPECT_EQ(Data::coins(), 0);
}

TEST(GameOverPanel, RestartReloadsTheGameAndExitLeadsHomeBothStoppingTheLevelFirst) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_Flappy_7");  // any mini-game stands in for the match-3 screen here
    for (const char* control : {"restart", "exit"}) {
        SCOPED_TRACE(control);
        // The restart round ends back in Flappy, so the move is needed only if a round starts
        // elsewhere, as it would with exit first.
        if (g.label() != "Flappy") {
            g.root().currentScreen()->gotoScreenLabel("Flappy");
            g.play("wait 1\n");
        }
        auto* panel = g.root().currentScreen()->add(std::make_unique<game::GameOverPanel>());
        // This name is the part of the tap path below that finds the panel.
        panel->setName("game_over");
        int stopped = 0;
        panel->stopLevel = [&] { ++stopped; };
        g.ticks(1);
        // Cleared just before startPanel, so a GameOverSound found afterwards was played by it and
        // not by the game underneath.
        eng::Runtime::get().sound().clearHistory();
        panel->startPanel();
        const auto played = eng::Runtime::get().sound().recent();
        EXPECT_NE(std::find(played.begin(), played.end(), "GameOverSound"), played.end());
        // A single tick follows the tap because Reset is only passed through: after a longer wait
        // the label could already be Flappy again.
        ASSERT_EQ(g.play(std::string("tap root/Flappy/game_over/") + control + "\nticks 1\n"), 0) << g.lastError;
        EXPECT_EQ(stopped, 1);
        if (std::string(control) == "restart") {
            EXPECT_EQ(g.label(), "Reset");
            g.play("wait 1.5\n");
            EXPECT_EQ(g.label(), "Flappy");
        } else {
            g.play("wait 1\n");
            EXPECT_EQ(g.label(), "RoomScreen");
        }
    }
}

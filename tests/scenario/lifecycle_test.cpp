// What a screen does when it is left, paused, sent to the background or covered by a panel:
// each case is a way a child met a screen that went on, froze or lost something.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/audio/RecordingBackend.hpp"
#include "engine/display/Clip.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/PausableGame.hpp"
#include "game/minigames/MiniGamesMain.hpp"
#include "game/care/StepScreen.hpp"
#include "game/minigames/SadOne.hpp"
#include "game/minigames/SoundEngine.hpp"
#include "engine/display/TextField.hpp"
#include "game/pet/Baby.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;

namespace {

game::MiniGamesMain& gameShown(GameRun& g) {
    auto* s = dynamic_cast<game::MiniGamesMain*>(g.root().currentScreen());
    if (!s) throw std::runtime_error("no game is shown: " + g.label());
    return *s;
}

/// Everything a screen shows, as one text: two equal prints mean nothing of it moved.
void print(const eng::DisplayObject& o, std::ostream& out) {
    out << o.name() << ' ' << o.visible() << ' ' << o.x() << ' ' << o.y() << ' ' << o.alpha() << ' ' << o.scaleX()
        << ' ' << o.rotation();
    if (auto* c = dynamic_cast<const eng::Clip*>(&o)) out << " f" << c->currentFrame();
    if (auto* t = dynamic_cast<const eng::TextField*>(&o)) out << " \"" << t->text() << '"';
    out << '\n';
    for (auto* k : o.children()) print(*k, out);
}
std::string print(const eng::DisplayObject& o) {
    std::ostringstream out;
    print(o, out);
    return out.str();
}

struct GameCase {
    const char* tile;   ///< the menu's tile
    const char* start;  ///< brings the game to the middle of play
};

const GameCase kGames[] = {
    {"goto_FruitNinja_1", "wait 2\n"},          {"goto_CoinGuess_2", "wait 2\n"},
    {"goto_BalloonGame_3", "wait 2\n"},         {"goto_SoundGame_4", "wait 1.2\n"},  // the lesson being shown
    {"goto_SadOne_6", "tap close_2\nwait 2\n"}, {"goto_Flappy_7", "wait 1\ntap root/Flappy\nwait 0.3\n"},
};

/// The bug game past its tutorial, with its first level cleared through the real input: 3 coins
/// earned, not yet paid.
void clearFirstBugLevel(GameRun& g) {
    startGame(g, "goto_SadOne_6");
    ASSERT_EQ(g.play("tap close_2\nwait 0.4\n"), 0) << g.lastError;
    auto& bugs = dynamic_cast<game::SadOne&>(gameShown(g));
    while (bugs.level() == 1) {
        eng::Clip* sad = nullptr;
        for (eng::Clip* b : bugs.bugs())
            if (b->visible() && b->currentFrame() == 2) sad = b;
        ASSERT_NE(sad, nullptr);
        tapAt(g, centreOf(*sad));
        g.ticks(1);
    }
}

}  // namespace

namespace {

/// Something that holds the game shown, and what lets it go again.
struct Hold {
    const char* name;
    const char* hold;
    const char* during;
    const char* release;
};

const Hold kHolds[] = {
    {"a suspend of 30 s", "suspend\n", "wait 30\n", "resume\n"},
    {"the settings panel", "tap settings_button\nticks 1\n", "wait 5\n", "tap settings/close\nwait 1\n"},
};

}  // namespace

TEST(Lifecycle, EveryGameStandsStillInTheBackgroundAndUnderARootPanelAndGoesOnAfter) {
    for (const Hold& h : kHolds)
        for (const GameCase& c : kGames) {
            SCOPED_TRACE(std::string(c.tile) + " held by " + h.name);
            TempDir dir;
            GameRun g(dir.path());
            startGame(g, c.tile);
            ASSERT_EQ(g.play(c.start), 0) << g.lastError;
            ASSERT_FALSE(gameShown(g).ended());
            game::MainScreen* screen = g.root().currentScreen();
            ASSERT_EQ(g.play(h.hold), 0) << g.lastError;
            const std::string held = print(*screen);
            ASSERT_EQ(g.play(h.during), 0) << g.lastError;
            EXPECT_EQ(print(*screen), held);
            // Not lost meanwhile (the flappy bird used to fall under the settings).
            EXPECT_FALSE(gameShown(g).ended());
            EXPECT_FALSE(overlayShown(g, "end_panel"));
            if (std::string(h.name) == "the settings panel") {
                EXPECT_EQ(g.root().overlay("settings")->alpha(), 1) << "the panel over it is alive";
            }
            ASSERT_EQ(g.play(h.release), 0) << g.lastError;
            g.play("wait 3\n");
            EXPECT_NE(print(*screen), held) << "it goes on once let go";
        }
}

TEST(Lifecycle, TheFruitGamesOwnPauseThenTheGearStillOpensALiveSettingsPanel) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_FruitNinja_1");
    ASSERT_EQ(g.play("wait 2\ntap pauseButton\nticks 2\ntap settings_button\nwait 1\n"), 0) << g.lastError;
    auto* settings = g.root().overlay("settings");
    EXPECT_TRUE(settings->visible());
    EXPECT_EQ(settings->alpha(), 1);
    ASSERT_EQ(g.play("tap settings/close\nwait 1\n"), 0) << g.lastError;
    EXPECT_FALSE(settings->visible());
    // Still the game's own pause: its button lets it go on.
    game::MainScreen* screen = g.root().currentScreen();
    const std::string paused = print(*screen);
    g.play("wait 1\n");
    EXPECT_EQ(print(*screen), paused);
    ASSERT_EQ(g.play("tap pauseButton\nwait 1\n"), 0) << g.lastError;
    EXPECT_NE(print(*screen), paused);
}

TEST(Lifecycle, ABugLevelLeftByAnIndicatorPaysItsCoinsAndItsClockNeverEndsItLater) {
    TempDir dir;
    GameRun g(dir.path());
    clearFirstBugLevel(g);
    const double money = Data::money();
    // A second left on the next level's clock (it gives at least ten).
    g.play("wait 9\n");
    ASSERT_EQ(g.play("tap need_FOOD\nwait 3\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "FOOD");
    EXPECT_FALSE(overlayShown(g, "end_panel"));
    EXPECT_EQ(Data::money(), money + 3) << "the cleared level's coins";
}

TEST(Lifecycle, EveryWayOutOfAGameEndsItOncePayingWhatItEarned) {
    const char* const ways[] = {"tap need_FOOD\nwait 1\n", "key back\nwait 0.5\ntap exit_panel/goto_BED\nwait 1\n"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        TempDir dir;
        GameRun g(dir.path());
        clearFirstBugLevel(g);
        const double money = Data::money();
        ASSERT_EQ(g.play(way), 0) << g.lastError;
        EXPECT_NE(g.label(), "SadOne");
        EXPECT_EQ(Data::money(), money + 3);
        EXPECT_GE(Data::highscores().at(6), 30);
        EXPECT_FALSE(overlayShown(g, "end_panel"));
    }
}

TEST(Lifecycle, TheExitQuestionsBedLeavesNoPanelOfAGameUpOverTheBedroom) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_CoinGuess_2");
    ASSERT_EQ(g.play("tap root/CoinGuess/close_button\nwait 0.5\n"), 0) << g.lastError;
    ASSERT_TRUE(overlayShown(g, "end_panel"));
    // The exit question lies above the end panel; its bed leaves the game.
    ASSERT_EQ(g.play("key back\nwait 0.5\ntap exit_panel/goto_BED\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "BED");
    EXPECT_FALSE(overlayShown(g, "end_panel"));
    EXPECT_FALSE(overlayShown(g, "exit_panel"));
}

TEST(Lifecycle, KeysGoToThePanelOnTopNotToTheDrumsBelowIt) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_SoundGame_4");
    auto& drums = dynamic_cast<game::SoundEngine&>(gameShown(g));
    for (int t = 0; t < 60 * 60 && !drums.canPlay(); ++t) g.ticks(1);
    ASSERT_TRUE(drums.canPlay()) << "the child's turn";
    ASSERT_EQ(g.play("key back\nwait 0.5\n"), 0) << g.lastError;
    ASSERT_TRUE(overlayShown(g, "exit_panel"));
    g.rt->sound().clearHistory();
    // Every drum key, so at least four wrong ones: none plays behind the question.
    ASSERT_EQ(g.play("key z\nkey s\nkey x\nkey d\nkey c\nwait 1.5\n"), 0) << g.lastError;
    EXPECT_FALSE(drums.ended());
    EXPECT_FALSE(overlayShown(g, "end_panel"));
    for (const auto& e : g.rt->sound().history()) EXPECT_NE(e.asset, "ABLose");
    // Closed, the drums have the keys again: a wrong one ends the lesson.
    ASSERT_EQ(g.play("tap exit_panel/no\nkey z\nkey s\nkey x\nkey d\nkey c\nwait 1.5\n"), 0) << g.lastError;
    EXPECT_TRUE(drums.ended());
}

TEST(Lifecycle, TheKitchensShopLinkLeavesThePetMovingAndAnsweringStrokes) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    ASSERT_EQ(
        g.play(
            "tap need_FOOD\nwait 1\ntap shop\nwait 0.5\ntap goto_BUYFOOD_tween\nwait 1\ntap need_RoomScreen\nwait 1\n"),
        0)
        << g.lastError;
    ASSERT_EQ(g.label(), "RoomScreen");
    game::Baby* baby = Data::global_baby();
    ASSERT_NE(baby, nullptr);
    EXPECT_TRUE(baby->playing());
    EXPECT_TRUE(baby->tapReactionsArmed());
}

TEST(Lifecycle, ALevelGainedOverAGameReturnsToTheGameAndOffersTheWardrobeOnTheNextScreen) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_BalloonGame_3");
    g.play("wait 1\n");
    Data::XP() = 1.2;
    game::MainScreen::updateLevel();
    ASSERT_TRUE(overlayShown(g, "level_up"));
    const int level = Data::currentCharacterLevel();
    ASSERT_EQ(g.play("wait 0.5\ntap root/level_up/close\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "BalloonGame");
    EXPECT_FALSE(gameShown(g).ended());
    // Leaving the game: the panel tells the level again, without the fanfare, and leads on.
    g.rt->sound().clearHistory();
    ASSERT_EQ(g.play("tap need_FOOD\nwait 1\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "FOOD");
    EXPECT_TRUE(overlayShown(g, "level_up"));
    EXPECT_EQ(Data::currentCharacterLevel(), level);
    for (const auto& e : g.rt->sound().history()) EXPECT_NE(e.asset, "LvlUp");
    ASSERT_EQ(g.play("wait 0.5\ntap root/level_up/close\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "DRESSUP");
}

TEST(Lifecycle, AFingerHeldOnTheSpongeAcrossASuspendWashesNothingInTheBackground) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    g.root().currentScreen()->gotoScreenLabel("BATH");
    ASSERT_EQ(g.play("wait 1\ntap button_dragAnim_1\nticks 90\npress button_sponge\nmove 400 640\nticks 20\n"), 0)
        << g.lastError;
    auto* bath = dynamic_cast<game::StepScreen*>(g.root().currentScreen());
    ASSERT_NE(bath, nullptr);
    const double washed = bath->progress();
    ASSERT_GT(washed, 0);
    ASSERT_EQ(g.play("suspend\nwait 30\nresume\n"), 0) << g.lastError;
    EXPECT_EQ(bath->progress(), washed);
    EXPECT_FALSE(bath->finished());
    // Back in front, the same finger washes on.
    ASSERT_EQ(g.play("move 420 650\nticks 20\nmove 400 640\nticks 20\n"), 0) << g.lastError;
    EXPECT_GT(bath->progress(), washed);
}

// The screen sequence: one registered row per label, what a move does with it, and the shell's
// navigation through the real input dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/TextField.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/Game.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/base/MainScreen.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/care/BuyFood.hpp"
#include "game/care/CareScreens.hpp"
#include "game/care/Hospital.hpp"
#include "game/match3/Match3.hpp"
#include "game/match3/Match3Screens.hpp"
#include "game/minigames/AlbaNeagraEngine.hpp"
#include "game/minigames/Baloons.hpp"
#include "game/minigames/Flappy.hpp"
#include "game/minigames/FruitNinja.hpp"
#include "game/minigames/SadOne.hpp"
#include "game/minigames/SoundEngine.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/shell/Title.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/Decoration.hpp"
#include "game/wardrobe/ShopPanels.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::GeneralProperties;
using game::ScreenRegistry;
using game::ScreenRow;

namespace {

// Fills a fresh registry the way the game does but starts no game, so tests built on it check the
// rows alone. The registry is returned by value, so nothing one test adds to it reaches another.
game::ScreenRegistry gameScreens() {
    ScreenRegistry screens;
    game::registerGameScreens(screens);
    return screens;
}

}  // namespace

// Comparing the whole list with one equality covers three cases at once: a missing label, an extra
// one and a doubled one all make the vectors differ. A new screen therefore needs its label added
// here as well as its row.
TEST(ScreenRegistry, EveryLabelOfTheSequenceHasExactlyOneRow) {
    const std::vector<std::string> labels = {
        game::TitleScreen::TITLE_SCREEN,
        game::ROOM_SCREEN,
        game::FOOD_SCREEN,
        game::BuyFood::BUY_FOOD_SCREEN,
        game::BATH_MENU_SCREEN,
        game::BATH_SCREEN,
        game::TEETH_SCREEN,
        game::HAIR_SALON_SCREEN,
        game::SLEEP_SCREEN,
        game::GYM_SCREEN,
        game::DRESSUP_SCREEN,
        game::DecorationContainer::ROOM_DECORATION_SCREEN,
        game::Mall::MALL_SCREEN,
        game::MAP_SCREEN,
        game::LEVEL_SCREEN,
        game::HOSPITAL_SCREEN,
        game::Match3::MATCH3_GAME,
        game::FruitNinja::FRUIT_NINJA,
        game::AlbaNeagraEngine::COIN_GUESS,
        game::Baloons::BALLOON_GAME,
        game::SoundEngine::SOUND_GAME,
        game::SadOne::SAD_ONE_GAME,
        game::Flappy::FLAPPY_GAME,
        game::LOAD_GAME,
        game::RESET_GAME,
    };
    // labels() is expected in ascending order, so the list above, kept in the order of the game's
    // areas, is sorted in a copy before comparing.
    std::vector<std::string> sorted = labels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(gameScreens().labels(), sorted);
}

TEST(ScreenRegistry, ALabelAddedTwiceOrWithoutANameIsRefused) {
    ScreenRegistry screens;
    screens.add({.label = "FOOD"});
    // The second row carries a minigame number of its own so that the find below can tell which of
    // the two rows was kept: 0 means the first, 3 would mean the second replaced it.
    EXPECT_THROW(screens.add({.label = "FOOD", .minigame = 3}), std::logic_error);
    EXPECT_THROW(screens.add({}), std::logic_error);
    EXPECT_EQ(screens.find("FOOD")->minigame, 0);  // the first row stands
    // A label without a row places the pet at the origin and builds nothing.
    const game::PetPlace none = screens.petPlace("Nowhere");
    // The fallback place is neutral: scale is 1 and not 0, so a pet put there keeps its size.
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.scale, 1);
    EXPECT_EQ(none.rotation, 0);
}

// Zero stands for "not a minigame". The count of nonzero rows and the table of seven pairs work
// together: the pairs fix the numbers 1 to 7, and the count proves that no further row carries
// one.
TEST(ScreenRegistry, MiniGameNumbersAreTheOnesHighscoresAreIndexedBy) {
    const ScreenRegistry screens = gameScreens();
    int numbered = 0;
    for (const std::string& label : screens.labels())
        if (screens.find(label)->minigame != 0) ++numbered;
    EXPECT_EQ(numbered, 7);
    const std::pair<const char*, int> cases[] = {{"FruitNinja", 1}, {"CoinGuess", 2}, {"BalloonGame", 3},
                                                 {"SoundGame", 4},  {"Match3", 5},    {"SadOne", 6},
                                                 {"Flappy", 7}};
    for (auto [label, nr] : cases) EXPECT_EQ(screens.find(label)->minigame, nr) << label;
}

// Swaps the builder in the real row for one that records the current minigame number at the moment
// of building. A builder that reads the number would see a stale one if the navigator set it
// afterwards.
TEST(ScreenSequence, AMiniGameNumberIsSetBeforeItsScreenIsBuiltAndTheNodeIsNamedByItsLabel) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    // This points at the row inside the running game's registry, so changing its make member
    // affects the next move to that label.
    ScreenRow* flappy = g.root().screens().find("Flappy");
    ASSERT_NE(flappy, nullptr);
    // Starts at -1, a value no row uses, so a builder that was not called at all is told apart
    // from one that ran with the number still 0.
    int seenNumber = -1;
    flappy->make = [&] {
        seenNumber = Data::currentMinigameNR();
        return std::make_unique<game::MainScreen>("Flappy");
    };
    g.root().currentScreen()->gotoScreenLabel("Flappy");
    g.play("wait 1\n");
    EXPECT_EQ(g.label(), "Flappy");
    EXPECT_EQ(seenNumber, 7);
    EXPECT_EQ(g.root().currentScreen()->name(), "Flappy");
    // Looking the screen up by path must give the same object as currentScreen(), which shows that
    // the node's name and the label agree and that no earlier node of that name is found first.
    EXPECT_EQ(g.root().findPath("Flappy"), g.root().currentScreen());
}

TEST(ScreenSequence, ThePetStandsWhereItsScreensRowSays) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    struct Case {
        const char* label;
        double x, y, scale, rotation;
    };
    // The rows cover a rotated pet, a pet placed off the top with a larger scale, and a label
    // whose row gives no place and so falls back to 0, 0, scale 1, rotation 0.
    const Case cases[] = {
        {"BED", 382.3, 303.1, 0.75, -10.5},
        {"TEETH", 126.05, -380.75, 1.616, 0},
        {"MapScreen", 0, 0, 1, 0},  // no placement of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        g.root().currentScreen()->gotoScreenLabel(c.label);
        g.play("wait 1\n");
        ASSERT_EQ(g.label(), c.label);
        const game::MainScreen* s = g.root().currentScreen();
        // These comparisons are exact on doubles: the numbers must arrive from the row unchanged,
        // without rounding or arithmetic on the way.
        EXPECT_EQ(s->babyX, c.x);
        EXPECT_EQ(s->babyY, c.y);
        EXPECT_EQ(s->babyScale, c.scale);
        EXPECT_EQ(s->babyRotation, c.rotation);
        // The pet itself is compared only on a screen that has a container for it; elsewhere the
        // screen's own four numbers are the whole check.
        if (const game::Baby* baby = Data::global_baby(); baby && s->babyContainer) {
            EXPECT_EQ(baby->x(), c.x);
            EXPECT_EQ(baby->rotation(), c.rotation);
        }
    }
}

// Walks the labels in registry order without going back to the room between them. Each move starts
// on the screen built just before, so one pass exercises both the building of a screen and the
// leaving of its predecessor.
TEST(ScreenSequence, EveryRegisteredScreenIsBuiltAndLeftWithThePetHandedOn) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    for (const std::string& label : g.root().screens().labels()) {
        if (label == "Load") continue;  // it passes to "Reset"
        SCOPED_TRACE(label);
        g.root().currentScreen()->gotoScreenLabel(label);
        g.play("wait 1\n");
        EXPECT_EQ(g.label(), label);
        EXPECT_EQ(g.root().currentScreen()->name(), label);
        EXPECT_NE(Data::global_baby(), nullptr);  // one pet for the whole run
        // Index 0 is the bottom of the root's child list, so everything else the root holds is
        // drawn above the screen. A screen added on top instead would cover the overlays.
        EXPECT_EQ(g.root().childIndex(g.root().currentScreen()), 0);
    }
}

// --- the navigator ------------------------------------------------------------------------------

namespace {

/// A screen that looks at itself after its own move has run.
class Probe : public game::MainScreen {
public:
    // Takes the map's label as its name so that it can stand in for the map screen in the
    // registry. The flag belongs to the test and is written only by moveNow.
    explicit Probe(bool* aliveAfterMove) : MainScreen("MapScreen"), aliveAfterMove_(aliveAfterMove) {}
    // Runs the move synchronously from within the screen's own method, the case in which
    // destroying the old screen at once would pull the object from under the running call.
    void moveNow(const std::string& label) {
        // The watch is taken before the move because it must be able to report the end of this
        // very object. Its answer is asked first below, so the label is read only if the screen
        // still lives.
        const eng::Watch self = watch();
        target_framelabel = label;
        changeScreen();
        *aliveAfterMove_ = self.alive() && this->label() == "MapScreen";
    }

private:
    bool* aliveAfterMove_;
};

}  // namespace

TEST(Navigator, AScreenLeftIsDestroyedAtTheEndOfTheTickNotInsideItsOwnMove) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    bool aliveAfterMove = false;
    // The row is changed before the tap, so the map reached through the ordinary input is already
    // a Probe; the cast further down confirms it.
    g.root().screens().find("MapScreen")->make = [&] { return std::make_unique<Probe>(&aliveAfterMove); };
    ASSERT_EQ(g.play("tap goto_MapScreen\nwait 1\n"), 0) << g.lastError;
    const eng::Watch map = g.root().currentScreen()->watch();
    auto* probe = dynamic_cast<Probe*>(g.root().currentScreen());
    ASSERT_NE(probe, nullptr);
    // Called from the test between ticks, which leaves a moment to look in: the label has already
    // changed to the room while the old screen still exists. The next tick then removes it.
    probe->moveNow("RoomScreen");
    ASSERT_EQ(g.label(), "RoomScreen");
    EXPECT_TRUE(map.alive()) << "kept until the end of the tick";
    g.ticks(1);
    EXPECT_TRUE(aliveAfterMove);  // its own operation ran to its end on a live object
    EXPECT_FALSE(map.alive());    // and it is gone by the end of that tick
    // Clearing away the old screen must not take the new one with it: that one stays attached to
    // the root.
    EXPECT_EQ(g.root().currentScreen()->parent(), &g.root());
}

// Three ticks after the tap on the map the cover is still closing and the room is still the
// current screen. A tap on the indicator for that same room must neither cancel the move under way
// nor replace its target.
TEST(Navigator, ATapOnTheShownScreensOwnNeedWhileCoveringChangesNothing) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    // The happiness indicator leads to the room, the screen being left.
    ASSERT_EQ(g.play("tap goto_MapScreen\nticks 3\ntap need_RoomScreen\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "MapScreen");
}

TEST(Navigator, AfterAChangeOfScreenEveryIndicatorCyclesHairIncluded) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    ASSERT_EQ(g.play("tap need_FOOD\nwait 1\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "FOOD");
    ASSERT_NE(game::Needs::hairUI(), nullptr);
    // Restarted with the others, it keeps step with them (within a tick).
    const game::BaseNeed* energy = game::Needs::energyUI();
    const game::BaseNeed* hair = game::Needs::hairUI();
    // Eight samples 0.75 s apart cover six seconds, so the two indicators are compared at
    // different points of their fades and not just at one lucky moment.
    for (int i = 0; i < 8; ++i) {
        g.play("wait 0.75\n");
        EXPECT_NEAR(hair->percentage->alpha(), energy->percentage->alpha(), 0.05);
        EXPECT_NEAR(hair->needName->alpha(), energy->needName->alpha(), 0.05);
    }
    // Equal alphas would also come from two indicators standing still, so one of the hair's two
    // parts must be in a tween.
    EXPECT_TRUE(g.rt->tweens().isTweening(*hair->percentage) || g.rt->tweens().isTweening(*hair->needName));
}

// --- saves --------------------------------------------------------------------------------------

TEST(Navigator, TheTitleShowsTheSavedNeedsNotThePlaceholder) {
    TempDir dir;
    // Both stores are written before the game is created, since the values are to be found at
    // launch. The hair value of 0.0 is the edge case: it must show as empty and not be taken for a
    // missing value.
    dir.write("pomvela.json", R"({"currentCharacterLevel": 2})");
    dir.write("Quillomar.json", R"({"energyValue": 0.49, "hungerValue": 0.45, "poopValue": 0.33,
        "happinessValue": 0.35, "hairValue": 0.0})");
    GameRun g(dir.path());
    g.toTitle();
    ASSERT_EQ(g.label(), "TitleScreen");
    const std::pair<const game::BaseNeed*, double> shown[] = {{game::Needs::energyUI(), 0.49},
                                                              {game::Needs::hungerUI(), 0.45},
                                                              {game::Needs::poopUI(), 0.33},
                                                              {game::Needs::happinessUI(), 0.35},
                                                              {game::Needs::hairUI(), 0.0}};
    for (const auto& [ui, value] : shown) {
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(ui->percentageText);
        EXPECT_EQ(ui->percentageText->text(), game::Needs::percentText(value)) << ui->name();
        // The mask's vertical scale is the need itself as a fraction: 0.45 shows 45 percent of the
        // full height.
        EXPECT_NEAR(ui->needMask->scaleY(), value, 1e-9) << ui->name();
    }
}

TEST(Saves, FromLaunchToFeedingTheMainStoreIsWrittenAtMostOncePerScreenChange) {
    TempDir dir;
    GameRun g(dir.path());
    const eng::LocalStore& main = g.rt->stores().get(Data::STORE_NAME);
    g.toRoom();
    ASSERT_EQ(g.play("tap need_FOOD\nwait 1\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "FOOD");
    EXPECT_LE(main.writes(), 3u);  // the title, the room, the feeding screen
    // The lower bound keeps the upper one meaningful, because a store that was not written at all
    // would satisfy "at most three" too.
    EXPECT_GE(main.writes(), 1u);

    // A change reaches the disk by the end of the tick it was saved in.
    Data::money() = 5;
    game::MainScreen::updateLevel();  // saves
    g.ticks(1);
    const auto file = nlohmann::json::parse(readFile(testing_support::firstChildFile(dir.path(), "pomvela")));
    EXPECT_EQ(file.at("money"), 5.0);
}

// --- the minute timer ---------------------------------------------------------------------------

TEST(Suspend, TheMinuteTimerWaitsWhileTheTitleIsReachedInTheBackground) {
    TempDir dir;
    GameRun g(dir.path());
    // Ten ticks leave the game still in its opening, so the suspend arrives before the title,
    // where the needs timer is expected to exist.
    g.ticks(10);
    ASSERT_EQ(g.play("suspend\nwait 10\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "TitleScreen");  // the opening went on behind
    ASSERT_TRUE(game::Needs::needsTimer());
    EXPECT_FALSE(game::Needs::needsTimer()->running());
    g.play("wait 120\n");
    EXPECT_EQ(game::Needs::hungerValue(), 0.25);  // no time passes in the background
    // Back after two whole minutes since the title: the catch-up counts them, once.
    g.play("resume\n");
    EXPECT_TRUE(game::Needs::needsTimer()->running());
    // Hunger falls by 0.02 a minute: 0.25 less two whole minutes gives 0.21. The seconds spent on
    // the title before the wait of 120 do not make up a third minute, and counting the time twice
    // would give 0.17.
    EXPECT_NEAR(game::Needs::hungerValue(), 0.21, 1e-12);
}

// --- the hospital -------------------------------------------------------------------------------

TEST(Hospital, ShowsThePetWhereItsRowSaysAndLeadsBackToTheMap) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    // Goes straight from the room by label, so this part does not depend on the map's own button;
    // the way back below is tapped for real.
    g.root().currentScreen()->gotoScreenLabel("HOSPITAL");
    g.play("wait 1\n");
    ASSERT_EQ(g.label(), "HOSPITAL");
    auto* hospital = dynamic_cast<game::Hospital*>(g.root().currentScreen());
    ASSERT_NE(hospital, nullptr);
    ASSERT_NE(hospital->babyContainer, nullptr);
    // Having a container is not enough: the shared pet must have been moved into this one from the
    // screen before.
    EXPECT_TRUE(hospital->babyContainer->contains(Data::global_baby()));
    EXPECT_EQ(Data::global_baby()->scaleX(), 1.2);
    // The screen's node is named by its label, so a path reaches into it.
    ASSERT_EQ(g.play("tap root/HOSPITAL/goto_MapScreen\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "MapScreen");
}

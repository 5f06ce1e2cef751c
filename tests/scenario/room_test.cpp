// The room and its first-run tutorial, and the town map, through the real input dispatch.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "game/care/CaringScreen.hpp"
#include "game/care/Hospital.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;
using game::CaringScreen;
using game::Data;
using game::Needs;

namespace {

/// A game whose main store already holds `mainStore` (a JSON object) before it starts.
struct Saved {
    // The store file must be on disk before GameRun is constructed, so the write comes first. An
    // empty object, the default, starts a game with no saved values.
    explicit Saved(const std::string& mainStore = "{}") {
        dir.write("pomvela.json", mainStore);
        g = std::make_unique<GameRun>(dir.path());
    }
    GameRun& run() { return *g; }
    // Declared before g, so it is destroyed after it: the directory object outlives the game that
    // was given its path. Swapping the two members would reverse that.
    TempDir dir;
    std::unique_ptr<GameRun> g;
};

// A null object counts as not shown, so a path that finds nothing passes a negative check too.
// Where the object itself must exist, assert that separately.
bool shown(const eng::DisplayObject* o) { return o && o->visibleOnStage(); }

// Searches the sound history, which reaches back beyond the last action: clear it first when an
// earlier sound could satisfy the check. The list is held in a local so that begin and end belong
// to the same container.
bool soundPlayed(GameRun& g, const std::string& asset) {
    const auto recent = g.rt->sound().recent();
    return std::find(recent.begin(), recent.end(), asset) != recent.end();
}

// The pointer is dereferenced unchecked, so a tutorial must exist by then. The tests here call
// this, directly or through the hand helpers, only after toRoom or toMap.
game::Tutorial& tutorial() { return *CaringScreen::tutorial(); }

/// The hand hint stands under `target` (under its middle when `centred`), its fingertip on it,
/// and plays.
void expectHandOver(const eng::DisplayObject* target, const char* what, bool centred = true) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(target, nullptr) << what;
    eng::Clip* hand = tutorial().handHint;
    // Measured in the coordinates of the hand's parent, so the box can be compared directly with
    // the hand's own x and y.
    const eng::Rect b = target->bounds(hand->parent());
    if (centred) {
        EXPECT_NEAR(hand->x(), b.centre().x, 1e-6) << what;
    }
    // The fingertip is taken to be 50 units above the hand's origin: a hand at (188.1, 849.2)
    // points at (188.1, 799.2), and that point must fall inside the target.
    EXPECT_TRUE(b.contains({hand->x(), hand->y() - 50})) << what << ": the fingertip is on it";
    EXPECT_TRUE(hand->playing()) << what;
}

// Put away means both parked at x -500 and stopped. A hand that is moved off but still playing
// fails, and so does one that stops where it was pointing.
void expectHandAway() {
    EXPECT_EQ(tutorial().handHint->x(), -500);
    EXPECT_FALSE(tutorial().handHint->playing());
}

// Counts each indicator's own visible flag, not whether it can be seen on the stage, so a hidden
// parent does not lower the count. An indicator that does not exist counts as 0. Tests that care
// which one shows pair this with shown().
int visibleIndicators() {
    int n = 0;
    for (game::BaseNeed* ui :
         {Needs::happinessUI().get(), Needs::poopUI().get(), Needs::energyUI().get(), Needs::hungerUI().get()})
        n += ui && ui->visible();
    return n;
}

}  // namespace

TEST(RoomTutorial, ANewPetIsPettedOnceAndTheHungerIndicatorIsPointedAt) {
    TempDir dir;
    GameRun g(dir.path());
    // Passing true keeps the first run's tutorial going. Without it, toRoom() on an equally empty
    // store gives the ordinary room with all four indicators.
    g.toRoom(true);
    game::Baby* baby = Data::global_baby();
    ASSERT_NE(baby, nullptr);
    // The room step: only happiness, the pet hint over the pet, no way out, a still pet.
    EXPECT_TRUE(shown(Needs::happinessUI()));
    EXPECT_EQ(visibleIndicators(), 1);
    EXPECT_FALSE(shown(g.rt->stage().findPath("root/RoomScreen/goto_MapScreen")));
    EXPECT_FALSE(shown(g.rt->stage().findPath("root/RoomScreen/open_minigames")));
    EXPECT_TRUE(tutorial().petHint->playing());
    EXPECT_TRUE(baby->bounds(nullptr).contains({tutorial().petHint->x(), tutorial().petHint->y()}));
    // Tap reactions and the press handler are armed separately. In this step only the press
    // handler is on, so the script below uses press and release rather than tap.
    EXPECT_FALSE(baby->tapReactionsArmed());
    EXPECT_TRUE(baby->pressHandlerArmed());

    // One press on the pet is the whole step.
    ASSERT_EQ(g.play("press bpart_chest_2\nrelease\nticks 2\n"), 0) << g.lastError;
    EXPECT_EQ(Needs::happinessValue(), 1);
    EXPECT_NEAR(Data::XP(), 0.2, 1e-12);
    EXPECT_TRUE(soundPlayed(g, "Sparkle"));
    EXPECT_EQ(baby->currentLabel(), "HappyWhenPetted") << "the bunny answers the first touch";
    EXPECT_TRUE(dynamic_cast<eng::Clip*>(g.root().overlay("stelutze"))->playing());
    EXPECT_FALSE(tutorial().petHint->playing());
    EXPECT_TRUE(shown(Needs::hungerUI()));
    expectHandOver(Needs::hungerUI(), "hunger");

    // A second press adds nothing: the step is over.
    ASSERT_EQ(g.play("press bpart_chest_2\nrelease\nticks 2\n"), 0) << g.lastError;
    // The first press gave 0.2; a second award of the same size would make this 0.4.
    EXPECT_NEAR(Data::XP(), 0.2, 1e-12);

    // The hunger indicator leads on, through the hand hint lying over it.
    ASSERT_EQ(g.play("tap need_FOOD\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "FOOD");
    expectHandAway();
}

TEST(RoomTutorial, TheRoomResumesTheTutorialWhereASuspensionLeftIt) {
    struct Case {
        const char* left;                            // currentScreen at the last suspension
        // A function rather than the indicator itself, because the table is built before any game
        // of this test starts and each case runs a game of its own. It is called only once that
        // game is in the room.
        eng::Ref<game::BaseNeed>& (*pointedNeed)();  // the indicator shown with the hand hint, if any
        const char* movesTo;                         // the screen it switches to at once, if any
    };
    // The rows take three paths: an indicator with the hand under it, an immediate move to another
    // screen, or, for DRESSUP with both fields null, a room that stays put with no indicator and
    // the hand away.
    const Case cases[] = {
        {"FOOD", &Needs::hungerUI, nullptr},
        {"BATHMENU", &Needs::poopUI, nullptr},
        {"BED", &Needs::energyUI, nullptr},
        {"BATH", nullptr, "BATH"},
        {"TEETH", nullptr, "TEETH"},
        {"HAIRSALON", nullptr, "HAIRSALON"},
        {"GYM", nullptr, "GYM"},
        {"DRESSUP", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // The raw string ends at the bracket followed by a quote, so its last character is the
        // quote that opens the screen's name. For FOOD the store reads {"currentCharacterLevel":
        // 0, "currentScreen": "FOOD"}. Level 0 keeps the tutorial active.
        Saved s(std::string(R"({"currentCharacterLevel": 0, "currentScreen": ")") + c.left + "\"}");
        GameRun& g = s.run();
        g.toRoom(true);
        // The game has already left the room here, so the checks on the room's hints below do not
        // apply.
        if (c.movesTo) {
            EXPECT_EQ(g.label(), c.movesTo) << c.left;
            continue;
        }
        EXPECT_EQ(g.label(), "RoomScreen") << c.left;
        EXPECT_FALSE(tutorial().petHint->playing()) << c.left << ": not the room step";
        if (c.pointedNeed) {
            EXPECT_EQ(visibleIndicators(), 1) << c.left;
            EXPECT_TRUE(shown(c.pointedNeed())) << c.left;
            expectHandOver(c.pointedNeed(), c.left);
        } else {
            EXPECT_EQ(visibleIndicators(), 0) << c.left;
            expectHandAway();
        }
    }
}

TEST(RoomTutorial, LeftOnTheMapTheRoomPointsAtTheMapSoTheTutorialCanEnd) {
    Saved s(R"({"currentCharacterLevel": 0, "currentScreen": "MapScreen"})");
    GameRun& g = s.run();
    g.toRoom(true);
    auto* map = g.rt->stage().findPath("root/RoomScreen/goto_MapScreen");
    EXPECT_TRUE(shown(map));
    expectHandOver(map, "map button");
    // The button is named with its screen because the name alone is not unique: HOSPITAL has a
    // goto_MapScreen as well.
    ASSERT_EQ(g.play("tap RoomScreen/goto_MapScreen\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "MapScreen");
}

TEST(RoomTutorial, SuspendedOnTheFeedingScreenTheNextStartShowsTheHungerHint) {
    TempDir dir;
    {
        // The inner block destroys this game before the second one starts on the same directory,
        // so two games are not alive at once.
        GameRun g(dir.path());
        g.toRoom(true);
        ASSERT_EQ(g.play("press bpart_chest_2\nrelease\nticks 2\ntap need_FOOD\nwait 1\nsuspend\n"), 0) << g.lastError;
        EXPECT_EQ(Data::currentScreen(), "FOOD");
    }
    GameRun g(dir.path());
    g.toRoom(true);
    // The stored screen is FOOD, yet the game comes back in the room: the stored name selects
    // which hint to show, not the screen to open. Level 0 confirms that the tutorial is still
    // unfinished.
    EXPECT_EQ(g.label(), "RoomScreen");
    EXPECT_EQ(Data::currentCharacterLevel(), 0);
    EXPECT_FALSE(tutorial().petHint->playing());
    EXPECT_TRUE(shown(Needs::hungerUI()));
    expectHandOver(Needs::hungerUI(), "hunger after a restart");
}

TEST(Room, OutsideTheTutorialAllIndicatorsShowAndBothToysAndTheButtonOpenTheGames) {
    for (const char* opener : {"RoomScreen/room/category_4", "open_minigames"}) {
        // A new directory for each opener, so the second starts from an empty store and not from
        // what the first one saved.
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom();
        EXPECT_EQ(visibleIndicators(), 4);
        EXPECT_TRUE(shown(g.rt->stage().findPath("root/RoomScreen/goto_MapScreen")));
        EXPECT_FALSE(tutorial().petHint->playing());
        ASSERT_EQ(g.play(std::string("tap ") + opener + "\n"), 0) << g.lastError;
        EXPECT_TRUE(soundPlayed(g, "PopIn")) << opener;
        // The games menu opens, not the notice that stood in for it.
        EXPECT_TRUE(shown(g.root().overlay("minigames_panel"))) << opener;
        EXPECT_FALSE(shown(g.root().overlay("coming_soon"))) << opener;
    }
}

TEST(Room, EveryRoomPlaceShowsItsChosenItem) {
    Saved s(R"({"currentCharacterLevel": 1, "decoPositionArray": [[0], [0, 2, 3, 4, 1, 3], [0, 1, 1, 1, 1, 1, 1],
                 [0, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1]]})");
    GameRun& g = s.run();
    g.toRoom();
    // The same numbers as the second inner list of decoPositionArray above, with the place number
    // as index: category_1 must stand on frame 2 and category_3 on frame 4. Entry 0 only fills the
    // index, as the loop starts at 1.
    const int expected[] = {0, 2, 3, 4, 1, 3};
    for (int n = 1; n <= 5; ++n) {
        auto* c =
            dynamic_cast<eng::Clip*>(g.rt->stage().findPath("root/RoomScreen/room/category_" + std::to_string(n)));
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->currentFrame(), expected[n]) << "place " << n;
        // With 4 frames in each place, the choices 2, 3, 4, 1 and 3 cover every frame, the first
        // and last included.
        EXPECT_EQ(c->totalFrames(), 4) << "place " << n;
    }
}

// --- the town map -----------------------------------------------------------------------------

namespace {

// The round button goto_RoomScreen_1 is not in this list, so comparing shown places says nothing
// about it. Expected lists must keep this order, because they are compared as vectors.
const char* const kPlaces[] = {"goto_GYM",        "open_match3",   "goto_MALL",       "goto_HAIRSALON",
                               "goto_RoomScreen", "goto_HOSPITAL", "open_coming_soon"};

/// The map's places that show, in the order of kPlaces.
std::vector<std::string> shownPlaces(GameRun& g) {
    std::vector<std::string> out;
    for (const char* p : kPlaces)
        if (shown(g.rt->stage().findPath(std::string("root/MapScreen/") + p))) out.push_back(p);
    return out;
}

// Goes from the title straight to the map without passing through the room. The script's own
// result is not checked; the label shows whether the change of screen came through. That ASSERT
// returns from this helper only, not from the calling test.
void toMap(GameRun& g) {
    g.toTitle();
    g.root().currentScreen()->gotoScreenLabel("MapScreen");
    g.play("wait 1\n");
    ASSERT_EQ(g.label(), "MapScreen");
}

}  // namespace

TEST(Map, WhatTheMapOffersFollowsTheLevelAndTheExperience) {
    using Places = std::vector<std::string>;
    const Places all = {"goto_GYM",        "open_match3",   "goto_MALL",       "goto_HAIRSALON",
                        "goto_RoomScreen", "goto_HOSPITAL", "open_coming_soon"};
    struct Case {
        int level;
        double xp;
        Places places;
        const char* pointedAt;  // the place the hand hint points at, if any
    };
    // The rows at level 1 bracket the limit: XP of exactly 0.2 still offers the puzzle alone,
    // while 0.21 opens every place. Level 2 with 0.1 shows that the limit does not apply to later
    // levels.
    const Case cases[] = {
        {0, 0.9, {"goto_GYM"}, "goto_GYM"},
        {1, 0.0, {"open_match3"}, "open_match3"},
        {1, 0.2, {"open_match3"}, "open_match3"},
        {1, 0.21, all, nullptr},
        {2, 0.1, all, nullptr},
    };
    for (const auto& c : cases) {
        // to_string writes six decimals, so 0.21 is stored as 0.210000 and reads back as the same
        // number.
        Saved s("{\"currentCharacterLevel\": " + std::to_string(c.level) + ", \"XP\": " + std::to_string(c.xp) + "}");
        GameRun& g = s.run();
        toMap(g);
        EXPECT_EQ(shownPlaces(g), c.places) << "level " << c.level << ", XP " << c.xp;
        if (c.pointedAt) {
            // Centring is not required here, since on the map the hand stands at fixed
            // coordinates, checked exactly below. The fingertip must still lie on the place.
            expectHandOver(g.rt->stage().findPath(std::string("root/MapScreen/") + c.pointedAt), c.pointedAt, false);
            // Only the rows with a pointed place get here, so the choice is between the gym's
            // position at level 0 and the puzzle's at level 1.
            const eng::Vec2 at = c.level < 1 ? eng::Vec2{188.1, 849.2} : eng::Vec2{462.05, 333.4};
            EXPECT_EQ(tutorial().handHint->x(), at.x);
            EXPECT_EQ(tutorial().handHint->y(), at.y);
        } else {
            expectHandAway();
        }
    }
}

TEST(Map, ThePuzzleAddsExperienceOnEveryPressAndOpensTheBoosterChoice) {
    // Match level 3 means the puzzle's first level is already won, so a press opens the booster
    // choice and the map stays as the current screen. That allows several presses in a row.
    Saved s(R"({"currentCharacterLevel": 2, "XP": 0.1, "currentMatchLevel": 3, "actualMatchLevel": 3})");
    GameRun& g = s.run();
    toMap(g);
    ASSERT_EQ(g.play("tap open_match3\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "MapScreen") << "past the first level: the booster choice, on the map";
    EXPECT_TRUE(shown(g.root().overlay("booster_panel")));
    ASSERT_EQ(g.play("tap booster_panel/close\ntap open_match3\ntap booster_panel/close\ntap open_match3\n"), 0)
        << g.lastError;
    // Three presses in all, one above and two in the last script, at 0.3 each: 0.1 + 0.9 = 1.0.
    EXPECT_NEAR(Data::XP(), 1.0, 1e-12);
    EXPECT_EQ(Data::currentCharacterLevel(), 2) << "the level rises at the next change of screen";
    ASSERT_EQ(g.play("tap booster_panel/close\ntap goto_GYM\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "GYM");
    EXPECT_EQ(Data::currentCharacterLevel(), 3);
}

TEST(Map, BeforeTheFirstLevelAndInThePuzzlesTutorialStepThePuzzleGoesStraightToTheGame) {
    struct Case {
        int level;
        double xp;
        int matchLevel;
        bool boosters;  ///< whether the booster choice comes first
    };
    // The booster choice needs both conditions: past the puzzle's tutorial step and match level 1
    // won. The second row fails the first condition despite match level 4, the third fails the
    // second despite character level 3.
    const Case cases[] = {
        {1, 0.1, 1, false},  // the first run's puzzle step, level 1 not yet played
        {1, 0.1, 4, false},  // the puzzle's tutorial step, even with levels won before
        {3, 0.5, 1, false},  // past the first run, but level 1 not yet won
        {3, 0.5, 2, true},   // level 1 won: the power-ups are offered
    };
    for (const Case& c : cases) {
        Saved s("{\"currentCharacterLevel\": " + std::to_string(c.level) + ", \"XP\": " + std::to_string(c.xp) +
                ", \"currentMatchLevel\": " + std::to_string(c.matchLevel) +
                ", \"actualMatchLevel\": " + std::to_string(c.matchLevel) + "}");
        GameRun& g = s.run();
        toMap(g);
        ASSERT_EQ(g.play("tap open_match3\n"), 0) << g.lastError;
        // The first row goes from 0.1 to 0.4, the last from 0.5 to 0.8. The amount is the same
        // whether or not the booster choice comes first.
        EXPECT_NEAR(Data::XP(), c.xp + 0.3, 1e-9) << "the press still adds its experience";
        EXPECT_EQ(shown(g.root().overlay("booster_panel")), c.boosters)
            << "level " << c.level << ", puzzle " << c.matchLevel;
        // The press lifts XP from 0.1 to 0.4, past the 0.2 up to which the map offers the puzzle
        // alone. Five of the seven places are expected; goto_HOSPITAL and open_coming_soon are
        // both absent. This is read before the wait below, while the map is still up.
        if (c.level == 1) {
            // On the way the map shows every place but the notice, which keeps the level-one set-up.
            EXPECT_EQ(shownPlaces(g),
                      (std::vector<std::string>{"goto_GYM", "open_match3", "goto_MALL", "goto_HAIRSALON",
                                                "goto_RoomScreen"}));
            expectHandAway();
        }
        ASSERT_EQ(g.play("wait 1.5\n"), 0) << g.lastError;
        EXPECT_EQ(g.label(), c.boosters ? "MapScreen" : "Match3") << "level " << c.level << ", puzzle " << c.matchLevel;
    }
}

TEST(Map, WhileTheHouseIsHiddenTheRoundHomeButtonLeadsHomeAndTheFirstRunGoesOn) {
    {
        // The first run's last step: only the gym on the map, and the round way home beside it.
        Saved s(R"({"currentCharacterLevel": 0, "XP": 0.9, "currentScreen": "MapScreen"})");
        GameRun& g = s.run();
        toMap(g);
        auto* home = g.rt->stage().findPath("root/MapScreen/goto_RoomScreen_1");
        // Asserted on its own so that a missing button is told apart from a hidden one, which
        // shown() does not do.
        ASSERT_NE(home, nullptr);
        EXPECT_TRUE(shown(home));
        EXPECT_FALSE(shown(g.rt->stage().findPath("root/MapScreen/goto_RoomScreen")));
        ASSERT_EQ(g.play("tap goto_RoomScreen_1\nwait 1.5\n"), 0) << g.lastError;
        ASSERT_EQ(g.label(), "RoomScreen");
        // The room points back at the map, and the step is there to finish.
        auto* mapButton = g.rt->stage().findPath("root/RoomScreen/goto_MapScreen");
        ASSERT_TRUE(shown(mapButton));
        expectHandOver(mapButton, "goto_MapScreen", false);
        ASSERT_EQ(g.play("tap RoomScreen/goto_MapScreen\nwait 1.5\ntap goto_GYM\nwait 1.5\n"), 0) << g.lastError;
        EXPECT_EQ(g.label(), "GYM");
    }
    // Past the first run the house is the way home and the round button gives way to it.
    Saved later(R"({"currentCharacterLevel": 3, "XP": 0.5})");
    GameRun& g2 = later.run();
    toMap(g2);
    EXPECT_TRUE(shown(g2.rt->stage().findPath("root/MapScreen/goto_RoomScreen")));
    EXPECT_FALSE(shown(g2.rt->stage().findPath("root/MapScreen/goto_RoomScreen_1")));
}

TEST(Map, TheNoticeTheVetAndTheWayBack) {
    Saved s(R"({"currentCharacterLevel": 3, "XP": 0.5})");
    GameRun& g = s.run();
    toMap(g);
    ASSERT_EQ(g.play("tap open_coming_soon\n"), 0) << g.lastError;
    EXPECT_TRUE(shown(g.root().overlay("coming_soon")));
    ASSERT_EQ(g.play("tap coming_soon/close\ntap goto_HOSPITAL\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "HOSPITAL");
    // The one pet that Data holds is moved into the container of the screen being shown, so
    // finding it here proves that the hospital took it over.
    EXPECT_TRUE(g.rt->stage().findPath("root/HOSPITAL/baby_container")->contains(Data::global_baby()));
    ASSERT_EQ(g.play("tap HOSPITAL/goto_MapScreen\nwait 1\ntap goto_RoomScreen\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "RoomScreen");
}

TEST(Vet, ACheckUpLaysTheStethoscopeOnTheChestWithAHeartbeatAndALittleHappinessOneAtATime) {
    Saved s(R"({"currentCharacterLevel": 3, "XP": 0.5})");
    GameRun& g = s.run();
    toMap(g);
    ASSERT_EQ(g.play("tap goto_HOSPITAL\nwait 1.5\n"), 0) << g.lastError;
    auto* vet = dynamic_cast<game::Hospital*>(g.root().currentScreen());
    ASSERT_NE(vet, nullptr);
    eng::DisplayObject* tool = vet->find("checkup");
    ASSERT_NE(tool, nullptr);
    // Noted before the first tap. The tool must return to exactly these coordinates, as the
    // comparison at the end allows no tolerance.
    const eng::Vec2 home{tool->x(), tool->y()};
    // Starting halfway leaves room for the whole gain, so the cap at 1 cannot hide part of it.
    game::Needs::happinessValue() = 0.5;
    // Without this, a sound from the way here, such as one made by the tap on the map, could pass
    // for the check-up's own.
    g.rt->sound().clearHistory();
    ASSERT_EQ(g.play("tap checkup\nwait 0.6\n"), 0) << g.lastError;
    // On the chest: the heartbeat, the glad bunny, a little happiness.
    const eng::Rect chest = Data::global_baby()->find("bpart_chest_2")->bounds(nullptr);
    // The tool's origin and the chest's box are both in global coordinates, so it does not matter
    // that the two have different parents.
    EXPECT_TRUE(chest.contains(tool->localToGlobal({0, 0}))) << "the chest piece lies on the chest";
    EXPECT_TRUE(soundPlayed(g, "Tap")) << "it answers the tap at once";
    EXPECT_TRUE(soundPlayed(g, "Heartbeat"));
    EXPECT_EQ(Data::global_baby()->currentLabel(), game::Baby::PETTING_ANIM);
    EXPECT_NEAR(game::Needs::happinessValue(), 0.5 + game::Hospital::CHECKUP_HAPPINESS, 1e-12);
    // A tap during it is answered but starts no second one.
    ASSERT_EQ(g.play("tap checkup\nwait 0.6\n"), 0) << g.lastError;
    EXPECT_NEAR(game::Needs::happinessValue(), 0.5 + game::Hospital::CHECKUP_HAPPINESS, 1e-12);
    ASSERT_EQ(g.play("wait 1.5\n"), 0) << g.lastError;
    EXPECT_FALSE(vet->checking());
    EXPECT_EQ(tool->x(), home.x) << "back where it lay";
    EXPECT_EQ(tool->y(), home.y);
    // The next one gives again, never past full.
    game::Needs::happinessValue() = 0.98;
    ASSERT_EQ(g.play("tap checkup\nwait 0.6\n"), 0) << g.lastError;
    // From 0.98 the gain is cut off at exactly 1.0. The check relies on CHECKUP_HAPPINESS being at
    // least 0.02; a smaller gain would stop short of full.
    EXPECT_EQ(game::Needs::happinessValue(), 1.0);
}

TEST(Map, LeavingTheTutorialMapPutsTheHandAway) {
    Saved s(R"({"currentCharacterLevel": 0})");
    GameRun& g = s.run();
    toMap(g);
    EXPECT_TRUE(tutorial().handHint->playing());
    // There is no wait, so the hand must go as soon as the place is tapped, not when the gym
    // arrives.
    ASSERT_EQ(g.play("tap goto_GYM\n"), 0) << g.lastError;
    expectHandAway();
    g.play("wait 1\n");
    EXPECT_EQ(g.label(), "GYM");
}

// --- the panels ------------------------------------------------------------------------------

TEST(Panels, EveryPanelsWordsKeepClearOfItsButtonsAndOfOneAnother) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    constexpr double kGap = 16;  // room to breathe, in stage units
    const char* const panels[] = {"level_up", "nomoney_panel", "nodiamonds_panel", "exit_panel",
                                  "rate_mc",  "credits",       "coming_soon",      "booster_panel"};
    for (const char* name : panels) {
        // The panels are measured without being opened; after toTitle they can already be looked
        // up by name.
        eng::DisplayObject* panel = g.root().overlay(name);
        ASSERT_NE(panel, nullptr) << name;
        std::vector<std::pair<std::string, eng::Rect>> words, parts;
        for (auto* c : panel->children()) {
            // Boxes are taken in the panel's own coordinates, so the panel's place on the stage
            // does not matter.
            const eng::Rect b = c->bounds(panel);
            // Children with an empty box have nothing to collide with, and card and burst are left
            // out so that words may lie over them.
            if (b.empty || c->name() == "card" || c->name() == "burst") continue;
            (dynamic_cast<eng::TextField*>(c) ? words : parts).emplace_back(c->name(), b);
        }
        // Two boxes are apart when a gap of at least kGap separates them on any one side. With a
        // right edge at 100, a neighbour starting at 116 passes and one at 115 does not, unless
        // they are clear vertically.
        auto apart = [&](const eng::Rect& a, const eng::Rect& b) {
            return a.right() + kGap <= b.x || b.right() + kGap <= a.x || a.bottom() + kGap <= b.y ||
                b.bottom() + kGap <= a.y;
        };
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (const auto& [part, b] : parts)
                // The close cross sits on the title's band, away from the words themselves.
                if (!(part == "close" && words[i].first == "title")) {
                    EXPECT_TRUE(apart(words[i].second, b)) << name << ": " << words[i].first << " touches " << part;
                }
            // Starting at i + 1 compares each pair of texts once and keeps a text from being
            // compared with itself.
            for (std::size_t j = i + 1; j < words.size(); ++j)
                EXPECT_TRUE(apart(words[i].second, words[j].second))
                    << name << ": " << words[i].first << " touches " << words[j].first;
        }
    }
}

// Never suspended, only closed: the step reached is stored all the same, so the room step is not
// played again.
TEST(RoomTutorial, AGameClosedInTheKitchenWithoutASuspendResumesTheKitchenStep) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toRoom(true);
        // The script ends with quit and no suspend, so the step has to reach the store by another
        // way than the suspend handling.
        ASSERT_EQ(g.play("press bpart_chest_2\nrelease\nticks 2\ntap need_FOOD\nwait 1\nquit\n"), 0) << g.lastError;
    }
    GameRun g(dir.path());
    g.toRoom(true);
    // Read after the new game has entered the room: being there has not replaced the stored step.
    EXPECT_EQ(Data::currentScreen(), "FOOD");
    EXPECT_FALSE(tutorial().petHint->playing());
    EXPECT_TRUE(shown(Needs::hungerUI()));
    EXPECT_EQ(visibleIndicators(), 1);
}

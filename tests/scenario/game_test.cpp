// The whole game, headless: start-up, saving, suspend, the back key, levels and the needs.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>

#include <unistd.h>

#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/StopSignals.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"
#include "support/MiniGameRun.hpp"

using namespace testing_support;
using game::Data;
using game::Needs;

namespace {

nlohmann::json readJson(const std::filesystem::path& f) { return nlohmann::json::parse(readFile(f)); }

// A name that has no overlay counts as not shown, so a false result doesn't prove that the panel
// exists.
bool shown(GameRun& g, const char* overlay) {
    auto* o = g.root().overlay(overlay);
    return o && o->visible();
}

}  // namespace

TEST(Counters, AmountsTooLongForTheTopBarAreShortenedNeverRoundedUp) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    struct Case {
        double amount;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},
        {700, "700"},
        {99999, "99999"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1.00M"},
        {1999999, "1.99M"},
        {12345678, "12.3M"},
        {987654321, "987M"},
        {4321000000, "4.32B"},
        {7.5e12, "7.50T"},
        {1e18, "999T"},
    };
    auto text = [&g](const char* counter) {
        return dynamic_cast<eng::TextField*>(g.root().overlay(counter)->find("money_text"))->text();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Data::money() = c.amount;
        Data::diamonds() = c.amount;
        g.root().currentScreen()->updateMoney();
        EXPECT_EQ(text("global_money"), c.shown);
        EXPECT_EQ(text("global_diamonds"), c.shown);
    }
}

TEST(StartUp, FirstRunReachesTheTitleAfterTheOpeningTransition) {
    TempDir dir;
    GameRun g(dir.path());
    // 1 s, then the transition covers the screen (frames 2 to 11), then 2 s.
    const std::uint64_t expected = 60 + 9 + 120;
    g.ticks(expected - 1);
    EXPECT_EQ(g.label(), "");
    g.ticks(1);
    EXPECT_EQ(g.label(), "TitleScreen");
    EXPECT_EQ(Data::money(), 700);
    EXPECT_EQ(Data::diamonds(), 50);
    for (double v :
         {Needs::energyValue(), Needs::hungerValue(), Needs::poopValue(), Needs::happinessValue(), Needs::hairValue()})
        EXPECT_EQ(v, 0.25);
    EXPECT_EQ(Needs::sleepCounter(), 225);
    // Every request to the video service is child-directed.
    EXPECT_EQ(g.video->lastRequest().maxAdContentRating, "G");
    EXPECT_TRUE(g.video->lastRequest().tagForChildDirectedTreatment);
    EXPECT_TRUE(g.video->lastRequest().tagForUnderAgeOfConsent);
}

TEST(Saving, ARestartReadsBackEveryKeyUnchanged) {
    TempDir dir;
    nlohmann::json mainBefore, needsBefore;
    {
        GameRun g(dir.path());
        g.toRoom();
        Data::money() = 123;
        Data::diamonds() = 0;
        Data::XP() = 0.37;
        Data::currentCharacterLevel() = 4;
        Data::bodyItemsArray()[2][3] = 1;
        Data::decoLockedArray()[2][1][3] = 1;
        Data::foodQuantityArray()[5] = 9;
        Data::gymStatus()[1] = true;
        Data::rateChoice() = false;
        Data::highscores()[3] = 41.5;
        Needs::hungerValue() = 0;
        Needs::sleepCounter() = 0;
        Needs::energyValue() = 0.9999999999999961;
        g.play("suspend\n");
        mainBefore = readJson(testing_support::firstChildFile(dir.path(), "pomvela"));
        needsBefore = readJson(testing_support::firstChildFile(dir.path(), "Quillomar"));
        EXPECT_EQ(mainBefore.size(), 24u);
        EXPECT_EQ(needsBefore.size(), 10u);
    }
    GameRun g(dir.path());
    g.toTitle();
    EXPECT_EQ(Data::money(), 123);
    EXPECT_EQ(Data::diamonds(), 0);
    EXPECT_EQ(Data::currentCharacterLevel(), 4);
    EXPECT_EQ(Data::bodyItemsArray()[2][3], 1);
    EXPECT_EQ(Data::decoLockedArray()[2][1][3], 1);
    EXPECT_FALSE(Data::rateChoice());
    EXPECT_EQ(Data::highscores()[3], 41.5);
    EXPECT_EQ(Needs::hungerValue(), 0);
    // Saved again at the title (its common start saves): every key comes back as it was.
    Data::saveData();
    Needs::setNeeds();
    EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "pomvela")), mainBefore);
    auto needsAfter = readJson(testing_support::firstChildFile(dir.path(), "Quillomar"));
    for (const char* key : {"energyValue", "hungerValue", "poopValue", "happinessValue", "hairValue", "isSleeping",
                            "sleepCounter", "nrOfMeals", "cleanType"})
        EXPECT_EQ(needsAfter[key], needsBefore[key]) << key;
}

TEST(Suspend, TenMinutesAwayLowerEveryNeedByAFifth) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    g.play("suspend\nclock +600000\nresume\n");
    for (double v :
         {Needs::energyValue(), Needs::hungerValue(), Needs::poopValue(), Needs::happinessValue(), Needs::hairValue()})
        EXPECT_NEAR(v, 0.05, 1e-12);
    EXPECT_EQ(g.label(), "RoomScreen");
    EXPECT_EQ(Data::currentScreen(), "RoomScreen");
}

TEST(Suspend, TheExitCountdownQuitsAfter180sNotBefore) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toRoom();
        g.play("suspend\nwait 179\n");
        EXPECT_FALSE(g.rt->quitRequested());
        g.play("resume\nwait 300\n");
        EXPECT_FALSE(g.rt->quitRequested());  // coming back cancelled it
    }
    GameRun g(dir.path());
    g.toRoom();
    Data::money() = 55;
    EXPECT_EQ(g.play("suspend\nwait 180\nwait 10\n"), 0);
    EXPECT_TRUE(g.rt->quitRequested());
    EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "pomvela"))["money"], 55.0);
}

TEST(BackKey, ShowsTheExitQuestionAndYesSavesAndQuits) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    EXPECT_FALSE(shown(g, "exit_panel"));
    g.play("key back\n");
    EXPECT_TRUE(shown(g, "exit_panel"));
    EXPECT_FALSE(g.rt->quitRequested());  // the back key never leaves by itself
    g.play("tap no\n");
    EXPECT_FALSE(shown(g, "exit_panel"));
    Data::money() = 321;
    g.play("key back\ntap yes\nwait 5\n");
    EXPECT_TRUE(g.rt->quitRequested());
    EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "pomvela"))["money"], 321.0);
}

// The terminal closed, Ctrl-C and a shutdown all leave as the close button does: with the needs
// stored at the time of leaving and the record saved.
TEST(Leaving, AStopSignalEndsTheRunWithTheExitSave) {
    for (int sig : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        GameRun g(dir.path());
        g.toRoom();
        Data::money() = 321;
        eng::catchStopSignals();
        std::raise(sig);
        g.ticks(1);
        eng::releaseStopSignals();
        EXPECT_TRUE(g.rt->quitRequested());
        EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "pomvela"))["money"], 321.0);
        EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "Quillomar"))["savedTime"],
                  static_cast<double>(g.rt->clock().nowMs()));
    }
}

// A save that cannot land (here the store's temporary file cannot be made, as on a full or
// read-only disk): a sign says so on screen while play goes on, every second the save is tried
// again, and the first that lands puts the progress on the disk and takes the sign away.
TEST(Saving, ASaveThatCannotLandIsShownAndTriedUntilItDoes) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    g.ticks(1);
    const auto sign = [&g] { return g.rt->stage().childByName("save_sign"); };
    ASSERT_NE(sign(), nullptr);
    EXPECT_FALSE(sign()->visible());
    const double before = readJson(testing_support::firstChildFile(dir.path(), "pomvela"))["money"].get<double>();
    const auto blocker = testing_support::firstChildFile(dir.path(), "pomvela").parent_path() /
        ("pomvela.json.tmp-" + std::to_string(::getpid()));
    std::filesystem::create_directory(blocker);

    Data::money() = 470;
    Data::saveData();
    g.ticks(2);
    EXPECT_TRUE(sign()->visible());
    EXPECT_FALSE(sign()->touchEnabled()) << "play goes on under it";
    EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "pomvela"))["money"], before);
    EXPECT_NE(g.rt->stores().unsaved().find("pomvela"), std::string::npos);
    g.ticks(180);
    EXPECT_TRUE(sign()->visible()) << "still failing";
    screenshotIfAsked(g, "cannot-save.png");

    std::filesystem::remove(blocker);  // room again
    g.ticks(61);
    EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "pomvela"))["money"], 470.0);
    EXPECT_EQ(g.rt->stores().unsaved(), "");
    EXPECT_FALSE(sign()->visible());
}

TEST(Levels, ExperienceOfTwoAndMoreGivesOneLevelPerCheck) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom(true);  // a new pet, level 0
    Data::XP() = 2.1;
    game::MainScreen::updateLevel();
    EXPECT_EQ(Data::currentCharacterLevel(), 1);
    EXPECT_NEAR(Data::XP(), 1.1, 1e-12);
    EXPECT_TRUE(shown(g, "level_up"));
    game::MainScreen::updateLevel();
    EXPECT_EQ(Data::currentCharacterLevel(), 2);
    EXPECT_NEAR(Data::XP(), 0.1, 1e-12);
    EXPECT_FALSE(shown(g, "rate_mc"));
    auto* badge = g.root().overlay("char_level");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(static_cast<eng::TextField*>(badge->find("char_text"))->text(), "2");
    EXPECT_NEAR(badge->find("lvl_mask")->scaleY(), 0.1, 1e-12);
}

TEST(Levels, LevelThreeShowsTheRatingPromptAndTheLevelUpLeadsToTheWardrobe) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    Data::currentCharacterLevel() = 2;
    Data::XP() = 1;
    game::MainScreen::updateLevel();
    EXPECT_TRUE(shown(g, "rate_mc"));
    EXPECT_TRUE(shown(g, "level_up"));
    g.ticks(30);  // the panel grows to full size
    EXPECT_NEAR(g.root().overlay("level_up")->scaleX(), 1, 1e-9);
    // The level-up panel lies on top: closing it leads to the wardrobe; the prompt stays.
    ASSERT_EQ(g.play("tap root/level_up/close\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "DRESSUP");
    EXPECT_TRUE(shown(g, "rate_mc"));
    g.play("tap later\n");
    EXPECT_FALSE(shown(g, "rate_mc"));
}

// The level checks of the start-up itself: nothing earned is lost, the panels they show are
// still there when the title comes, and the badge never fills past full while experience of
// further levels waits for the next checks.
TEST(Levels, TheStartUpsLevelChecksKeepWhatTheyShow) {
    struct Case {
        int level;
        double xp;
    };
    for (const Case& c : {Case{2, 1.5}, Case{5, 0.5}, Case{0, 40.5}}) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.xp));
        TempDir dir;
        dir.write("pomvela.json", nlohmann::json{{"currentCharacterLevel", c.level}, {"XP", c.xp}}.dump());
        GameRun g(dir.path());
        g.toTitle();
        EXPECT_NEAR(Data::currentCharacterLevel() + Data::XP(), c.level + c.xp, 1e-9);
        EXPECT_EQ(shown(g, "rate_mc"), c.level < 3 && Data::currentCharacterLevel() >= 3);
        EXPECT_EQ(shown(g, "level_up"), Data::currentCharacterLevel() > c.level);
        EXPECT_NEAR(g.root().overlay("char_level")->find("lvl_mask")->scaleY(), std::min(Data::XP(), 1.0), 1e-12);
        if (c.xp > 10) {
            EXPECT_GT(Data::XP(), 1) << "experience kept for later checks";
        }
    }
}

TEST(Sleep, FromHalfEnergyCountsDownFrom150AndAddsATenthOfExperience) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    Needs::energyValue() = 0.5;
    Needs::isSleeping() = true;
    Needs::resetSleepTimer();
    EXPECT_EQ(Needs::sleepCounter(), 150);
    Needs::sleepTimer()->start();
    const double xp = Data::XP();
    g.ticks(150 * 60);
    EXPECT_EQ(Needs::sleepCounter(), 300);  // the count ran out and was set back
    EXPECT_NEAR(Data::XP() - xp, 0.1, 1e-9);
    EXPECT_NEAR(Needs::energyValue(), 1, 1e-9);
    auto* text = g.root().overlay("sleep_timer_UI")->find("timer_text");
    EXPECT_EQ(static_cast<eng::TextField*>(text)->text(), "00:00");
}

TEST(Navigation, NeedControlsLeadToTheirScreensAndSaveOnTheWay) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    g.play("tap need_FOOD\nwait 1\n");
    EXPECT_EQ(g.label(), "FOOD");
    g.play("tap need_FOOD\nwait 1\n");  // the screen already shown: nothing happens
    EXPECT_EQ(g.label(), "FOOD");
    g.play("tap goto_RoomScreen\nwait 1\n");
    EXPECT_EQ(g.label(), "RoomScreen");
    EXPECT_NE(game::Data::global_baby(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(testing_support::firstChildFile(dir.path(), "pomvela")));
}

namespace {

/// The pet in the room, with a point on its head in its own coordinates mapped to the stage.
struct PetInRoom {
    // The run is built before the body asks it for the room. The struct only points to the game's
    // pet, and the tests check that pointer for null first.
    explicit PetInRoom(const std::filesystem::path& dir) : g(dir) {
        g.toRoom();
        baby = game::Data::global_baby();
    }
    // ownX is in the pet's own coordinates, the ones the bands are given in. The height is the
    // middle of the head in the same space, measured on each call because the animation may move
    // the head; localToGlobal then allows for the pet's placement.
    eng::Vec2 onHead(double ownX) {
        eng::Rect head = baby->charHead->bounds(baby);
        return baby->localToGlobal({ownX, head.centre().y});
    }
    GameRun g;
    game::Baby* baby = nullptr;
};

}  // namespace

TEST(Pet, HeadTapsPlayTheHitOfTheirSide) {
    TempDir dir;
    PetInRoom pet(dir.path());
    ASSERT_NE(pet.baby, nullptr);
    // The room's placement is not exact in binary, so the band's own edges (350 and 430, covered by
    // the character's tests) are approached from inside.
    const std::pair<double, const char*> cases[] = {{350 + 1e-6, "Hit2"},
                                                    {430 - 1e-6, "Hit2"},
                                                    {349.9, "HitR"},
                                                    {430.1, "HitL"}};
    for (auto [x, label] : cases) {
        pet.baby->playNormalAnim();
        eng::Vec2 p = pet.onHead(x);
        auto& in = pet.g.rt->input();
        in.pointerMove(p);
        in.pointerDown(p, pet.g.rt->gameMs());
        in.pointerUp(p, pet.g.rt->gameMs());
        EXPECT_EQ(pet.baby->currentLabel(), label) << "x = " << x;
        const auto recent = pet.g.rt->sound().recent();
        EXPECT_NE(std::find(recent.end() - 2, recent.end(), "Ouch"), recent.end()) << "x = " << x;
        pet.g.ticks(5);
    }
}

TEST(Pet, PettingAtNinetyPercentFillsHappinessAndGivesExperience) {
    TempDir dir;
    PetInRoom pet(dir.path());
    ASSERT_NE(pet.baby, nullptr);
    Needs::happinessValue() = 0.9;
    const double xp = Data::XP();
    // A stroke across the tummy through the real input, one frame at a time.
    eng::Vec2 start = pet.baby->find("bpart_chest_2")->bounds(nullptr).centre();
    std::ostringstream script;
    script << "press " << start.x << " " << start.y << "\n";
    for (int i = 0; i < 6; ++i) script << "move +20 +0\nticks 1\n";
    script << "release\nticks 2\n";
    ASSERT_EQ(pet.g.play(script.str()), 0) << pet.g.lastError;
    EXPECT_EQ(Needs::happinessValue(), 1);
    EXPECT_NEAR(Data::XP() - xp, 0.03, 1e-12);
    EXPECT_EQ(pet.baby->currentLabel(), "HappyWhenPetted");
}

TEST(LoadingScreen, TouchesAndTheBackKeyWaitForTheTitle) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toRoom();
        Needs::energyValue() = 0.9;
        g.play("suspend\n");  // stores the needs
    }
    GameRun g(dir.path());
    g.ticks(10);
    ASSERT_EQ(g.play("tap need_FOOD\nkey back\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_FALSE(shown(g, "exit_panel"));
    g.toTitle();
    EXPECT_EQ(g.label(), "TitleScreen");
    EXPECT_EQ(readJson(testing_support::firstChildFile(dir.path(), "Quillomar"))["energyValue"], 0.9);
}

TEST(Navigation, OnlyTheLastTouchWhileCoveredMoves) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    // Leaving for the map, then the exit question's bedtime while the cover is still coming:
    // the map is never built.
    game::ScreenRow* map = g.root().screens().find("MapScreen");
    ASSERT_NE(map, nullptr);
    int mapsBuilt = 0;
    // Swaps the map's factory for one that counts. It still returns a screen, so an unwanted build
    // shows up as a number.
    map->make = [&] {
        ++mapsBuilt;
        return std::make_unique<game::MainScreen>("MapScreen");
    };
    // Three ticks leave the cover still on its way when the second destination comes. The later
    // request replaces the earlier one, so only BED is shown.
    const int code = g.play("tap goto_MapScreen\nticks 3\nkey back\ntap goto_BED\nwait 1\n");
    ASSERT_EQ(code, 0) << g.lastError;
    EXPECT_EQ(g.label(), "BED");
    EXPECT_EQ(mapsBuilt, 0);
    // A second touch while covering restarts the cover from its second frame.
    g.play("tap goto_RoomScreen\nticks 4\n");
    // Read before the second tap: a value above 2 shows that the cover had moved on, so the 2
    // after it is a real restart.
    const int before = g.root().transition()->currentFrame();
    g.play("tap goto_RoomScreen\n");
    EXPECT_EQ(g.root().transition()->currentFrame(), 2);
    EXPECT_GT(before, 2);
    g.play("wait 1\n");
    EXPECT_EQ(g.label(), "RoomScreen");
}

TEST(Navigation, AMoveToALabelWithoutAScreenIsRefused) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    g.root().currentScreen()->gotoScreenLabel("Load");  // no mini-game to bring back: "Reset" → ""
    g.play("wait 3\n");
    EXPECT_EQ(g.label(), "Reset");
    g.root().currentScreen()->gotoScreenLabel("NoSuchScreen");
    g.play("wait 2\n");
    EXPECT_EQ(g.label(), "Reset");
    // A refused move must leave the old screen with its children; checking the label alone would
    // miss one that had been cleared.
    EXPECT_NE(g.root().currentScreen()->numChildren(), 0u);  // not emptied
}

TEST(Pet, ANewPetOfASleepingGameIsShownAsleep) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toTitle();
        Needs::isSleeping() = true;
        Needs::setNeeds();
    }
    GameRun g(dir.path());
    g.toRoom();
    game::Baby* baby = Data::global_baby();
    ASSERT_NE(baby, nullptr);
    EXPECT_EQ(baby->currentLabel(), "SleepBreath");
    EXPECT_EQ(baby->charHead->currentFrame(), 185);
    EXPECT_FALSE(baby->visible());  // hidden under the room's night overlay
    const auto recent = g.rt->sound().recent();
    EXPECT_NE(std::find(recent.begin(), recent.end(), "Snor"), recent.end());
}

// The first run's scripts in tests/scenario/scripts, played by the real game binary headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/Run.hpp"

using namespace testing_support;

namespace {

std::filesystem::path script(const char* name) {
    return std::filesystem::path(BURROW_SOURCE_DIR) / "tests" / "scenario" / "scripts" / name;
}

/// Plays script `text` on `dataDir` with the real game binary, then dumps the game; returns the dump.
nlohmann::json play(const TempDir& dataDir, const std::string& text) {
    const std::filesystem::path dump = dataDir.path() / "end.json";
    const auto file = dataDir.write("script.txt", text + "dump " + dump.string() + "\n");
    RunResult r =
        runBurrow("--headless --seed 4 --data-dir '" + dataDir.path().string() + "' --script '" + file.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    return nlohmann::json::parse(readFile(dump), nullptr, false);
}

nlohmann::json play(const TempDir& dataDir, const char* name) { return play(dataDir, readFile(script(name))); }

/// A node of the dumped display tree by its path of names below the stage.
const nlohmann::json* node(const nlohmann::json& dump, std::initializer_list<const char*> path) {
    const nlohmann::json* at = &dump["tree"];
    for (const char* name : path) {
        const nlohmann::json* next = nullptr;
        for (const auto& c : (*at)["children"])
            if (c["name"] == name) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

}  // namespace

TEST(FirstRun, TheWholeTutorialPlayedByTapsAndDragsEndsAtLevelOneWithTheTablesNeeds) {
    TempDir dir;
    const auto dump = play(dir, "first_run.txt");
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["screen"], "GYM");
    const auto& data = dump["data"];
    EXPECT_EQ(data["currentCharacterLevel"], 1);
    // 0.2 room + 0.2 kitchen + 0.1 teeth + 0.1 bath + 0.1 salon + 0.2 potion + 0.2 gym = 1.1
    EXPECT_NEAR(data["XP"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ(data["gymStatus"][0], true);
    EXPECT_EQ(data["foodQuantityArray"][16], 0) << "the tutorial's single bite";
    const auto* levelUp = node(dump, {"root", "level_up"});
    ASSERT_NE(levelUp, nullptr);
    EXPECT_TRUE((*levelUp)["visible"].get<bool>());
    // Each need the table fills is full, less the minutes of decay since (the minute timer's
    // ticks fall after the bath and before the potion); the gym costs 0.15 of hunger; nothing
    // raises the hair need.
    const auto& needs = dump["needs"];
    const double decay = 0.02 * needs["needsTimer"]["currentCount"].get<int>();
    EXPECT_GE(decay, 0.02) << "the run lasts over a minute";
    EXPECT_NEAR(needs["happinessValue"].get<double>(), 1 - decay, 1e-9);
    EXPECT_NEAR(needs["hungerValue"].get<double>(), 1 - decay - 0.15, 1e-9);
    EXPECT_NEAR(needs["poopValue"].get<double>(), 1 - decay, 1e-9);
    EXPECT_EQ(needs["energyValue"], 1.0);
    EXPECT_NEAR(needs["hairValue"].get<double>(), 0.25 - decay, 1e-9);
    EXPECT_EQ(needs["isSleeping"], false);
}

TEST(FirstRun, TheRoomStepPetsTheBunnyAndLeadsToTheKitchen) {
    TempDir dir;
    const auto dump = play(dir, firstRunParts("start", "kitchen"));
    EXPECT_EQ(dump["screen"], "FOOD");
    EXPECT_EQ(dump["needs"]["happinessValue"], 1.0);
    EXPECT_NEAR(dump["data"]["XP"].get<double>(), 0.2, 1e-12);
    EXPECT_EQ(dump["data"]["currentCharacterLevel"], 0);
}

TEST(FirstRun, LeftOnTheKitchenTheNextStartPointsAtTheHungerIndicator) {
    TempDir dir;
    play(dir, firstRunParts("start", "kitchen") + "suspend\nquit\n");
    const auto dump = play(dir, "first_run_resume.txt");
    EXPECT_EQ(dump["screen"], "RoomScreen");
    EXPECT_EQ(dump["data"]["currentScreen"], "FOOD");
    const auto* hunger = node(dump, {"root", "hunger"});
    const auto* hand = node(dump, {"root", "tutorial", "hint"});
    const auto* stroke = node(dump, {"root", "tutorial", "pet"});
    ASSERT_TRUE(hunger && hand && stroke);
    EXPECT_TRUE((*hunger)["visible"].get<bool>());
    EXPECT_FALSE(node(dump, {"root", "happiness"})->at("visible").get<bool>());
    // The hand stands just under the indicator and plays; the stroking hand rests off the screen.
    EXPECT_GT((*hand)["x"].get<double>(), (*hunger)["x"].get<double>());
    EXPECT_LT((*hand)["x"].get<double>(), (*hunger)["x"].get<double>() + 100);
    EXPECT_LT((*hand)["y"].get<double>(), 250);
    EXPECT_GT((*hand)["frame"].get<int>(), 1);
    EXPECT_EQ((*stroke)["x"], -500);
}

/// Any node of the dumped display tree named `name`, visible with all its parents.
bool shownAnywhere(const nlohmann::json& n, const std::string& name) {
    if (!n.value("visible", true)) return false;
    if (n.value("name", "") == name) return true;
    for (const auto& c : n["children"])
        if (shownAnywhere(c, name)) return true;
    return false;
}

// Closed with the window or killed (the run just ends), at any step of the first run and without
// a suspend on the way: the next start finds the room pointing at that step's way on.
TEST(FirstRun, ClosedOrKilledAtAnyStepTheNextStartResumesThatStep) {
    struct Case {
        const char* label;
        std::string played;
        const char* stored;
        const char* wayOn;  ///< the control the room shows with the hand over it
    };
    const std::string toBed = firstRunParts("start", "bedtime");
    const Case cases[] = {
        {"petted, in the kitchen", firstRunParts("start", "kitchen"), "FOOD", "hunger"},
        {"fed", firstRunParts("start", "wash"), "BATHMENU", "poop"},
        {"in the bedroom", toBed, "BED", "energy"},
        {"asleep", toBed + "tap category_5/lamp\nwait 2\n", "BED", "energy"},
        {"woken by the potion", toBed + "tap category_5/lamp\nwait 2\ntap potion\nwait 1.5\n", "MapScreen",
         "goto_MapScreen"},
    };
    for (const Case& c : cases) {
        for (const char* end : {"quit\n", ""}) {
            SCOPED_TRACE(std::string(c.label) + (*end ? ", closed" : ", killed"));
            TempDir dir;
            play(dir, c.played + end);
            const auto dump = play(dir, "first_run_resume.txt");
            EXPECT_EQ(dump["screen"], "RoomScreen");
            EXPECT_EQ(dump["data"]["currentScreen"], c.stored);
            EXPECT_TRUE(shownAnywhere(dump["tree"], c.wayOn));
            EXPECT_TRUE(shownAnywhere(dump["tree"], "hint")) << "the hand points the way";
        }
    }
}

TEST(FirstRun, LeftOnTheMapTheLastStepGoesOnThroughTheMapToTheGym) {
    TempDir dir;
    dir.write("pomvela.json", R"({"currentCharacterLevel": 0, "XP": 0.9, "currentScreen": "MapScreen"})");
    const auto dump = play(dir, "first_run_map.txt");
    EXPECT_EQ(dump["screen"], "GYM");
}

TEST(FirstRun, TheTitleShowsNoIndicatorToSkipTheTutorialBy) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        TempDir dir;
        dir.write("pomvela.json", R"({"currentCharacterLevel": )" + std::to_string(level) + "}");
        const auto dump = play(dir, std::string("wait 3.5\n"));
        EXPECT_EQ(dump["screen"], "TitleScreen");
        for (const char* need : {"energy", "hunger", "poop", "happiness", "hair"}) {
            const auto* ui = node(dump, {"root", need});
            ASSERT_NE(ui, nullptr) << need;
            EXPECT_EQ((*ui)["visible"].get<bool>(), level >= 1) << need;
        }
    }
}

// A bunny for each child: the title's row of faces, "+" past the gate, each child's progress kept
// apart over restarts, and the single save of an older game carried over to the first child.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/display/Clip.hpp"
#include "engine/display/Stage.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "game/shell/ProfileRow.hpp"
#include "support/GameRun.hpp"
#include "support/Gate.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::Needs;
using game::Profiles;
namespace fs = std::filesystem;

namespace {

/// A save of the game as it was before there were profiles: both child stores, every key of the
/// main store, in the data folder itself.
const std::string kOldMain = R"({"baby_array": null, "currentCharacterLevel": 5, "XP": 0.5, "playingFirstTime": false,
 "bodyItemsArray": [[0], [0, 1, 0, 1, 0, 0, 0], [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1],
  [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
  [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], [0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0], [0, 1, 0, 0, 0, 0, 0, 0, 0, 0]],
 "headItemsArray": [[0], [0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1], [0, 1, 1, 1, 1, 1, 1, 1, 1]],
 "money": 4321.0, "diamonds": 17.0, "highscores": [0.0, 12.0, 0.0, 30.0, 0.0, 900.0, 0.0, 0.0],
 "currentMatchLevel": 12, "actualMatchLevel": 12, "boosterArray": [1, 0, 2, 0],
 "firstTimeBoosterArray": [true, false, false, false], "currentDay": 3.0, "rewardClaimed": false,
 "goalCounterMatch3": 4, "itemsPositionArray": [0, 3, 12, 12, 7, 0, 2, 1],
 "decoPositionArray": [[0], [0, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1, 1], [0, 1, 1, 1, 1]],
 "decoLockedArray": [[0], [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0]],
  [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0]],
  [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0]],
  [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0]]],
 "foodQuantityArray": [0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1], "rateChoice": true,
 "currentScreen": "RoomScreen", "gymStatus": [true, false, false, false, false], "charName": "Hoppy"})";
// Of these values expectOldSaveHeld reads back the hunger and the number of meals, which shows
// that the second store was carried over along with the main one.
const std::string kOldNeeds = R"({"energyValue": 0.8, "hungerValue": 0.7, "poopValue": 0.6, "happinessValue": 0.5,
 "hairValue": 0.4, "savedTime": 1800000000000.0, "isSleeping": false, "sleepCounter": 225, "nrOfMeals": 3,
 "cleanType": "default"})";

// Child 2's folder, for example, is the folder named 2 inside Profiles::FOLDER. The tests use it
// both to look for saves and to plant files before a game starts.
fs::path childFolder(const TempDir& dir, int id) { return dir.path() / Profiles::FOLDER / std::to_string(id); }

// The folders are made first because an ofstream does not create them. The stream is a temporary,
// so the file is flushed and closed when the statement ends, before any game can read it.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

/// The old save's values as the game holds them.
void expectOldSaveHeld() {
    // The numbers come from kOldMain and kOldNeeds and must change with them. Array slots count
    // from 0: highscores slot 5 is the 900, itemsPositionArray slot 4 the 7 and boosterArray slot
    // 2 the 2.
    EXPECT_EQ(Data::money(), 4321.0);
    EXPECT_EQ(Data::currentCharacterLevel(), 5);
    EXPECT_EQ(Data::charName(), "Hoppy");
    EXPECT_EQ(Data::currentMatchLevel(), 12);
    EXPECT_EQ(Data::highscores()[5], 900.0);
    EXPECT_EQ(Data::itemsPositionArray()[4], 7);
    EXPECT_EQ(Data::boosterArray()[2], 2);
    // Hunger alone has a margin, so 0.67 to 0.73 passes; the other values must match exactly.
    EXPECT_NEAR(Needs::hungerValue(), 0.7, 0.03);
    EXPECT_EQ(Needs::nrOfMeals(), 3);
}

// Looked up again on each call instead of being kept, since the current screen can change between
// two calls. The result is null on a screen without the row.
eng::DisplayObject* row(GameRun& g) { return g.root().currentScreen()->childByName("profile_row"); }

/// Answers the grown-ups' gate that is up.
void passGate(GameRun& g) {
    // The cast gives null when no gate is there, and the assertion tests that before visible() is
    // called. A failed ASSERT leaves only this helper, not the test that called it, so the
    // caller's later checks still run.
    auto* gate = dynamic_cast<game::GrownUpsGate*>(g.root().childByName("grownups_gate"));
    ASSERT_TRUE(gate && gate->visible());
    ASSERT_EQ(g.play(testing_support::rightAnswer(*gate)), 0) << g.lastError;
}

/// "+" (or, with one child, the grown-ups' corner's "Another child"), the gate, and the new
/// child's game up at its title.
void addChild(GameRun& g) {
    // With one child the row is hidden and its "+" cannot be tapped, so the way leads through the
    // settings. Both ways meet the same gate, but in the second the gate opens the corner, and the
    // child is added by one more tap there.
    if (row(g)->visible()) {
        ASSERT_EQ(g.play("tap add_child\n"), 0) << g.lastError;
        passGate(g);
    } else {
        ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
        passGate(g);
        ASSERT_EQ(g.play("ticks 2\ntap grownups_corner/add_child\n"), 0) << g.lastError;
    }
    g.ticks(2);
    g.toTitle();
}

// Call this on the title with the row showing, because the faces are part of it. It does not check
// that the switch took place; callers compare Profiles::current() or the child's values.
void chooseChild(GameRun& g, int id) {
    ASSERT_EQ(g.play("tap face_" + std::to_string(id) + "\nticks 2\n"), 0) << g.lastError;
    g.toTitle();
}

// A sample of one child's progress drawn from both child stores: hunger lives in Needs, the rest
// in Data. Give each child different numbers in every field, or a mix-up between children could go
// unseen.
struct Progress {
    double money;
    double hunger;
    // Held in slot 4 of itemsPositionArray, and also the frame that the face's category_4 clip has
    // to show.
    int hair;
    double fruitBest;
    int matchLevel;
};

// Changes only the live state. Getting it to disk is left to the quit that follows or to the
// choice of another child, which is what the tests examine.
void play(GameRun& g, const Progress& p) {
    g.toRoom();
    Data::money() = p.money;
    Needs::hungerValue() = p.hunger;
    Data::itemsPositionArray()[4] = p.hair;
    Data::highscores()[1] = p.fruitBest;
    // Both level fields are set together, though expectProgress reads back only the current one.
    Data::currentMatchLevel() = Data::actualMatchLevel() = p.matchLevel;
}

void expectProgress(const Progress& p) {
    EXPECT_EQ(Data::money(), p.money);
    // The margin is far smaller than the gap between the two children's hunger, 0.9 and 0.3, so it
    // cannot hide a mix-up.
    EXPECT_NEAR(Needs::hungerValue(), p.hunger, 0.03);
    EXPECT_EQ(Data::itemsPositionArray()[4], p.hair);
    EXPECT_EQ(Data::highscores()[1], p.fruitBest);
    EXPECT_EQ(Data::currentMatchLevel(), p.matchLevel);
}

}  // namespace

TEST(Profiles, WithOneChildTheTitleIsAsBeforeAndTheSaveLivesInTheFirstChildsFolder) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    ASSERT_NE(row(g), nullptr);
    EXPECT_FALSE(row(g)->visible());
    EXPECT_EQ(Profiles::all(), std::vector<int>{1});
    // The run touches the music setting, which is kept for the device, and then quits, so both
    // kinds of store can be looked for: the child's in its own folder, the device's in the data
    // folder.
    ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/music_button\nwait 0.5\nquit\n"), 0) << g.lastError;
    EXPECT_TRUE(fs::exists(firstChildFile(dir.path(), Data::STORE_NAME)));
    EXPECT_TRUE(fs::exists(firstChildFile(dir.path(), Needs::STORE_NAME)));
    // The device's stores stay in the data folder.
    EXPECT_TRUE(fs::exists(dir.path() / "BrenthawSound.json"));
    EXPECT_TRUE(fs::exists(dir.path() / (std::string(Profiles::STORE) + ".json")));
    // The main store must not appear in the data folder itself, since that is where an older
    // game's save is looked for.
    EXPECT_FALSE(fs::exists(dir.path() / "pomvela.json"));
}

TEST(Profiles, TwoChildrenKeepTheirOwnProgressOverRestarts) {
    TempDir dir;
    const Progress first{123, 0.9, 5, 40, 7}, second{55, 0.3, 9, 12, 3};
    {
        // Each run has its own block, so the game is destroyed before the next one starts on the
        // same folder. What the next run knows can then come only from the files.
        GameRun g(dir.path());
        play(g, first);
        ASSERT_EQ(g.play("quit\n"), 0);
    }
    {
        GameRun g(dir.path());
        g.toTitle();
        addChild(g);
        // The new child gets the next number, 2, and becomes the current one without a further
        // choice.
        EXPECT_EQ(Profiles::current(), 2);
        // A new bunny: the first run's defaults, none of the first child's.
        EXPECT_EQ(Data::money(), 700.0);
        EXPECT_EQ(Data::currentCharacterLevel(), 0);
        EXPECT_EQ(Data::highscores()[1], 0.0);
        play(g, second);
        ASSERT_EQ(g.play("quit\n"), 0);
    }
    {
        GameRun g(dir.path());  // the last child chosen plays on
        g.toTitle();
        EXPECT_EQ(Profiles::current(), 2);
        expectProgress(second);
        ASSERT_TRUE(row(g)->visible());
        // The mark shows who is playing: child 2 here, since that child was current at the last
        // quit.
        EXPECT_TRUE(row(g)->childByName("face_2")->childByName("mark")->visible());
        EXPECT_FALSE(row(g)->childByName("face_1")->childByName("mark")->visible());
        chooseChild(g, 1);
        EXPECT_EQ(Profiles::current(), 1);
        expectProgress(first);
        // Each face wears its own child's hair, the current one's as it is now.
        for (auto [id, hair] : {std::pair{1, first.hair}, std::pair{2, second.hair}}) {
            // Child 1 is playing, so face_1 follows the live value, frame 5. Child 2 is not, so
            // frame 9 on face_2 has to come from that child's own save.
            auto* holder = row(g)->childByName("face_" + std::to_string(id))->findPath("bunny/head_over/category_4");
            ASSERT_NE(holder, nullptr);
            EXPECT_EQ(dynamic_cast<eng::Clip*>(holder)->currentFrame(), hair) << "face " << id;
        }
        // Quitting with child 1 current is what the next run relies on when it expects child 1
        // without a choice.
        ASSERT_EQ(g.play("tap goto_RoomScreen\nwait 1.5\nquit\n"), 0) << g.lastError;
    }
    GameRun g(dir.path());
    g.toTitle();
    EXPECT_EQ(Profiles::current(), 1);
    expectProgress(first);
    // What a child did before the other was chosen is kept by the choice itself.
    Data::money() = 124;
    // There is no quit between the change to 124 and this choice, so the choice itself must save
    // child 1 before loading child 2.
    chooseChild(g, 2);
    expectProgress(second);
    chooseChild(g, 1);
    // Only the money is compared, because expectProgress(first) would still ask for the earlier
    // 123.
    EXPECT_EQ(Data::money(), 124.0);
}

TEST(Profiles, PlusIsBehindTheGateAndAddsAtMostFourChildren) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    addChild(g);
    ASSERT_TRUE(row(g)->visible());
    // A wrong answer or the close button adds nobody.
    for (const char* miss : {"wrong", "close"}) {
        // The "+" is tapped directly because addChild would go on to answer the gate correctly.
        ASSERT_EQ(g.play("tap add_child\n"), 0) << g.lastError;
        auto* gate = dynamic_cast<game::GrownUpsGate*>(g.root().childByName("grownups_gate"));
        ASSERT_TRUE(gate->visible());
        // The wrong answer is worked out from the gate that is up, so the taps are built anew in
        // each round.
        const std::string taps =
            std::string(miss) == "close" ? "tap grownups_gate/close\n" : testing_support::wrongAnswer(*gate);
        ASSERT_EQ(g.play(taps + "ticks 2\n"), 0) << g.lastError;
        EXPECT_EQ(Profiles::all().size(), 2u) << miss;
        EXPECT_EQ(Profiles::current(), 2) << miss;
    }
    // Two children are there already, so these two calls reach the limit of four.
    addChild(g);
    addChild(g);
    EXPECT_EQ(Profiles::all(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Profiles::current(), 4);
    EXPECT_FALSE(row(g)->childByName("add_child")->visible());
    // The limit holds in Profiles too, not just in the hidden button: a direct call for a fifth
    // child returns an empty optional.
    EXPECT_FALSE(Profiles::add(g.rt->stores()).has_value());
    // Nor does the grown-ups' corner offer a fifth.
    ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
    passGate(g);
    ASSERT_EQ(g.play("ticks 2\n"), 0) << g.lastError;
    auto* corner = g.root().overlay("grownups_corner");
    ASSERT_TRUE(corner && corner->visible());
    EXPECT_FALSE(corner->childByName("add_child")->visible());
    EXPECT_FALSE(corner->childByName("add_child_word")->visible());
    ASSERT_EQ(g.play("tap grownups_corner/close\nticks 2\n"), 0) << g.lastError;
    // Four faces side by side on the stage, each a finger's size, none over another.
    double lastRight = 0;
    // lastRight starts at 0, so the first face must not begin left of the stage. Each later face
    // must begin at or beyond the right edge of the one before, and none may pass 800.
    for (int id = 1; id <= 4; ++id) {
        auto* face = row(g)->childByName("face_" + std::to_string(id));
        ASSERT_TRUE(face->visible());
        // Bounds are taken in the stage's coordinates, so any scaling of the row or the face
        // counts towards the 120 asked for.
        const eng::Rect b = face->childByName("face")->bounds(&g.rt->stage());
        EXPECT_GE(b.w, 120);
        EXPECT_GE(b.x, lastRight) << "face " << id;
        EXPECT_LE(b.right(), 800);
        lastRight = b.right();
    }
    // No quit has happened in this test, so the folders must already exist from the adding and
    // switching alone.
    for (int id = 1; id <= 4; ++id) EXPECT_TRUE(fs::is_directory(childFolder(dir, id)));
}

TEST(Profiles, AChoiceWhoseSaveCannotLandKeepsTheChildPlaying) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toTitle();
        // This first run creates child 2 and saves normally, so the blocked write is met only by
        // the second run.
        addChild(g);
        ASSERT_EQ(g.play("quit\n"), 0);
    }
    GameRun g(dir.path());
    g.toTitle();
    ASSERT_EQ(Profiles::current(), 2);
    Data::money() = 77;
    // A folder where the save's temporary file must go: every write of the main store fails.
    fs::create_directories(childFolder(dir, 2) / ("pomvela.json.tmp-" + std::to_string(::getpid())));
    // The game runs in the test's own process, so getpid() gives the number its temporary file
    // ends in, and the folder of that name blocks the write. The save comes before the switch:
    // when it fails, child 2 stays current with the 77 still in memory, and unsaved() names the
    // store.
    ASSERT_EQ(g.play("tap face_1\nticks 2\n"), 0) << g.lastError;
    g.toTitle();
    EXPECT_EQ(Profiles::current(), 2);
    EXPECT_EQ(Data::money(), 77.0);
    EXPECT_NE(g.rt->stores().unsaved().find("pomvela"), std::string::npos);
}

TEST(Profiles, TheSaveOfAnOlderGameBecomesTheFirstChildsWithNothingLost) {
    TempDir dir;
    dir.write("pomvela.json", kOldMain);
    dir.write("Quillomar.json", kOldNeeds);
    // The sound store belongs to the device, so it has to stay where it is while the other two
    // move.
    dir.write("BrenthawSound.json", R"({"musicVolume": 0.0})");
    {
        GameRun g(dir.path());
        g.toTitle();
        expectOldSaveHeld();
        EXPECT_EQ(Profiles::all(), std::vector<int>{1});
        EXPECT_FALSE(row(g)->visible());
        EXPECT_FALSE(fs::exists(dir.path() / "pomvela.json"));
        EXPECT_FALSE(fs::exists(dir.path() / "Quillomar.json"));
        EXPECT_TRUE(fs::exists(dir.path() / "BrenthawSound.json"));
        // Both texts are parsed first, so spacing and key order do not count, but each key and
        // value must match. The check comes before the quit, which may write the store again.
        EXPECT_EQ(nlohmann::json::parse(readFile(firstChildFile(dir.path(), "pomvela"))),
                  nlohmann::json::parse(kOldMain));
        ASSERT_EQ(g.play("quit\n"), 0);
    }
    // An older game played on the device since: its save is not this game's to remove, nor to read.
    const std::string older = R"({"money": 5.0})";
    // Here the file in the old place differs from what child 1 holds, so it stays untouched and
    // the money remains 4321, not 5. In the kill cases below the leftover old file equals the
    // child's copy, and there it must be removed.
    dir.write("pomvela.json", older);
    GameRun g(dir.path());
    g.toTitle();
    expectOldSaveHeld();
    EXPECT_EQ(readFile(dir.path() / "pomvela.json"), older);
}

// Every state a kill can leave the carrying over in (each file is copied whole by a rename, the
// list written after the copies, the old files removed last): the next start holds the whole save.
TEST(Profiles, AStartKilledWhileCarryingTheSaveOverLosesNothing) {
    // Gets the number of a process that has already ended. The child leaves by _exit, so it runs
    // no exit handlers and flushes none of the buffers copied from the test, and waitpid then
    // reaps it.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // A temporary file ends in its writer's process number. With a finished process's number, this
    // one counts as a leftover that the next start has to clear away.
    const std::string torn = "pomvela.json.tmp-" + std::to_string(gone);
    struct Case {
        const char* killed;
        // The flags tell which files the kill left on disk: the old stores, their copies in child
        // 1's folder, a half-written temporary and the list.
        bool oldMain, oldNeeds, copiedMain, copiedNeeds, tornTemp, listed;
    };
    // The rows follow the order of the steps. An old store is missing only in the last row, where
    // both copies and the list are already in place, so each row still has the whole save
    // somewhere.
    for (const Case& c : {
             Case{"while the main store's copy was written", true, true, false, false, true, false},
             Case{"after the main store's copy", true, true, true, false, false, false},
             Case{"after the main store's copy, a torn temporary of a second try beside it", true, true, true, false,
                  true, false},
             Case{"after both copies", true, true, true, true, false, false},
             Case{"after the list named the first child", true, true, true, true, false, true},
             Case{"after the old main store was removed", false, true, true, true, false, true},
         }) {
        SCOPED_TRACE(c.killed);
        TempDir dir;
        if (c.oldMain) dir.write("pomvela.json", kOldMain);
        if (c.oldNeeds) dir.write("Quillomar.json", kOldNeeds);
        if (c.copiedMain) writeFile(childFolder(dir, 1) / "pomvela.json", kOldMain);
        if (c.copiedNeeds) writeFile(childFolder(dir, 1) / "Quillomar.json", kOldNeeds);
        // The first 200 characters break off inside the arrays, so this is not valid JSON and
        // cannot pass for a save.
        if (c.tornTemp) writeFile(childFolder(dir, 1) / torn, kOldMain.substr(0, 200));
        if (c.listed) dir.write("BurrowProfiles.json", R"({"profiles": [1], "current": 1})");
        {
            GameRun g(dir.path());
            g.toTitle();
            expectOldSaveHeld();
            ASSERT_EQ(g.play("quit\n"), 0);
        }
        EXPECT_FALSE(fs::exists(dir.path() / "pomvela.json"));
        EXPECT_FALSE(fs::exists(dir.path() / "Quillomar.json"));
        EXPECT_FALSE(fs::exists(childFolder(dir, 1) / torn));
        // The old files are gone by now, so this second start can find the values only in the
        // child's folder.
        GameRun g(dir.path());
        g.toTitle();
        expectOldSaveHeld();
        EXPECT_EQ(Profiles::all(), std::vector<int>{1});
    }
}

TEST(Profiles, AListThatCannotBeReadHidesNoChild) {
    TempDir dir;
    writeFile(childFolder(dir, 1) / "pomvela.json", R"({"money": 11.0})");
    writeFile(childFolder(dir, 3) / "pomvela.json", R"({"money": 33.0})");
    // The text breaks off in the middle of a key, so neither the children nor the current one can
    // be read from it. The numbers must come from the folders, which are 1 and 3, and the gap at 2
    // must not be filled.
    dir.write("BurrowProfiles.json", R"({"profiles": [1, 3], "curr)");
    GameRun g(dir.path());
    g.toTitle();
    EXPECT_EQ(Profiles::all(), (std::vector<int>{1, 3}));
    // With the current child unknown, the first one plays: 11 is child 1's money.
    EXPECT_EQ(Data::money(), 11.0);
    EXPECT_TRUE(row(g)->visible());
    chooseChild(g, 3);
    EXPECT_EQ(Data::money(), 33.0);
}

// The grown-ups' corner through the real game: the harder gate and its wait, the daily limit and
// its bedtime screen, links switched off, reset, and a saved copy of the game brought back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/display/Clip.hpp"
#include "engine/display/TextField.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/minigames/AlbaNeagraEngine.hpp"
#include "game/minigames/SadOne.hpp"
#include "game/minigames/SoundEngine.hpp"
#include "game/shell/ChildSave.hpp"
#include "game/shell/Corner.hpp"
#include "game/state/Data.hpp"
#include "support/Gate.hpp"
#include "support/GameRun.hpp"
#include "support/HttpServer.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::GrownUpsOptions;

namespace {

constexpr std::int64_t DAY_MS = 24LL * 60 * 60 * 1000;
// A fixed clock for the tests that count days, so that their outcome does not depend on when they
// are run. Moments such as the next day are written as offsets from it.
constexpr std::int64_t START_MS = 1'800'000'000'000;

// These three helpers look the overlay up again on each call, so they follow the game they are
// given. The overlay has to exist with the expected type, because the result is dereferenced
// straight away.
game::GrownUpsGate& gateOf(GameRun& g) { return *dynamic_cast<game::GrownUpsGate*>(g.root().overlay("grownups_gate")); }
game::Bedtime& bedtimeOf(GameRun& g) { return *dynamic_cast<game::Bedtime*>(g.root().overlay("bedtime")); }
eng::DisplayObject& cornerOf(GameRun& g) { return *g.root().overlay("grownups_corner"); }

/// From wherever the gear shows: the settings, the gate answered, the corner open.
void openCorner(GameRun& g) {
    // A failed ASSERT leaves just this helper and the calling test goes on, so later checks may
    // fail as a consequence: the first failure is the one to read.
    ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
    ASSERT_TRUE(gateOf(g).visible());
    // The answer is worked out only now, when the gate is open, because it is read from the
    // question being shown.
    ASSERT_EQ(g.play(rightAnswer(gateOf(g)) + "ticks 2\n"), 0) << g.lastError;
    ASSERT_TRUE(cornerOf(g).visible());
}

void tapInCorner(GameRun& g, const std::string& control) {
    // The two ticks give the game time to act on the tap before the caller looks at the result.
    ASSERT_EQ(g.play("tap grownups_corner/" + control + "\nticks 2\n"), 0) << g.lastError;
}

/// The corner's options as a store file, written before the game starts.
void writeOptions(const std::filesystem::path& dir, const std::string& json) {
    std::filesystem::create_directories(dir);
    // The name comes from the game's own constant, so the game finds the file as if it had saved
    // it. The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a GameRun opens the folder.
    std::ofstream(dir / (std::string(GrownUpsOptions::STORE) + ".json")) << json;
}

std::string fileText(const std::filesystem::path& f) {
    // A file that cannot be opened gives an empty string, so a search in it finds nothing.
    std::ifstream in(f);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the game until `ms` of the day have been played (tick by tick).
void playUntil(GameRun& g, double ms) {
    while (bedtimeOf(g).playedMs() < ms && !bedtimeOf(g).showing()) g.ticks(1);
}

/// The documents folder pointed at a test's own folder for the life of the object.
class Documents {
public:
    explicit Documents(const std::filesystem::path& dir) {
        // The old value is copied, because the pointer from getenv may no longer be good after
        // setenv.
        if (const char* old = std::getenv("XDG_DOCUMENTS_DIR")) old_ = old;
        ::setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
    }
    ~Documents() {
        // A variable that was not set is removed again and not left empty, which is why the old
        // value is an optional.
        if (old_) ::setenv("XDG_DOCUMENTS_DIR", old_->c_str(), 1);
        else ::unsetenv("XDG_DOCUMENTS_DIR");
    }

private:
    std::optional<std::string> old_;
};

}  // namespace

// --- the gate ------------------------------------------------------------------------------

TEST(HarderGate, TheAnswerHasTwoDigitsAndOneTapIsNeverEnough) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    // Several rounds, since the question may differ from one opening to the next and the rule has
    // to hold for each.
    for (int round = 0; round < 5; ++round) {
        ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
        auto& gate = gateOf(g);
        // Answers run from 10 to 18, so the first digit is 1 in each round: for 14, 14 / 10 types
        // 1 and 14 % 10 types 4. This is why the text checked below can be the fixed `1 _`.
        EXPECT_GE(gate.answer(), 10);
        EXPECT_LE(gate.answer(), 18);
        // The first digit alone passes nothing: the gate waits for the second.
        ASSERT_EQ(g.play(typeOnGate(gate.answer() / 10) + "ticks 2\n"), 0);
        EXPECT_TRUE(gate.visible());
        EXPECT_FALSE(cornerOf(g).visible());
        EXPECT_EQ(textOf(&gate, "typed"), "1 _");
        ASSERT_EQ(g.play(typeOnGate(gate.answer() % 10) + "ticks 2\n"), 0);
        EXPECT_TRUE(cornerOf(g).visible());
        // Closing the corner leads back to where the settings button can be tapped, which the next
        // round starts with.
        ASSERT_EQ(g.play("tap grownups_corner/close\nticks 2\n"), 0) << g.lastError;
    }
}

TEST(HarderGate, ThreeWrongAnswersShutItForThirtySecondsOfPlay) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    // A wrong answer closes the gate, so each new try has to come in through the settings again.
    auto ask = [&] {
        ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
    };
    for (int wrong = 0; wrong < 3; ++wrong) {
        ask();
        // Checked before each miss: the first two must not shut the gate yet.
        ASSERT_FALSE(gateOf(g).waiting()) << wrong;
        ASSERT_EQ(g.play(wrongAnswer(gateOf(g)) + "ticks 2\n"), 0);
        EXPECT_FALSE(gateOf(g).visible());
        EXPECT_FALSE(cornerOf(g).visible());
    }
    // Shut: it says so, shows no digits, and even the right answer cannot be typed.
    ask();
    auto& gate = gateOf(g);
    EXPECT_TRUE(gate.waiting());
    EXPECT_EQ(textOf(&gate, "question"), game::GrownUpsGate::waitText());
    EXPECT_FALSE(gate.find("number_1")->visible());
    // The thirty seconds began with the third miss, and ask() has already waited one, so about 28
    // are gone here and the gate must still be shut.
    g.play("wait 27\n");
    EXPECT_TRUE(gate.waiting());
    // Called directly, past the buttons: asking anew must neither bring the digits back nor end
    // the wait.
    gate.ask([] {});  // a digit under a hidden button is no way round it
    EXPECT_FALSE(gate.find("number_5")->visible());
    // After the wait the question comes back by itself, and the right answer passes.
    ASSERT_EQ(g.play("tap grownups_gate/close\nwait 1.1\n"), 0) << g.lastError;
    // ask() waits another second on its way in. Since the third miss that makes 1 + 27 + 1.1 + 1 =
    // 30.1 seconds and a few ticks, just past the end of the wait.
    ask();
    EXPECT_FALSE(gateOf(g).waiting());
    EXPECT_TRUE(gateOf(g).find("number_1")->visible());
    ASSERT_EQ(g.play(rightAnswer(gateOf(g)) + "ticks 2\n"), 0);
    EXPECT_TRUE(cornerOf(g).visible());
}

TEST(HarderGate, AWaitRunsOutWhileTheGateStaysOpen) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    for (int wrong = 0; wrong < 3; ++wrong) {
        ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
        ASSERT_EQ(g.play(wrongAnswer(gateOf(g)) + "ticks 2\n"), 0);
    }
    // The gate is opened a fourth time and then left alone, unlike in the test above, where it is
    // closed and opened again. It has to put the new question up by itself.
    ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
    ASSERT_TRUE(gateOf(g).waiting());
    g.play("wait 30.1\n");
    EXPECT_FALSE(gateOf(g).waiting());
    // The wait text must be gone as well as the flag, or a grown-up would see no question to
    // answer.
    EXPECT_NE(textOf(&gateOf(g), "question"), game::GrownUpsGate::waitText());
    ASSERT_EQ(g.play(rightAnswer(gateOf(g)) + "ticks 2\n"), 0);
    EXPECT_TRUE(cornerOf(g).visible());
}

// --- the settings panel ----------------------------------------------------------------------

TEST(SettingsPanel, HoldsNoControlAChildShouldNotReachAndAWordUnderEachPicture) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    auto* settings = g.root().overlay("settings");
    // Each name is looked for twice, because a control has to move to the corner and not just
    // vanish from the settings.
    for (const char* gone : {"exit", "notifButton", "vibrateButton", "creditsButton", "rate", "facebookButton"}) {
        EXPECT_EQ(settings->find(gone), nullptr) << gone;
        EXPECT_NE(cornerOf(g).find(gone), nullptr) << gone;
    }
    for (const char* word : {"music_word", "sound_word", "quality_1_word", "quality_2_word", "quality_3_word",
                             "language_word", "grownups_word"})
        EXPECT_NE(textOf(settings, word), "<none>") << word;
}

// --- the daily limit -------------------------------------------------------------------------

TEST(PlayTimeLimit, EndsPlayAtTheRightMinuteAndHoldsAcrossARestartAndAClockSetBack) {
    TempDir dir;
    {
        GameRun g(dir.path(), true, START_MS);
        g.toRoom();
        openCorner(g);
        tapInCorner(g, "limit_15");
        EXPECT_EQ(GrownUpsOptions::limitMinutes(), 15);
        // The chosen limit button shows its second frame.
        EXPECT_EQ(cornerOf(g).findAs<eng::Clip>("limit_15")->currentFrame(), 2);
        tapInCorner(g, "close");
        // The yawn and the friendly panel two minutes before the end, not before.
        playUntil(g, 13 * 60'000.0 - 1000);
        EXPECT_FALSE(overlayShown(g, "rest_panel"));
        playUntil(g, 13 * 60'000.0 + 100);
        EXPECT_TRUE(overlayShown(g, "rest_panel"));
        // Taken before the panel is tapped away, so that later sounds cannot push the yawn out of
        // the list.
        const std::vector<std::string> sounds = g.rt->sound().recent();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Yawn"), sounds.end());
        ASSERT_EQ(g.play("tap rest_panel/ok\nticks 2\n"), 0) << g.lastError;
        // Time in the background does not count.
        const double before = bedtimeOf(g).playedMs();
        g.play("suspend\nwait 100\nresume\n");
        EXPECT_NEAR(bedtimeOf(g).playedMs(), before, 1);
        // Up to 899,000 ms, a second short of the limit, and then 1.1 seconds more. That runs 100
        // ms past the end, so a count within 20 ms of 900,000 also shows that counting stops when
        // the bedtime screen comes.
        playUntil(g, 15 * 60'000.0 - 1000);
        EXPECT_FALSE(bedtimeOf(g).showing());
        g.play("wait 1.1\n");
        ASSERT_TRUE(bedtimeOf(g).showing());
        EXPECT_NEAR(bedtimeOf(g).playedMs(), 15 * 60'000.0, 20);
        // Play is over: the game below takes no touch, and the day's count is on the disk.
        ASSERT_EQ(g.play("tap goto_MapScreen\nwait 1\n"), 0) << g.lastError;
        // The tap is carried out without an error, so the label is what shows that it did not get
        // through to the room.
        EXPECT_EQ(g.label(), "RoomScreen");
        // The search text is just the start of the number, so 900000 and 900016 both match: the
        // exact count depends on the tick in which the limit was reached.
        EXPECT_NE(fileText(dir.path() / "GrownUpsCorner.json").find("\"playedMs\": 9000"), std::string::npos)
            << fileText(dir.path() / "GrownUpsCorner.json");
    }
    // A minute later, one day back and three days back. A clock that goes backwards must not pass
    // for a new day, or changing the device's date would give fresh play time.
    for (std::int64_t clock : {START_MS + 60'000, START_MS - DAY_MS, START_MS - 3 * DAY_MS}) {
        GameRun g(dir.path(), true, clock);
        g.toTitle();
        EXPECT_TRUE(bedtimeOf(g).showing()) << "started at " << clock;
        // A minute of waiting on the bedtime screen must not lift it either.
        g.play("wait 60\n");
        EXPECT_TRUE(bedtimeOf(g).showing()) << "started at " << clock;
    }
    // The next day is a new day.
    GameRun g(dir.path(), true, START_MS + DAY_MS);
    g.toTitle();
    EXPECT_FALSE(bedtimeOf(g).showing());
    // Not zero, because getting to the title already counts as play, but nothing of the day before
    // may be left in it.
    EXPECT_LT(bedtimeOf(g).playedMs(), 10'000);
}

TEST(PlayTimeLimit, OnlyAGrownUpPastTheGateLetsPlayGoOnForTheRestOfTheDay) {
    TempDir dir;
    // The limit is in the store from the start, so this test has no need to go through the corner
    // to set it.
    writeOptions(dir.path(), R"({"limitMinutes": 15, "playDay": 0, "playedMs": 0})");
    {
        GameRun g(dir.path(), true, START_MS);
        g.toRoom();
        playUntil(g, 15 * 60'000.0);
        ASSERT_TRUE(bedtimeOf(g).showing());
        // The room under it stands still: the bunny does not go on moving all night.
        g.ticks(2);
        // The screen has to know that it is covered and stand still; the same question is asked
        // again below, once play goes on.
        EXPECT_TRUE(g.root().currentScreen()->stillFor(game::MainScreen::Still::Covered));
        ASSERT_EQ(g.play("tap bedtime/grownups\nticks 2\n"), 0) << g.lastError;
        ASSERT_TRUE(gateOf(g).visible());
        ASSERT_EQ(g.play(wrongAnswer(gateOf(g)) + "ticks 2\n"), 0);
        EXPECT_TRUE(bedtimeOf(g).showing());
        // The wrong answer closed the gate but not the bedtime screen, so the gate is asked for
        // again and puts a question of its own.
        ASSERT_EQ(g.play("tap bedtime/grownups\nticks 2\n"), 0) << g.lastError;
        ASSERT_EQ(g.play(rightAnswer(gateOf(g)) + "ticks 2\n"), 0) << g.lastError;
        EXPECT_FALSE(bedtimeOf(g).showing());
        EXPECT_FALSE(g.root().currentScreen()->stillFor(game::MainScreen::Still::Covered));
        // Two minutes over the limit: the permission must last, and not just dismiss the screen
        // until the next tick.
        g.play("wait 120\n");
        EXPECT_FALSE(bedtimeOf(g).showing());
    }
    // A new game on the same folder an hour later: the permission has to come from the disk, as
    // nothing in memory links the two runs.
    GameRun g(dir.path(), true, START_MS + 3'600'000);
    g.toTitle();
    EXPECT_FALSE(bedtimeOf(g).showing());
}

TEST(PlayTimeLimit, ALimitChosenBelowWhatWasPlayedTodayEndsPlayAtOnce) {
    TempDir dir;
    // Twenty minutes played today without a limit.
    writeOptions(dir.path(),
                 R"({"playDay": )" + std::to_string(game::Bedtime::dayOf(START_MS)) + R"(, "playedMs": 1200000})");
    GameRun g(dir.path(), true, START_MS);
    g.toRoom();
    EXPECT_FALSE(bedtimeOf(g).showing());
    openCorner(g);
    // Thirty minutes are more than the twenty played, so play goes on. Fifteen are fewer, so the
    // bedtime screen comes with the choice itself.
    tapInCorner(g, "limit_30");
    EXPECT_FALSE(bedtimeOf(g).showing());
    tapInCorner(g, "limit_15");
    EXPECT_TRUE(bedtimeOf(g).showing());
    // A grown-up is right there: past the gate the corner is as it was.
    ASSERT_EQ(g.play("tap bedtime/grownups\nticks 2\n"), 0) << g.lastError;
    ASSERT_EQ(g.play(rightAnswer(gateOf(g)) + "ticks 2\n"), 0) << g.lastError;
    EXPECT_FALSE(bedtimeOf(g).showing());
    EXPECT_TRUE(cornerOf(g).visible());
}

TEST(PlayTimeLimit, ReachedInAGameItEndsTheGamePayingItsCoinsAndCoversTheRoom) {
    TempDir dir;
    // Ten seconds of the day's quarter of an hour are left.
    writeOptions(dir.path(),
                 R"({"limitMinutes": 15, "playDay": )" + std::to_string(game::Bedtime::dayOf(START_MS)) +
                     R"(, "playedMs": 890000})");
    GameRun g(dir.path(), true, START_MS);
    startGame(g, "goto_SadOne_6");
    ASSERT_EQ(g.play("tap close_2\nwait 0.4\n"), 0) << g.lastError;
    ASSERT_EQ(g.label(), "SadOne");
    // Noted before the limit strikes, so that coins added while the game is being ended would show
    // as a difference.
    const double money = Data::money();
    while (!bedtimeOf(g).showing()) g.ticks(1);
    EXPECT_EQ(Data::money(), money) << "no coins were earned";
    // The mini game needs a moment to give way to the room. The usual end panel must not come up,
    // since the bedtime screen has its place.
    g.play("wait 2\n");
    EXPECT_EQ(g.label(), "RoomScreen");
    EXPECT_TRUE(bedtimeOf(g).showing());
    EXPECT_FALSE(overlayShown(g, "end_panel"));
}

// --- links off -------------------------------------------------------------------------------

TEST(LinksOff, NothingIsAskedOfTheNetworkAndTheWaysOutHide) {
    HttpServer server;
    server.route("/list.xml",
                 {200, "<games><game><image>a.png</image><link>https://example.invalid/</link></game></games>"});
    server.route("/privacy.html", {200, "<p>privacy</p>"});
    // Both pages point at the test's own server, where each request is counted. The other
    // addresses are never meant to be reached.
    const nlohmann::json settings{{"promo_list", server.url("/list.xml")},
                                  {"privacy_page", server.url("/privacy.html")},
                                  {"store_page", "market://details?id=burrow"},
                                  {"social_page", "https://example.invalid/burrow"}};
    // Links on (the default): the list is asked for at start.
    {
        // This run proves that the game does ask for the list and that the server counts it.
        // Without it, the unchanged count further down would mean nothing.
        TempDir dir;
        GameRun g(dir.path(), true, START_MS, settings);
        g.toTitle();
        ASSERT_TRUE(server.waitForRequests(1));
    }
    // The count so far is the mark to compare with, as the server is shared by both runs.
    const int before = server.requests();
    TempDir dir;
    writeOptions(dir.path(), R"({"links": false})");
    GameRun g(dir.path(), true, START_MS, settings);
    g.toTitle();
    // The privacy page from its address, the more-games panel, the rating prompt, an outside link.
    ASSERT_EQ(g.play("tap learn_more\nwait 0.5\ntap privacy_panel/dispose\nticks 2\n"), 0) << g.lastError;
    // Either way will do: the button may be missing altogether or be there and hidden.
    EXPECT_FALSE(g.root().find("moreGamesButton") && g.root().find("moreGamesButton")->visible());
    EXPECT_FALSE(game::OutsideLinks::open("https://example.invalid/"));
    g.toRoom();
    openCorner(g);
    EXPECT_FALSE(cornerOf(g).find("rate")->visible());
    EXPECT_FALSE(cornerOf(g).find("facebookButton")->visible());
    // The second frame shows the links as switched off, as written in the store.
    EXPECT_EQ(cornerOf(g).findAs<eng::Clip>("links")->currentFrame(), 2);
    // Two more seconds for a late request to arrive before the count is compared.
    g.play("wait 2\n");
    EXPECT_EQ(server.requests(), before);
    EXPECT_TRUE(g.rt->openedLinks().empty());
    EXPECT_FALSE(gateOf(g).visible());
    // Switched on again from the corner: the list is fetched then, and the ways out are back.
    tapInCorner(g, "links");
    EXPECT_TRUE(GrownUpsOptions::links());
    EXPECT_TRUE(cornerOf(g).find("rate")->visible());
    // One request more than before, without a restart: the switch itself has to set off the fetch.
    ASSERT_TRUE(server.waitForRequests(before + 1));
}

// --- reset, a saved copy --------------------------------------------------------------------

TEST(ResetGame, AskedTwiceItStartsTheChildsGameAgainAndKeepsTheDevicesChoices) {
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    Data::money() = 4321;
    // Saved on purpose, so that the amount is on the disk as well and the reset has to clear it
    // from there.
    Data::saveData();
    openCorner(g);
    tapInCorner(g, "gentle");
    tapInCorner(g, "reset");
    auto* confirm = cornerOf(g).find("confirm");
    ASSERT_TRUE(confirm->visible());
    // The first answer is no: the question goes away and the money stays, which shows that the
    // reset button alone does nothing.
    ASSERT_EQ(g.play("tap grownups_corner/confirm/no\nticks 2\n"), 0) << g.lastError;
    EXPECT_FALSE(confirm->visible());
    EXPECT_EQ(Data::money(), 4321);
    tapInCorner(g, "reset");
    ASSERT_EQ(g.play("tap grownups_corner/confirm/yes\nticks 2\n"), 0) << g.lastError;
    g.toTitle();
    EXPECT_EQ(g.label(), "TitleScreen");
    // Compared with the old amount and not with a starting one, so the test does not break when a
    // new game's money changes.
    EXPECT_NE(Data::money(), 4321);
    EXPECT_EQ(Data::currentCharacterLevel(), 0);  // a first start: the tutorial again
    EXPECT_TRUE(GrownUpsOptions::gentle()) << "the device's choices are not the child's";
    // The file has to be free of the old amount too, or the next start would bring it back.
    EXPECT_EQ(fileText(testing_support::firstChildFile(dir.path(), "pomvela")).find("4321"), std::string::npos);
}

TEST(SavedCopy, SavedAndBroughtBackTheGameIsAsItWas) {
    TempDir dir, docs;
    // Set before the game starts and kept until the end of the test, so that saving and restoring
    // both use this folder and not the user's own documents.
    Documents here(docs.path());
    GameRun g(dir.path());
    g.toRoom();
    // saveData is not called after these two changes, so the copy has to take in what is in memory
    // and not just an older save.
    Data::money() = 1234;
    Data::diamonds() = 77;
    openCorner(g);
    tapInCorner(g, "backup");
    const auto file = docs.path() / game::ChildSave::FILE_NAME;
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NE(textOf(&cornerOf(g), "message").find("saved"), std::string::npos) << textOf(&cornerOf(g), "message");
    tapInCorner(g, "close");
    // Changed and saved, so that neither memory nor disk still holds 1234 and the amount can come
    // from the copy alone.
    Data::money() = 5;
    Data::saveData();
    openCorner(g);
    tapInCorner(g, "restore");
    ASSERT_EQ(g.play("tap grownups_corner/confirm/yes\nticks 2\n"), 0) << g.lastError;
    g.toTitle();
    EXPECT_EQ(Data::money(), 1234);
    EXPECT_EQ(Data::diamonds(), 77);
    // Bringing the copy back has to write the store as well, not just change the running game.
    EXPECT_NE(fileText(testing_support::firstChildFile(dir.path(), "pomvela")).find("1234"), std::string::npos);
}

TEST(SavedCopy, ABadOrForeignFileIsRefusedAndNothingIsReplaced) {
    TempDir dir, docs;
    Documents here(docs.path());
    const auto file = docs.path() / game::ChildSave::FILE_NAME;
    // A well-formed copy, used here just to be cut in half. Its 999 differs from the 321 below, so
    // a partly accepted file would show.
    const std::string good =
        R"({"kind": "burrow-backup", "version": 1, "stores": {"pomvela": {"money": 999}, "Quillomar": {}}})";
    // Each row fails for a reason of its own, from text that is not JSON at all to a sound file
    // with one value of the wrong kind. `../x` is a store name that would lead out of the data
    // folder.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "PK\x03\x04 a zip"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"another program's", R"({"kind": "spreadsheet", "version": 1, "stores": {}})"},
        {"another version", R"({"kind": "burrow-backup", "version": 7, "stores": {"pomvela": {}}})"},
        {"a store of no game", R"({"kind": "burrow-backup", "version": 1, "stores": {"pomvela": {}, "../x": {}}})"},
        {"a store that is no store", R"({"kind": "burrow-backup", "version": 1, "stores": {"pomvela": [1]}})"},
        {"a value no store holds",
         R"({"kind": "burrow-backup", "version": 1, "stores": {"pomvela": {"money": {"a": 1}}}})"},
        {"no main store", R"({"kind": "burrow-backup", "version": 1, "stores": {"Quillomar": {}}})"},
    };
    GameRun g(dir.path());
    g.toRoom();
    Data::money() = 321;
    Data::saveData();
    g.ticks(1);
    // The whole text is kept as the yardstick, so that even a rewrite with the same money but
    // another field changed is noticed.
    const std::string onDisk = fileText(testing_support::firstChildFile(dir.path(), "pomvela"));
    openCorner(g);
    for (const auto& [what, text] : cases) {
        // The same file is overwritten for each case, and the temporary stream closes it before
        // the restore is tapped.
        std::ofstream(file, std::ios::trunc) << text;
        tapInCorner(g, "restore");
        ASSERT_EQ(g.play("tap grownups_corner/confirm/yes\nticks 2\n"), 0) << g.lastError;
        EXPECT_NE(textOf(&cornerOf(g), "message").find("Nothing was changed"), std::string::npos) << what;
        // Both the disk and the memory are checked, because a refusal that comes halfway might
        // already have changed one of them.
        EXPECT_EQ(fileText(testing_support::firstChildFile(dir.path(), "pomvela")), onDisk) << what;
        EXPECT_EQ(Data::money(), 321) << what;
        EXPECT_TRUE(cornerOf(g).visible()) << what;
    }
    // A folder in the file's place, and no file at all.
    std::filesystem::remove(file);
    tapInCorner(g, "restore");
    ASSERT_EQ(g.play("tap grownups_corner/confirm/yes\nticks 2\n"), 0) << g.lastError;
    EXPECT_NE(textOf(&cornerOf(g), "message").find("no saved copy"), std::string::npos);
    std::filesystem::create_directory(file);
    // Called directly, without the corner. A refusal comes back as text, so not empty means
    // refused.
    EXPECT_FALSE(game::ChildSave::restore(file).empty());
    EXPECT_EQ(fileText(testing_support::firstChildFile(dir.path(), "pomvela")), onDisk);
}

// --- gentle mode ------------------------------------------------------------------------------

namespace {

// One arcade game as the test below plays it: `toTurn` brings it to a point where a mistake
// counts, `miss` makes exactly one, and `settle` is waited before the result is read. Both
// functions run once per try, so they have to work in the middle of a game too.
struct GentleCase {
    const char* name;
    const char* tile;
    std::function<void(GameRun&)> toTurn;  ///< until a miss can be made
    std::function<void(GameRun&)> miss;
    double settle;  ///< seconds a miss takes to show its outcome
};

// To be used only while a mini game is the current screen, since the cast result is dereferenced
// at once.
game::MiniGamesMain& arcade(GameRun& g) { return *dynamic_cast<game::MiniGamesMain*>(g.root().currentScreen()); }

void untilGuess(GameRun& g) {
    auto& cups = dynamic_cast<game::AlbaNeagraEngine&>(arcade(g));
    // At most 3,600 ticks, so that a game which never gets there fails the checks that follow and
    // does not hang the test. A game that has ended stops the wait as well.
    for (int t = 0; t < 60 * 60 && cups.shuffling() && !cups.ended(); ++t) g.ticks(1);
}

void untilTurn(GameRun& g) {
    auto& drums = dynamic_cast<game::SoundEngine&>(arcade(g));
    for (int t = 0; t < 60 * 60 && !drums.canPlay() && !drums.ended(); ++t) g.ticks(1);
}

// The cups row taps the same cup for each miss, so it relies on the key not being under that one
// in any of its tries.
const GentleCase kGentleCases[] = {
    {"cups", "goto_CoinGuess_2", untilGuess, [](GameRun& g) { g.play("tap root/CoinGuess/holder_mc/zone_1\n"); }, 2.1},
    {"drums", "goto_SoundGame_4", untilTurn,
     [](GameRun& g) {
         // The first note of the lesson decides the key: if it is 1, `c` is pressed, otherwise
         // `z`, so that the note played is the wrong one in either case.
         const int expected = dynamic_cast<game::SoundEngine&>(arcade(g)).currentLesson().front();
         g.play(std::string("key ") + (expected == 1 ? "c" : "z") + "\n");
     },
     1.1},
    {"bugs", "goto_SadOne_6",
     [](GameRun& g) {
         // The tutorial is closed only if it is there and showing, because this runs again before
         // the second and third miss, when it is gone.
         if (auto* t = arcade(g).find("tutorial"); t && t->visible()) g.play("tap close_2\nwait 0.4\n");
     },
     [](GameRun& g) {
         // Taps the first bug that is visible and not on its second frame, then returns: going on
         // would make more than one miss.
         for (eng::Clip* b : dynamic_cast<game::SadOne&>(arcade(g)).bugs())
             if (b->visible() && b->currentFrame() != 2) {
                 tapAt(g, centreOf(*b));
                 return;
             }
     },
     0.1},
};

}  // namespace

TEST(GentleMode, TheCupDrumAndBugGamesGiveThreeTriesAndOneWithoutIt) {
    for (const GentleCase& c : kGentleCases)
        for (bool gentle : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (gentle ? " gentle" : " as the rules say"));
            TempDir dir;
            // An empty object means that no choice is stored, so the second kind of run also shows
            // that gentle mode is off by default.
            writeOptions(dir.path(), gentle ? R"({"gentle": true})" : "{}");
            GameRun g(dir.path());
            startGame(g, c.tile);
            const int tries = gentle ? 3 : 1;
            EXPECT_EQ(arcade(g).triesLeft(), tries);
            for (int miss = 1; miss <= tries; ++miss) {
                c.toTurn(g);
                // Fatal, because a game that ended too early leaves nothing for the next miss to
                // act on.
                ASSERT_FALSE(arcade(g).ended()) << "before miss " << miss;
                c.miss(g);
                g.play("wait " + std::to_string(c.settle) + "\n");
                // With three tries the count goes 3, 2, 1 over the first two misses. The last miss
                // is left out here, as the ending takes longer and is checked after the loop.
                if (miss < tries) {
                    EXPECT_FALSE(arcade(g).ended()) << "after miss " << miss;
                    EXPECT_EQ(arcade(g).triesLeft(), tries - miss);
                }
            }
            g.play("wait 2.1\n");
            EXPECT_TRUE(arcade(g).ended());
            EXPECT_TRUE(overlayShown(g, "end_panel"));
        }
}

TEST(GentleMode, TheShellGameGivesTheSameLevelAgainAfterAMiss) {
    TempDir dir;
    writeOptions(dir.path(), R"({"gentle": true})");
    GameRun g(dir.path());
    startGame(g, "goto_CoinGuess_2");
    auto& cups = dynamic_cast<game::AlbaNeagraEngine&>(arcade(g));
    untilGuess(g);
    g.play("tap root/CoinGuess/holder_mc/zone_1\nwait 2.1\n");
    EXPECT_EQ(cups.currentLevel(), 1);
    // The key's cup comes down and the level's three swaps are played again.
    for (int t = 0; t < 120 && cups.swapsLeft() != 2; ++t) g.ticks(1);
    EXPECT_EQ(cups.swapsLeft(), 2);
    untilGuess(g);
    // This time the right cup: the level goes up, but the try lost before is not given back, so
    // two of three remain.
    g.play("tap root/CoinGuess/holder_mc/zone_2\nwait 2.1\n");
    EXPECT_EQ(cups.currentLevel(), 2);
    EXPECT_EQ(cups.triesLeft(), 2);
}

// --- fingertips -------------------------------------------------------------------------------

namespace {

/// Every control shown under `panel` (what answers a tap), with its size on the stage.
void eachControl(eng::DisplayObject& panel, const std::function<void(eng::DisplayObject&)>& fn) {
    for (eng::DisplayObject* c : panel.children()) {
        if (!c->visible()) continue;
        // A control that answers taps is measured whole and not searched further, so its pictures
        // and words are not taken for controls. Anything hidden is passed over with all it
        // contains.
        if (c->listenerCount(eng::EventType::Tap) > 0) fn(*c);
        else eachControl(*c, fn);
    }
}

}  // namespace

TEST(GrownUpsPanels, EveryControlOfTheCornerTheGateAndTheBedtimeScreenIsAFingertipWide) {
    TempDir dir;
    // 900,000 ms are the whole fifteen minutes, so the bedtime screen is up as soon as the title
    // is reached.
    writeOptions(dir.path(), R"({"limitMinutes": 15, "playDay": 99991231, "playedMs": 900000})");
    GameRun g(dir.path(), true, START_MS, {{"social_page", "https://example.invalid/burrow"}});
    g.toTitle();
    ASSERT_TRUE(bedtimeOf(g).showing());
    int seen = 0;
    auto measure = [&](eng::DisplayObject& c) {
        const eng::Rect b = c.bounds(nullptr);
        // The smaller side counts, as a long thin button is just as hard to hit.
        EXPECT_GE(std::min(b.w, b.h), 120) << c.name() << " is " << b.w << " x " << b.h;
        ++seen;
    };
    eachControl(bedtimeOf(g), measure);
    // The panels are measured in the order in which they open, since the right answer takes both
    // the gate and the bedtime screen away.
    ASSERT_EQ(g.play("tap bedtime/grownups\nticks 2\n"), 0) << g.lastError;
    eachControl(gateOf(g), measure);
    ASSERT_EQ(g.play(rightAnswer(gateOf(g)) + "ticks 2\n"), 0) << g.lastError;
    ASSERT_FALSE(bedtimeOf(g).showing());
    openCorner(g);
    eachControl(cornerOf(g), measure);
    // The question has to be opened first: the walk through the corner skipped it while it was
    // hidden.
    tapInCorner(g, "reset");
    eachControl(*cornerOf(g).find("confirm"), measure);
    // Guards against a walk that finds nothing, which would otherwise pass without measuring a
    // single control.
    EXPECT_GT(seen, 30);
}

TEST(CornerVolumes, MusicAndEffectsGoLoudSoftOffAndRoundAgainStoredAtOnce) {
    struct Case {
        const char* control;
        const char* key;
        // A pointer to the accessor and not to the value, so the volume is read afresh from the
        // running game at each check.
        double& (*volume)();
    };
    for (const Case& c : {Case{"music_level", "musicVolume", &game::Sounds::musicVolume},
                          Case{"sound_level", "effectsVolume", &game::Sounds::effectsVolume}}) {
        SCOPED_TRACE(c.control);
        TempDir dir;
        {
            GameRun g(dir.path());
            g.toTitle();
            openCorner(g);
            auto* button = cornerOf(g).findAs<eng::Clip>(c.control);
            EXPECT_EQ(button->currentFrame(), 1);
            // Volume and frame after each tap, starting from loud on frame 1: soft, off, loud and
            // soft again. The fourth tap is there to leave 0.5 behind for the restart below.
            const std::pair<double, int> steps[] = {{0.5, 2}, {0, 3}, {1, 1}, {0.5, 2}};
            for (const auto& [volume, frame] : steps) {
                tapInCorner(g, c.control);
                EXPECT_EQ(c.volume(), volume);
                EXPECT_EQ(button->currentFrame(), frame);
                // Read from the store after each tap, so a change that waited until the game
                // closes would fail. The -1 is no volume in the list and so cannot match by
                // chance.
                EXPECT_EQ(g.rt->stores().get("BrenthawSound").get(c.key)->asNumber(-1), volume);
            }
        }
        // Soft is kept, and the settings panel's toggle shows it as on.
        GameRun g(dir.path());
        g.toTitle();
        EXPECT_EQ(c.volume(), 0.5);
        ASSERT_EQ(g.play("tap settings_button\nwait 1\n"), 0) << g.lastError;
        const char* toggle = std::string_view(c.control) == "music_level" ? "music_button" : "sound_button";
        // The toggle has just on and off to show, and half volume must count as on, which is its
        // first frame.
        EXPECT_EQ(g.root().overlay("settings")->findAs<eng::Clip>(toggle)->currentFrame(), 1);
    }
}

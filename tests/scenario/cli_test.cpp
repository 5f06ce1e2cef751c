/*
 * Starts the game through runBurrow with different command lines and judges each run by its exit
 * code, its output and the files left behind. Code 2 stands for a refused start, 1 for a script
 * line that makes no sense, 3 for changes that could not be saved, and 0 for a run that ended
 * well. Played runs follow a small script file written to a temporary folder, and a `dump` line in
 * it hands the game's state back as JSON. Where a run needs a time limit, a size limit or another
 * user, a shell prefix goes in as the second argument.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/store/FolderLock.hpp"
#include "support/GameRun.hpp"
#include "support/Run.hpp"
#include "support/Unprivileged.hpp"

using namespace testing_support;

// One refused command line and a piece of text its output has to contain. Two tests share it, and
// the match is by substring, so the wording around the piece may change freely.
struct BadArgs {
    const char* args;
    const char* mentions;
};

TEST(CommandLine, BadValuesAreRefusedWithCodeTwo) {
    // Each row is meant to break one rule. `--data-dir --headless` shows that an option's name is
    // not taken as the value of the option before it, and `12x` that a number with a tail is
    // refused whole. The settings row names a script too, so that the rule in the row above it,
    // about a missing `--script`, cannot be the one that answers.
    const BadArgs cases[] = {
        {"--quality 4", "--quality takes 1, 2 or 3"},
        {"--quality", "--quality needs a value"},
        {"--ads maybe", "--ads takes ready or none"},
        {"--seed -3", "--seed needs a whole number"},
        {"--seed 12x", "--seed needs a whole number"},
        {"--data-dir --headless", "--data-dir needs a value"},
        {"--frobnicate", "unknown option \"--frobnicate\""},
        {"--headless", "--headless needs --script"},
        {"--settings /nonexistent/settings.json --headless --script x", "cannot read the settings file"},
    };
    for (const auto& c : cases) {
        RunResult r = runBurrow(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        // The arguments and the whole output go into the failure text, since the loop runs on
        // after a failed row and the row could not be told otherwise.
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    RunResult r = runBurrow("--help");
    EXPECT_EQ(r.code, 0);
    // The list is kept by hand: a new option has to be added here before the test notices that the
    // help leaves it out.
    for (const char* opt :
         {"--data-dir", "--headless", "--script", "--quality", "--ads", "--settings", "--seed", "--help"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, BadScriptLineStopsWithCodeOne) {
    TempDir dir;
    // The first line is good and the second is not, so `s.txt:2` shows that lines are counted from
    // 1 and that the bad one is named. The command line itself is fine, which is why the code is 1
    // and not 2.
    auto script = dir.write("s.txt", "wait 1\nwiggle\n");
    RunResult r = runBurrow("--headless --data-dir '" + dir.path().string() + "' --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("s.txt:2"), std::string::npos) << r.output;
}

TEST(CommandLine, SettingsFileMustBeAJsonObject) {
    TempDir dir;
    // An array is valid JSON, so the parser has nothing to complain of and the refusal has to come
    // from the check on the top-level type.
    auto settings = dir.write("settings.json", "[1, 2]");
    auto script = dir.write("s.txt", "wait 1\n");
    RunResult r = runBurrow("--headless --settings '" + settings.string() + "' --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("is not a JSON object"), std::string::npos) << r.output;
}

TEST(GameScenario, ScriptPlaysToTheRoomAndLeavesThroughTheExitQuestion) {
    TempDir dir;
    const auto dump = dir.path() / "dump.json";
    const auto shot = dir.path() / "shot.png";
    // The dump and the screenshot come before the back key, because the answer `yes` ends the
    // game. Both paths are absolute or not just as the temporary folder's path is, as they are
    // built from it.
    auto script = dir.write("s.txt",
                            "wait 3.5\ntap goto_RoomScreen\nwait 2\nclock +5000\ndump " + dump.string() +
                                "\nscreenshot " + shot.string() + "\nkey back\ntap yes\nwait 100\n");
    RunResult r =
        runBurrow("--headless --seed 7 --data-dir '" + dir.path().string() + "' --script '" + script.string() + "'");
    // A fatal check: the lines below open files that the run should have written, and would fail
    // less clearly without them.
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(
        std::filesystem::exists(testing_support::firstChildFile(dir.path(), "pomvela")));  // "yes" saved before leaving
    EXPECT_TRUE(std::filesystem::exists(testing_support::firstChildFile(dir.path(), "Quillomar")));

    auto j = nlohmann::json::parse(readFile(dump));
    EXPECT_EQ(j["screen"], "RoomScreen");
    // The data folder held no save, so these are a new game's figures. The energy of 0.25 appears
    // again in the odd-save test, where the saved value cannot be used.
    EXPECT_EQ(j["data"]["money"], 700.0);
    EXPECT_TRUE(j["data"]["global_baby"].is_null());
    EXPECT_EQ(j["needs"]["energyValue"], 0.25);
    ASSERT_TRUE(j["sounds"].is_array());
    EXPECT_NE(std::find(j["sounds"].begin(), j["sounds"].end(), "Tap"), j["sounds"].end());
    ASSERT_TRUE(j["tree"].is_object());
    EXPECT_EQ(j["tree"]["name"], "stage");
    // Searches depth first and returns the first node with the name, or null. It is a
    // std::function because a lambda cannot call itself by name. The pointer leads into `j`, which
    // therefore has to stay alive and unchanged while the result is in use.
    std::function<const nlohmann::json*(const nlohmann::json&, const std::string&)> findNode =
        [&](const nlohmann::json& n, const std::string& name) -> const nlohmann::json* {
        // Reading a missing key of a const JSON object is undefined in this library, so the search
        // counts on each node having both `name` and `children`, leaves included.
        if (n["name"] == name) return &n;
        for (auto& c : n["children"])
            if (auto* f = findNode(c, name)) return f;
        return nullptr;
    };
    const nlohmann::json* container = findNode(j["tree"], "baby_container");
    ASSERT_NE(container, nullptr);
    // These keys are what a reader of the dump can count on; renaming one in the game has to fail
    // here.
    for (const char* key : {"name", "visible", "frame", "x", "y", "alpha", "children"})
        EXPECT_TRUE(container->contains(key)) << key;
    EXPECT_TRUE((*container)["frame"].is_number_integer());
    // The map control's stage bounds: a driver outside the game taps their centre, as `tap` does.
    const nlohmann::json* map = findNode(j["tree"], "goto_MapScreen");
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->contains("bounds")) << map->dump();
    // The four numbers are x, y, width and height, as the sums below show: x + width must stay
    // within 800 and y + height within 1280, so the whole control lies on the stage.
    const auto& b = (*map)["bounds"];
    ASSERT_EQ(b.size(), 4U);
    EXPECT_GT(b[2].get<double>(), 20);
    EXPECT_GT(b[3].get<double>(), 20);
    EXPECT_GE(b[0].get<double>(), 0);
    EXPECT_LE(b[0].get<double>() + b[2].get<double>(), 800);
    EXPECT_GE(b[1].get<double>(), 0);
    EXPECT_LE(b[1].get<double>() + b[3].get<double>(), 1280);

    // The picture is the stage, and it is not blank.
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    // Cairo hands back a surface object even when the file is missing or broken, never null, so
    // the status is what tells whether the picture was read.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 800);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1280);
    // Cairo asks for a flush before the pixels are read directly, so that pending drawing is in
    // memory.
    cairo_surface_flush(png);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png));
    // The stride is in bytes and the pointer steps by four-byte pixels, hence the division. Using
    // the width instead would go wrong if rows were padded.
    const int stride = cairo_image_surface_get_stride(png) / 4;
    std::set<std::uint32_t> colours;
    // Every seventh pixel both ways is enough: 183 rows of 115 samples, about 21,000 in all, where
    // a blank picture would give a single colour.
    for (int y = 0; y < 1280; y += 7)
        for (int x = 0; x < 800; x += 7) colours.insert(data[y * stride + x]);
    EXPECT_GT(colours.size(), 20u);
    cairo_surface_destroy(png);
}

// A player's saves with one odd value each: the game starts with everything else they hold, and
// the first save keeps the old files aside as they were.
TEST(GameScenario, AnOddValueInASaveCostsOnlyItsOwnField) {
    TempDir dir;
    // 1e400 is written as a number but is too large for a double, and the food list has a null in
    // it. `rateChoice` is 0 where the game shows a boolean, and the level is 2.0 where it shows a
    // whole number.
    const std::string main = R"({"money": 1234.0, "extra": {}, "diamonds": 1e400, "currentCharacterLevel": 2.0,
        "rateChoice": 0, "foodQuantityArray": [0, 3, null, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]})";
    // An object stands where a number belongs, and 9 comes out of the game as 1.0, as checked
    // below.
    const std::string needs = R"({"hungerValue": 0.5, "energyValue": {"full": true}, "poopValue": 9})";
    dir.write("pomvela.json", main);
    dir.write("Quillomar.json", needs);
    const auto dump = dir.path() / "dump.json";
    auto script = dir.write("s.txt", "wait 3.5\ntap goto_RoomScreen\nwait 2\ndump " + dump.string() + "\nquit\n");
    RunResult r =
        runBurrow("--headless --seed 7 --data-dir '" + dir.path().string() + "' --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;

    auto j = nlohmann::json::parse(readFile(dump));
    EXPECT_EQ(j["data"]["money"], 1234.0);
    // The unusable 1e400 gives way to 50, while the money next to it keeps its saved 1234.
    EXPECT_EQ(j["data"]["diamonds"], 50.0);
    EXPECT_EQ(j["data"]["currentCharacterLevel"], 2);
    EXPECT_EQ(j["data"]["rateChoice"], false);
    EXPECT_EQ(j["data"]["foodQuantityArray"][1], 3);
    EXPECT_EQ(j["needs"]["hungerValue"], 0.5);
    EXPECT_EQ(j["needs"]["energyValue"], 0.25);
    EXPECT_EQ(j["needs"]["poopValue"], 1.0);

    // Collected by content, not by name, because what follows `.corrupt-` is not fixed here.
    // Comparing with the exact texts written above shows that the copies are byte for byte the old
    // files, odd values included.
    std::set<std::string> aside;
    // The copies are looked for in the folder where the game keeps its main store, wherever under
    // the data folder that is.
    const auto kept = testing_support::firstChildFile(dir.path(), "pomvela").parent_path();
    for (const auto& e : std::filesystem::directory_iterator(kept))
        if (e.path().filename().string().find(".json.corrupt-") != std::string::npos) aside.insert(readFile(e.path()));
    EXPECT_EQ(aside, (std::set<std::string>{main, needs}));
    // The live file has to parse again after the save, which also shows that the value that was
    // too large is gone from it.
    EXPECT_EQ(nlohmann::json::parse(readFile(testing_support::firstChildFile(dir.path(), "pomvela")))["money"], 1234.0);
}

TEST(CommandLine, InputFilesThatCannotBeReadStopTheStartWithCodeTwo) {
    TempDir dir;
    const std::string d = "'" + dir.path().string() + "'";
    const auto good = dir.write("s.txt", "wait 1\n");
    const auto folder = dir.path() / "folder";
    std::filesystem::create_directories(folder);
    const std::string sg = " --script '" + good.string() + "'";
    // /dev/zero opens without trouble and never comes to an end, so it has to be refused by its
    // kind and not by reading it. The quoted empty pair reaches the game as an empty argument,
    // which gets another message than a missing value does.
    const BadArgs cases[] = {
        {"--script /dev/zero", "cannot read the script /dev/zero is not a regular file"},
        {"--settings /dev/zero", "cannot read the settings file /dev/zero is not a regular file"},
        {"--script ''", "--script needs a file name"},
        {"--settings ''", "--settings needs a file name"},
    };
    for (const auto& c : cases) {
        // The settings rows are given a good script as well, so the settings file is the one thing
        // wrong. The script rows leave it out, or there would be two `--script` options.
        RunResult r = runBurrow("--headless --data-dir " + d + " " + c.args +
                                (std::string_view(c.args).starts_with("--script") ? "" : sg));
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
    struct Named {
        std::filesystem::path script;
        const char* why;
    };
    // Here the path is known only at run time, so these two cases cannot sit in the table of fixed
    // strings above.
    for (const Named& n :
         {Named{folder, "is a folder, not a file"}, Named{dir.path() / "absent.txt", "No such file"}}) {
        RunResult r = runBurrow("--headless --data-dir " + d + " --script '" + n.script.string() + "'");
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find("cannot read the script " + n.script.string()), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(n.why), std::string::npos) << r.output;
    }
}

// Nothing that is not a regular file can hold the start: a pipe named as the script or the
// settings is refused at once, and whatever stands at the write check's old fixed name in the
// data folder (a pipe, a folder, a link) is left alone. (Under `timeout`: before, these hung.)
TEST(CommandLine, FilesThatAreNotRegularNeverHoldTheStart) {
    TempDir dir;
    const auto pipe = dir.path() / "pipe";
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto script = dir.write("s.txt", "wait 3.5\ntap goto_RoomScreen\nwait 1\nquit\n");
    // `timeout` ends a stuck run with a code of its own, 124, so a hang shows up as a failed code
    // check and does not stop the test program.
    const std::string limit = "timeout 60 ";
    for (const char* option : {"--script", "--settings"}) {
        SCOPED_TRACE(option);
        const std::string rest = std::string_view(option) == "--script" ? "" : " --script '" + script.string() + "'";
        RunResult r = runBurrow("--headless --data-dir '" + (dir.path() / "d").string() + "' " + option + " '" +
                                    pipe.string() + "'" + rest,
                                limit);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(pipe.string() + " is not a regular file"), std::string::npos) << r.output;
    }
    // `make` puts the odd thing at the path it is given. The ASSERT in the pipe's lambda leaves
    // just that lambda, not the test.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"link", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/nonexistent/x", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto data = dir.path() / (std::string("data-") + c.what);
        std::filesystem::create_directories(data);
        const auto odd = data / ".write-check";
        c.make(odd);
        RunResult r =
            runBurrow("--headless --data-dir '" + data.string() + "' --script '" + script.string() + "'", limit);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(std::filesystem::exists(testing_support::firstChildFile(data, "pomvela")));
        // symlink_status looks at the link itself. A plain exists() would follow it to its missing
        // target and report false although the link is still there.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(odd))) << "left as it was";
        // The final dash matters: the odd thing made above is called `.write-check` and stays,
        // while a leftover probe would have more after the dash.
        for (const auto& e : std::filesystem::directory_iterator(data))
            EXPECT_FALSE(e.path().filename().string().starts_with(".write-check-")) << "a probe left: " << e.path();
    }
}

namespace {

/// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const std::filesystem::path& dir) {
    // A map keyed by name makes two snapshots comparable, since a folder is listed in no promised
    // order. The listing does not go into subfolders.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out[e.path().filename().string()] = readFile(e.path());
    return out;
}

}  // namespace

// A second copy on the same saved game says so and leaves at once, touching nothing; once the
// first copy is gone (closed or killed outright) the next one starts.
TEST(CommandLine, ASecondCopyOnTheSameSaveRefusesToStartAndTouchesNothing) {
    TempDir dir;
    const auto data = dir.path() / "data";
    const auto script = dir.write("s.txt", "wait 3.5\ntap goto_RoomScreen\nwait 2\nquit\n");
    const std::string args = "--headless --data-dir '" + data.string() + "' --script '" + script.string() + "'";
    ASSERT_EQ(runBurrow(args).code, 0);  // a saved game
    // Takes a snapshot, tries to start a second copy and compares. It is used for both kinds of
    // first copy, and whoever calls it must already have the lock held.
    auto refused = [&] {
        const auto before = contents(data);
        RunResult r = runBurrow(args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find("Burrow is already open"), std::string::npos) << r.output;
        EXPECT_EQ(contents(data), before);
    };
    {
        // The lock is held until the closing brace. The run just after the block relies on that,
        // as it expects to start.
        const eng::FolderLock first(data);  // the first copy, running
        ASSERT_EQ(first.state(), eng::FolderLock::State::held);
        refused();
    }
    EXPECT_EQ(runBurrow(args).code, 0) << "the first copy closed";

    // A first copy killed outright: the system lets go of its lock.
    int ready[2];
    // The pipe carries one byte from the child once it has tried to take the lock. Without it the
    // second copy might start before the lock was held.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const eng::FolderLock lock(data);
        // A failed lock is reported as `n`, so the parent gets an answer to check and does not
        // wait in vain.
        const char held = lock.state() == eng::FolderLock::State::held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        // The child must not fall out of this block and run the rest of the test a second time. It
        // sleeps until it is killed, so the lock's destructor does not run.
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(held, 'y');
    refused();
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // waitpid has returned by now, so the killed process is really gone before this run tries for
    // the lock.
    EXPECT_EQ(runBurrow(args).code, 0) << "the killed copy locks nobody out";
}

// Saves that stop landing mid-game (a file-size limit stands in for a full disk): the game says
// at quit that the last changes were not saved and exits 3; the last save that landed is kept.
TEST(CommandLine, SavesThatCannotLandAreToldAtQuitWithCodeThree) {
    TempDir dir;
    const auto data = dir.path() / "data";
    std::filesystem::create_directories(data);
    const std::string kept = "{\"money\": 500.0}\n";
    const auto main = dir.write("data/pomvela.json", kept);
    const auto script = dir.write("s.txt", "wait 3.5\ntap goto_RoomScreen\nwait 2\nquit\n");
    // The prefix ends in a semicolon, so `ulimit` changes the shell itself, and the game started
    // from that shell inherits the limit.
    RunResult r = runBurrow("--headless --data-dir '" + data.string() + "' --script '" + script.string() + "'",
                            "ulimit -f 1; ");  // 1 KiB: the main store no longer fits, the others do
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find("the last changes were not saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("pomvela"), std::string::npos) << r.output;
    // Compared with the text as it was first written, so neither half a new save nor an empty file
    // may stand in its place.
    EXPECT_EQ(readFile(testing_support::firstChildFile(data, "pomvela")), kept);
    // The same command without the limit: the failure must leave nothing behind that spoils the
    // next run.
    EXPECT_EQ(runBurrow("--headless --data-dir '" + data.string() + "' --script '" + script.string() + "'").code, 0)
        << "with room again, nothing is left to tell";
}

TEST(CommandLine, DataFolderThatCannotHoldSavesStopsTheStartWithCodeTwo) {
    TempDir dir;
    const auto script = dir.write("s.txt", "wait 3.5\ntap goto_RoomScreen\nwait 2\nquit\n");
    const auto plain = dir.write("plain", "a file");
    struct Case {
        std::string folder;
        const char* says;
    };
    // A plain file and a device exist but are not folders. In the third case a file stands where a
    // parent folder would have to be, so the folder cannot be created at all.
    for (const Case& c : {Case{plain.string(), "is not a folder"}, Case{"/dev/null", "is not a folder"},
                          Case{(plain / "sub").string(), "cannot create the data folder"}}) {
        RunResult r = runBurrow("--headless --data-dir '" + c.folder + "' --script '" + script.string() + "'");
        EXPECT_EQ(r.code, 2) << c.folder << "\n" << r.output;
        EXPECT_NE(r.output.find(c.folder), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    EXPECT_EQ(readFile(plain), "a file");
}

TEST(CommandLine, SavesTheUserCannotReachStopTheStartAndStayAsTheyAre) {
    TempDir dir;
    // The order matters: `locked` is created after this and is not handed over itself, while
    // `mine` gets a call of its own below.
    handToUnprivileged(dir.path());
    const auto script = dir.write("s.txt", "wait 3.5\ntap goto_RoomScreen\nwait 2\nquit\n");
    const auto locked = dir.path() / "locked";  // a folder the player cannot write
    std::filesystem::create_directories(locked);
    const auto mine = dir.path() / "mine";  // the player's folder, with a save the player cannot read
    std::filesystem::create_directories(mine);
    handToUnprivileged(mine);
    const std::string save = "{\"money\": 1234}\n";
    const auto store = dir.write("mine/pomvela.json", save);
    // With no permission bits set, even the file's owner cannot open it. Root would pass over the
    // bits, which is why the runs below go through the unprivileged prefix.
    std::filesystem::permissions(store, std::filesystem::perms::none);
    struct Case {
        std::filesystem::path folder;
        std::string says;
    };
    for (const Case& c : {Case{locked, "cannot write in the data folder " + locked.string() + ": Permission denied"},
                          Case{mine, "cannot read the saved game " + store.string() + ": Permission denied"}}) {
        RunResult r = runBurrow("--headless --data-dir '" + c.folder.string() + "' --script '" + script.string() + "'",
                                unprivilegedPrefix());
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // Reading is allowed again just so that the test can compare the contents.
    std::filesystem::permissions(store, std::filesystem::perms::owner_read);
    EXPECT_EQ(readFile(store), save);
    // One entry means the save alone: no copy put aside, no new store and no probe file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mine), {}), 1);
    EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST(CommandLine, WindowWithoutADisplayIsRefusedWithCodeTwo) {
    TempDir dir;
    // Without `--headless` the game needs a window, and with these variables unset it has no
    // display to open one on. The dummy audio driver keeps sound out of the matter, and the
    // timeout ends the run if a window opens after all.
    RunResult r = runBurrow("--data-dir '" + dir.path().string() + "'",
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 20 ");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("no usable video device"), std::string::npos) << r.output;
}

/*
 * Checks the text scripts that drive a game, first the parser alone and then whole runs on a
 * headless host. Parsed commands go to a ScriptRunner, which finds controls by name on the stage,
 * plays pointer, key and clock commands into the Runtime and lets ticks pass. The fixture shares
 * one runtime, host and runner, with a visible and a hidden control both named ok, and counts the
 * taps on the visible one. A run gives 0 when it reaches its end or the game quits, and 1 when a
 * control is missing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backend/HeadlessHost.hpp"
#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/script/Script.hpp"
#include "support/Box.hpp"

using namespace eng;
using testing_support::box;

// One refused line and a piece of the message it must cause; the rest of the wording is left free.
struct BadLine {
    const char* text;
    const char* mentions;
};

TEST(ScriptParse, BadLinesAreNamedWithTheirLineNumber) {
    const BadLine cases[] = {
        {"jump 3", "unknown command \"jump\""},
        {"wait", "wait takes"},
        {"wait -1", "wait takes"},
        {"wait soon", "wait takes"},
        {"ticks 2.5", "ticks takes"},
        {"tap", "tap takes"},
        {"tap a b", "tap takes"},
        {"press 10", "press takes"},
        {"move +5 10", "not a mix"},
        {"release now", "release takes nothing"},
        {"clock 500", "clock takes +MS or -MS"},
        {"screenshot", "screenshot takes"},
        {"dump a b", "dump takes"},
        {"quit please", "quit takes nothing"},
        // Numbers past what game time and the clock can hold.
        {"ticks 1e20", "ticks takes"},
        {"ticks 18921600001", "ticks takes"},
        {"wait 1e300", "wait takes"},
        {"wait 315360000.5", "wait takes"},
        {"clock +1e300", "clock takes"},
        {"clock +9223372036854775807", "clock takes"},
        {"clock -315360000001", "clock takes"},
        {"move +1e300 +0", "move takes"},
        {"press 0 -1e7", "press takes"},
    };
    for (const auto& c : cases) {
        std::string text = std::string("# a comment\nwait 1\n\n") + c.text + "\n";
        try {
            parseScript(text, "s.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("s.txt:4"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.mentions), std::string::npos) << msg;
        }
    }
}

TEST(ScriptParse, NumbersAtTheEdgesOfTheirRangeAreTaken) {
    // The limits are one span in three units: 315360000 seconds is 18921600000 ticks at 60 a
    // second and 315360000000 milliseconds. One tick or one millisecond more is refused in the
    // test above.
    const auto cmds =
        parseScript("wait 315360000\nticks 18921600000\nwait 0\nclock +315360000000\nclock -315360000000\n"
                    "move +1000000 -1000000\npress -1000000 1000000\n",
                    "s");
    EXPECT_EQ(cmds.size(), 7u);
}

TEST(ScriptParse, GoodLinesWithCommentsAndSigns) {
    auto cmds =
        parseScript("wait 1.5 # settle\nticks 3\nmove +10 -4\nmove 1 2\npress ok\nclock -600000\n  \nkey back\r\n",
                    "s");
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_EQ(cmds[0].verb, "wait");
    EXPECT_EQ(cmds[0].args, (std::vector<std::string>{"1.5"}));
    EXPECT_EQ(cmds[6].line, 8);
    EXPECT_EQ(cmds[6].args[0], "back");
}

namespace {
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        screen = rt.stage().addChild(std::make_unique<DisplayObject>("screen"));
        ok = screen->addChild(box("ok", 100, 100, 50, 50));
        ok->on(
            EventType::Tap, [this](Event&) { ++taps; }, Unowned{});
        // The twin is hidden through its parent, not by itself, so a lookup has to take the
        // ancestors' visibility into account.
        auto* hiddenPanel = screen->addChild(std::make_unique<DisplayObject>("panel"));
        hiddenPanel->addChild(box("ok", 600, 600, 50, 50));
        hiddenPanel->setVisible(false);
    }
    // Hands back the runner's code and, if asked, all it printed. A ScriptError from the parser is
    // not caught here, so a malformed script fails the test.
    int run(const std::string& text, std::string* err = nullptr) {
        std::ostringstream out;
        int code = runner.run(parseScript(text, "t"), out);
        if (err) *err = out.str();
        return code;
    }
    // The order matters: host refers to rt and runner to host, so they are built in this sequence
    // and destroyed in reverse.
    Runtime rt;
    HeadlessHost host{rt};
    ScriptRunner runner{host, "t"};
    DisplayObject* screen = nullptr;
    DisplayObject* ok = nullptr;
    int taps = 0;
};
}  // namespace

TEST_F(ScriptRun, TapsTheVisibleControlAndLetsTimePass) {
    EXPECT_EQ(findControl(rt.stage(), "ok"), ok);  // the hidden one does not count
    EXPECT_EQ(findControl(rt.stage(), "screen/ok"), ok);
    EXPECT_EQ(run("tap ok\nwait 0.5\nticks 3\ntap screen/ok\n"), 0);
    EXPECT_EQ(taps, 2);
    // Half a second is 30 ticks and the ticks command adds 3; the two taps take no game time.
    EXPECT_EQ(rt.tickCount(), 33u);
}

TEST_F(ScriptRun, APathMayNameJustItsEndMatchedAnywhere) {
    // screen/dialog/buttons/no, under a second shown holder; a hidden twin ends the same path.
    auto* dialog = screen->addChild(std::make_unique<DisplayObject>("dialog"));
    auto* no = dialog->addChild(std::make_unique<DisplayObject>("buttons"))->addChild(box("no", 300, 300, 40, 40));
    int noTaps = 0;
    no->on(
        EventType::Tap, [&](Event&) { ++noTaps; }, eng::Unowned{});
    auto* twin = rt.stage().addChild(std::make_unique<DisplayObject>("other"));
    twin->addChild(std::make_unique<DisplayObject>("buttons"))->addChild(box("no", 700, 700, 10, 10));
    twin->setVisible(false);
    struct Case {
        const char* path;
        DisplayObject* expected;
    };
    const Case cases[] = {
        {"buttons/no", no},                // the end of the path
        {"dialog/buttons/no", no},         // a longer end
        {"screen/dialog/buttons/no", no},  // the whole path from the stage still works
        {"panel/ok", nullptr},             // matched, but hidden
        {"dialog/no", nullptr},            // parts must follow one another
        {"buttons/", nullptr},             // no name at the end
        {"nothing/no", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(findControl(rt.stage(), c.path), c.expected) << c.path;
    EXPECT_EQ(run("tap buttons/no\n"), 0);
    EXPECT_EQ(noTaps, 1);
}

TEST_F(ScriptRun, MissingControlStopsTheRunNamingTheLine) {
    std::string err;
    EXPECT_EQ(run("wait 1\ntap nothing_here\ntap ok\n", &err), 1);
    EXPECT_NE(err.find("t:2"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing_here"), std::string::npos) << err;
    EXPECT_EQ(taps, 0);
}

TEST_F(ScriptRun, QuitByTheGameEndsTheRunThere) {
    // The first tap reaches both listeners: the fixture's counts it and this one asks to quit. The
    // second tap and the wait are then dropped.
    ok->on(
        EventType::Tap, [this](Event&) { rt.requestQuit(); }, Unowned{});
    EXPECT_EQ(run("tap ok\ntap ok\nwait 5\n"), 0);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(rt.tickCount(), 0u);
}

TEST_F(ScriptRun, PointerMovesRelativeAndByName) {
    std::vector<Vec2> moves;
    rt.stage().on(
        EventType::Move, [&](Event& e) { moves.push_back(e.stagePos); }, Unowned{});
    EXPECT_EQ(run("press 10 20\nmove +5 -5\nmove ok\nrelease\n"), 0);
    ASSERT_EQ(moves.size(), 3u);  // press moves the pointer there first
    // 10 + 5 and 20 - 5 give 15 and 15. Naming a control aims at its middle, 100 + 50 / 2 = 125 on
    // both axes.
    EXPECT_EQ(moves[1], (Vec2{15, 15}));
    EXPECT_EQ(moves[2], (Vec2{125, 125}));
}

TEST_F(ScriptRun, ClockSuspendAndUnansweredBackKey) {
    int deactivated = 0, exits = 0;
    rt.onDeactivate.connect([&] { ++deactivated; }, Unowned{});
    rt.onExit.connect([&] { ++exits; }, Unowned{});
    auto before = rt.clock().nowMs();
    EXPECT_EQ(run("clock +600000\nsuspend\nresume\nkey back\nwait 10\n"), 0);
    EXPECT_EQ(rt.clock().nowMs() - before, 600000);
    EXPECT_EQ(deactivated, 1);
    EXPECT_EQ(exits, 1);  // nobody suppressed the back key: the app leaves
    // The exit ends the run before its wait, so no tick is counted.
    EXPECT_EQ(rt.tickCount(), 0u);
}

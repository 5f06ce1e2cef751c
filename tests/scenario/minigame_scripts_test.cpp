// Each arcade game played to its end by a script through the real input (taps, swipes, keys),
// from the games menu: the end panel shows the result, the best score and the money follow it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;

namespace {

struct ScriptCase {
    const char* file;
    int number;
    int coinsPerPoint;  // coins are points × this, or -1 when they are counted apart
};

}  // namespace

class MiniGameScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(MiniGameScript, PlaysToTheEndPanelAndPaysOnce) {
    const ScriptCase c = GetParam();
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    openMenu(g);
    const double money = Data::money();
    std::ifstream in(std::filesystem::path(BURROW_SOURCE_DIR) / "tests/scenario/scripts" / c.file);
    ASSERT_TRUE(in) << c.file;
    // Line by line, so that the taps stop once the game is over and never touch the panel.
    std::string line;
    int n = 0;
    while (std::getline(in, line) && !overlayShown(g, "end_panel")) {
        ++n;
        ASSERT_EQ(g.play(line + "\n"), 0) << c.file << ":" << n << ": " << g.lastError;
    }
    ASSERT_TRUE(overlayShown(g, "end_panel")) << c.file << " did not end its game";
    eng::DisplayObject* panel = g.root().overlay("end_panel");
    EXPECT_EQ(textOf(panel, "scoreTxt"), std::to_string(static_cast<long long>(Data::score())));
    EXPECT_EQ(textOf(panel, "coinsTxt"), std::to_string(Data::coins()));
    EXPECT_EQ(textOf(panel, "highScoreTxt"), std::to_string(static_cast<long long>(Data::highscores()[c.number])));
    EXPECT_EQ(Data::highscores()[c.number], Data::score());  // a first game is its own best
    EXPECT_EQ(Data::money(), money + Data::coins());
    if (c.coinsPerPoint > 0) {
        EXPECT_EQ(Data::coins(), c.coinsPerPoint * Data::score());
    }
    g.play("wait 5\n");
    EXPECT_EQ(Data::money(), money + Data::coins());
    ASSERT_EQ(g.play("tap root/end_panel/close_1\nwait 1\n"), 0) << g.lastError;
    EXPECT_EQ(g.label(), "RoomScreen");
    // The stored game holds the same.
    const auto saved = nlohmann::json::parse(readFile(testing_support::firstChildFile(dir.path(), "pomvela")));
    EXPECT_EQ(saved["money"].get<double>(), Data::money());
}

INSTANTIATE_TEST_SUITE_P(EveryArcadeGame, MiniGameScript,
                         testing::Values(ScriptCase{"balloons.txt", 3, -1}, ScriptCase{"flappy.txt", 7, 10},
                                         ScriptCase{"bugs.txt", 6, -1}, ScriptCase{"cups.txt", 2, -1},
                                         ScriptCase{"drums.txt", 4, -1}, ScriptCase{"fruit.txt", 1, -1}),
                         [](const testing::TestParamInfo<ScriptCase>& i) {
                             std::string n = i.param.file;
                             return n.substr(0, n.find('.'));
                         });

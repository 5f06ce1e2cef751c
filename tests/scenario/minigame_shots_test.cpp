// The mini-games' screenshots for the README: runs only when BURROW_SCREENSHOTS names a folder
// (tools/screenshots.sh sets it), since the menu opens from screens other helpers build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;

namespace {

std::filesystem::path shotsDir() {
    const char* d = std::getenv("BURROW_SCREENSHOTS");
    return d ? std::filesystem::path(d) : std::filesystem::path();
}

void shoot(GameRun& g, const std::string& file) {
    ASSERT_EQ(g.play("screenshot " + (shotsDir() / file).string() + "\n"), 0) << g.lastError;
}

}  // namespace

TEST(MiniGameShots, MenuAndBalloons) {
    if (shotsDir().empty()) GTEST_SKIP() << "BURROW_SCREENSHOTS is not set";
    TempDir dir;
    GameRun g(dir.path());
    g.toRoom();
    openMenu(g);
    g.play("wait 0.5\n");
    shoot(g, "minigames-menu.png");
    ASSERT_EQ(g.play("tap goto_BalloonGame_3\nwait 3\n"), 0) << g.lastError;
    // Pop what comes for half a minute, so the sky is busy and the counters move.
    for (int t = 0; t < 60 * 30; ++t) {
        if (t % 20 == 0)
            for (auto* c : g.root().currentScreen()->find("actionLayer")->children()) {
                const eng::Vec2 p = centreOf(*c);
                if (c->name() != "bomb" && p.y > 500 && p.y < 1000 && c->name() != "baloon_1") {
                    tapAt(g, p);
                    break;
                }
            }
        g.ticks(1);
    }
    tapAt(g, {400, 640});
    g.ticks(5);
    shoot(g, "balloons.png");
    g.play("tap root/BalloonGame/exitButton\nwait 0.5\n");
    shoot(g, "end-panel.png");
}

// The title's consent bar and age wheel, the settings panel with its store, and the pause menu,
// through the real input dispatch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/display/Clip.hpp"
#include "engine/display/TextField.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/web/WebView.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/PausableGame.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "support/Gate.hpp"
#include "game/shell/Title.hpp"
#include "support/GameRun.hpp"
#include "support/HttpServer.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::AgePanel;
using game::Data;

namespace {

bool shown(GameRun& g, const char* overlay) { return g.root().childByName(overlay)->visible(); }

/// The wheel's texts from top to bottom.
std::vector<std::string> wheel(GameRun& g) {
    auto* age = g.root().childByName("age_panel");
    std::vector<eng::DisplayObject*> rows;
    for (int i = 1; i <= 5; ++i) rows.push_back(age->childByName("age_" + std::to_string(i)));
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    std::vector<std::string> texts;
    for (auto* r : rows) texts.push_back(r->findAs<eng::TextField>("age_text")->text());
    return texts;
}

/// The text on the selection line.
std::string line(GameRun& g) { return dynamic_cast<AgePanel*>(g.root().childByName("age_panel"))->selection(); }

int okFrame(GameRun& g) { return g.root().childByName("age_panel")->findAs<eng::Clip>("ok_button")->currentFrame(); }

/// Drags the wheel with the pointer held `dy` from the selection line for `ticks` frames.
void drag(GameRun& g, double dy, int ticks) {
    ASSERT_EQ(g.play("press 400 640.2\nmove 400 " + std::to_string(640.2 + dy) + "\nticks " + std::to_string(ticks) +
                     "\nrelease\n"),
              0)
        << g.lastError;
}

}  // namespace

TEST(ConsentBar, ShownUntilAcceptedThenHiddenAfterARestart) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toTitle();
        for (const char* n : {"privacy_bar", "close_privacy", "learn_more"}) EXPECT_TRUE(shown(g, n)) << n;
        EXPECT_FALSE(shown(g, "age_panel"));
        ASSERT_EQ(g.play("tap close_privacy\n"), 0) << g.lastError;
        for (const char* n : {"privacy_bar", "close_privacy", "learn_more"}) EXPECT_FALSE(shown(g, n)) << n;
        EXPECT_TRUE(shown(g, "age_panel"));
        EXPECT_EQ(g.rt->stores().get("nocookiesvar").get("user")->asString(), "fara");
    }
    GameRun again(dir.path());
    again.toTitle();
    for (const char* n : {"privacy_bar", "close_privacy", "learn_more", "age_panel"})
        EXPECT_FALSE(shown(again, n)) << n;
}

TEST(ConsentBar, ThePrivacyPageShowsInTheViewAndItsLinksLeaveTheGamePastTheGate) {
    TempDir dir;
    const auto page =
        dir.write("page.html", "<h1>Privacy</h1><p>We keep nothing.</p><a href=\"https://a.invalid/more\">More</a>");
    GameRun g(dir.path(), true, 1'800'000'000'000,
              {{"privacy_page", "file://" + page.string()}, {"grownups_gate", false}});
    g.toTitle();
    ASSERT_EQ(g.play("tap learn_more\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_TRUE(shown(g, "privacy_panel"));
    eng::WebView* view = g.root().webView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->parent(), &g.root());
    EXPECT_EQ(view->x(), 200);
    EXPECT_EQ(view->y(), 380);
    ASSERT_EQ(view->blocks().size(), 3u);
    ASSERT_EQ(g.play("tap privacy_view/link_0\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_EQ(g.rt->openedLinks(), std::vector<std::string>{"https://a.invalid/more"});
    EXPECT_EQ(view->address(), "file://" + page.string());  // the view stayed on its page
    ASSERT_EQ(g.play("tap privacy_panel/dispose\n"), 0);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_FALSE(shown(g, "privacy_panel"));
}

TEST(ConsentBar, ARelativeLinkOnAServedPageOpensItsAbsoluteAddressPastTheGate) {
    HttpServer server;
    server.route("/legal/privacy.html",
                 {200,
                  "<p>We keep nothing.</p><a href=\"/contact.html\">Write to us</a>"
                  "<a href=\"terms.html\">Terms</a>"});
    TempDir dir;
    GameRun g(dir.path(), true, 1'800'000'000'000, {{"privacy_page", server.url("/legal/privacy.html")}});
    g.toTitle();
    ASSERT_EQ(g.play("tap learn_more\nwait 0.5\n"), 0) << g.lastError;
    ASSERT_EQ(g.root().webView()->blocks().size(), 3u);
    auto* gate = dynamic_cast<game::GrownUpsGate*>(g.root().childByName("grownups_gate"));
    ASSERT_NE(gate, nullptr);
    const std::pair<const char*, std::string> links[] = {{"link_0", server.url("/contact.html")},
                                                         {"link_1", server.url("/legal/terms.html")}};
    std::vector<std::string> opened;
    for (const auto& [link, address] : links) {
        ASSERT_EQ(g.play(std::string("tap privacy_view/") + link + "\nwait 0.2\n"), 0) << g.lastError;
        ASSERT_TRUE(gate->visible()) << link;
        ASSERT_EQ(g.play(testing_support::rightAnswer(*gate) + "wait 0.5\n"), 0);
        opened.push_back(address);
        EXPECT_EQ(g.rt->openedLinks(), opened);
    }
}

namespace {

/// Ticks the game directly (real time passing, the headless host not waiting for the network)
/// until `done` or `max` of real time.
template <typename F>
void tickUntil(GameRun& g, F done, std::chrono::seconds max) {
    const auto end = std::chrono::steady_clock::now() + max;
    while (!done() && std::chrono::steady_clock::now() < end) {
        g.rt->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
}

}  // namespace

TEST(ConsentBar, ThePrivacyPageNeitherWaitsPastItsTimeLimitNorForTheMoreGamesList) {
    HttpServer server;
    server.route("/never", {.never = true});
    server.route("/privacy.html", {200, "<p>We keep nothing.</p>"});
    struct Case {
        const char* what;
        std::string page, list;
        int timeoutMs;
        std::size_t blocks;
    };
    const Case cases[] = {
        // The page never answers: the view gives up at the limit the settings give, not later.
        {"a page that never comes", server.url("/never"), "promo/mobileGameAd2.xml", 300, 0},
        // The more-games list hangs on its own worker; the page is fetched beside it.
        {"a list that never comes", server.url("/privacy.html"), server.url("/never"), 60000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        GameRun g(dir.path(), true, 1'800'000'000'000,
                  {{"privacy_page", c.page}, {"promo_list", c.list}, {"fetch_timeout_ms", c.timeoutMs}});
        // How soon the title comes depends on the machine (a sanitizer build on a busy one takes
        // seconds): the limit here only ends a run that hangs.
        tickUntil(
            g, [&g] { return g.label() == "TitleScreen"; }, std::chrono::seconds{120});
        ASSERT_EQ(g.label(), "TitleScreen");
        eng::Event tap;
        tap.type = eng::EventType::Tap;
        tap.target = g.root().childByName("learn_more");
        tap.target->dispatch(tap);
        eng::WebView* view = g.root().webView();
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(view->settled());
        // Well past the 300 ms limit, short of the game's own 10 s and of the hanging list's 60 s.
        tickUntil(
            g, [view] { return view->settled(); }, std::chrono::seconds{5});
        EXPECT_TRUE(view->settled());
        EXPECT_EQ(view->blocks().size(), c.blocks);
    }
}

TEST(ConsentBar, AParagraphTallerThanTheViewIsKeptAndTheRestIsReachedByDragging) {
    TempDir dir;
    std::string longText;
    for (int i = 1; i <= 100; ++i) longText += "word" + std::to_string(i) + " ";  // about 650 characters
    const auto page = dir.write("page.html",
                                "<h1>Privacy</h1><p>" + longText +
                                    "</p><p>Last words.</p>"
                                    "<a href=\"https://a.invalid/more\">More</a>");
    GameRun g(dir.path(), true, 1'800'000'000'000,
              {{"privacy_page", "file://" + page.string()}, {"grownups_gate", false}});
    g.toTitle();
    ASSERT_EQ(g.play("tap learn_more\nwait 0.5\n"), 0) << g.lastError;
    eng::WebView* view = g.root().webView();
    ASSERT_EQ(view->blocks().size(), 4u);
    auto shownText = [view] {
        std::string all;
        for (auto* c : view->children())
            if (auto* t = dynamic_cast<eng::TextField*>(c)) all += t->text() + "\n";
        return all;
    };
    EXPECT_NE(shownText().find("word1 "), std::string::npos) << "the long paragraph starts under the heading";
    // A drag upwards brings the rest in, and the last link can be reached.
    ASSERT_EQ(g.play("press 400 850\nmove 400 830\nmove 400 450\nticks 1\nrelease\n"), 0) << g.lastError;
    EXPECT_GT(view->firstPiece(), 0u);
    // Scrolled from the top to the end, every word of the page shows, in order.
    view->scrollBy(-1000);
    std::vector<std::string> pieces(view->pieceCount());
    for (std::size_t at = 0;; at = view->firstPiece()) {
        std::size_t k = at;
        for (auto* c : view->children())
            if (auto* t = dynamic_cast<eng::TextField*>(c)) pieces.at(k++) = t->text();
        view->scrollBy(1);
        if (view->firstPiece() == at) break;
    }
    std::string seen;
    for (const auto& p : pieces) seen += p + " ";
    EXPECT_EQ(seen, "Privacy " + longText + "Last words. More ");
    ASSERT_NE(view->find("link_0"), nullptr);
    ASSERT_EQ(g.play("tap privacy_view/link_0\nwait 0.5\n"), 0) << g.lastError;
    EXPECT_EQ(g.rt->openedLinks(), std::vector<std::string>{"https://a.invalid/more"});
}

TEST(AgePanel, TheWheelRunsThroughTheYearsAndWrapsBothWays) {
    const std::pair<const char*, const char*> down[] = {{"2018", "2017"}, {"2001", "2000"}, {"2000", "----"},
                                                        {"----", "1999"}, {"1999", "1998"}, {"1918", "2018"}};
    for (auto [a, b] : down) {
        EXPECT_EQ(AgePanel::next(a), b) << a;
        EXPECT_EQ(AgePanel::previous(b), a) << b;
    }
}

TEST(AgePanel, OKFollowsTheSelectionLineAndTheYearIsNotKept) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    ASSERT_EQ(g.play("tap close_privacy\n"), 0);
    EXPECT_EQ(wheel(g), (std::vector<std::string>{"2001", "2000", "----", "1999", "1998"}));
    EXPECT_EQ(okFrame(g), 2);
    ASSERT_EQ(g.play("tap age_panel/ok_button\n"), 0);  // disabled: nothing happens
    EXPECT_TRUE(shown(g, "age_panel"));
    // A press and a release with no frame between leave the wheel as it was.
    ASSERT_EQ(g.play("press 400 640.2\nrelease\n"), 0);
    EXPECT_EQ(line(g), "----");
    // One row down: 2000 on the line enables OK; one row back up disables it.
    drag(g, 71.05, 10);
    EXPECT_EQ(line(g), "2000");
    EXPECT_EQ(okFrame(g), 1);
    drag(g, -71.05, 10);
    EXPECT_EQ(line(g), "----");
    EXPECT_EQ(okFrame(g), 2);
    // A little short of a row snaps to the nearest row.
    drag(g, 71.05, 7);
    EXPECT_EQ(line(g), "2000");
    ASSERT_EQ(g.play("tap age_panel/ok_button\nwait 0.3\n"), 0);
    EXPECT_FALSE(shown(g, "age_panel"));
    EXPECT_EQ(g.rt->stores().get("pomvela").toJson().find("2000"), std::string::npos);
    EXPECT_EQ(g.rt->stores().get("nocookiesvar").toJson().find("2000"), std::string::npos);
}

TEST(AgePanel, ScrollingPastTheEndsWrapsBetween2018And1918) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        TempDir dir;
        GameRun g(dir.path());
        g.toTitle();
        ASSERT_EQ(g.play("tap close_privacy\n"), 0);
        // A row at a time: up, 1998 at the bottom runs down to 1918 and 2018 comes after it; down,
        // 2001 at the top runs up to 2018 and 1918 comes before it.
        auto follows = [&](const char* upper, const char* lower) {
            const auto w = wheel(g);
            for (std::size_t i = 0; i + 1 < w.size(); ++i)
                if (w[i] == upper) return w[i + 1] == lower ? 1 : -1;
            return 0;
        };
        int seen = 0;
        for (int i = 0; i < 120 && seen == 0; ++i) {
            drag(g, up ? -355.25 : 355.25, 2);
            if (up ? wheel(g).back() != "1918" : wheel(g).front() != "2018") seen = follows("1918", "2018");
        }
        EXPECT_EQ(seen, 1) << ::testing::PrintToString(wheel(g));
    }
}

TEST(Settings, FirstRunPutsTheDefaultsIntoTheStore) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    auto& store = g.rt->stores().get("BrenthawSound");
    EXPECT_EQ(store.get("musicVolume")->asNumber(), 1);
    EXPECT_EQ(store.get("effectsVolume")->asNumber(), 1);
    EXPECT_EQ(store.get("quality")->asNumber(), 3);
    EXPECT_EQ(g.rt->quality(), 3);
}

TEST(Settings, MusicOffAndQualityOneChosenBeforeQuittingAreThereAtTheNextStart) {
    TempDir dir;
    {
        GameRun g(dir.path());
        g.toTitle();
        ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/music_button\nwait 0.5\n"), 0) << g.lastError;
        EXPECT_EQ(g.rt->stores().get("BrenthawSound").get("musicVolume")->asNumber(1), 0);
        ASSERT_EQ(g.play("tap settings/quality_1\nwait 0.1\n"), 0) << g.lastError;
        EXPECT_EQ(g.rt->quality(), 1);  // applied at once
        EXPECT_EQ(g.root().childByName("settings")->findAs<eng::Clip>("quality_1")->currentFrame(), 2);
        // On the disk at once, not only when the game ends: a kill now keeps it.
        std::ifstream onDisk(dir.path() / "BrenthawSound.json");
        const std::string text((std::istreambuf_iterator<char>(onDisk)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("\"quality\": 1"), std::string::npos) << text;
        ASSERT_EQ(g.play("tap settings/close\nwait 1\nkey back\ntap exit_panel/yes\n"), 0) << g.lastError;
        EXPECT_TRUE(g.rt->quitRequested());
    }
    GameRun g(dir.path());
    g.toTitle();
    EXPECT_EQ(game::Sounds::musicVolume(), 0);
    EXPECT_EQ(Data::quality(), 1);
    EXPECT_EQ(g.rt->quality(), 1);
    ASSERT_EQ(g.play("tap settings_button\nwait 1\n"), 0);
    auto* settings = g.root().childByName("settings");
    EXPECT_EQ(settings->findAs<eng::Clip>("music_button")->currentFrame(), 2);
    EXPECT_EQ(settings->findAs<eng::Clip>("sound_button")->currentFrame(), 1);
    EXPECT_EQ(settings->findAs<eng::Clip>("quality_1")->currentFrame(), 2);
    EXPECT_EQ(settings->findAs<eng::Clip>("quality_3")->currentFrame(), 1);
    // The notification and vibration toggles (in the grown-ups' corner) always come back on.
    EXPECT_TRUE(Data::notificationsStatus());
    EXPECT_TRUE(Data::vibrationStatus());
}

TEST(Settings, ADoubleTapOnTheButtonLeavesThePanelOpenAndCloseFadesItOut) {
    TempDir dir;
    GameRun g(dir.path());
    g.toTitle();
    ASSERT_EQ(g.play("tap settings_button\nticks 6\ntap settings_button\nwait 1\n"), 0) << g.lastError;
    auto* settings = g.root().childByName("settings");
    EXPECT_TRUE(settings->visible());
    EXPECT_EQ(settings->alpha(), 1);
    ASSERT_EQ(g.play("tap settings/close\nticks 6\n"), 0);
    EXPECT_TRUE(settings->visible());  // fading out
    ASSERT_EQ(g.play("wait 1\n"), 0);
    EXPECT_FALSE(settings->visible());
}

namespace {

/// A game the pause menu can pause, standing in for the match-3 screen.
struct FakeGame : game::MainScreen, game::PausableGame {
    static inline int paused = 0, resumed = 0, exited = 0, built = 0;
    FakeGame() : MainScreen("PlaceholderScreen") { ++built; }
    void pauseGame() override { ++paused; }
    void resumeGame() override { ++resumed; }
    void handleExitGame() override { ++exited; }
    [[nodiscard]] bool inProgress() const override { return true; }
};

}  // namespace

TEST(PauseMenu, PausesTheGameAndRestartRebuildsItAboutASecondLater) {
    TempDir dir;
    GameRun g(dir.path());
    g.root().screens().find("Match3")->make = game::ScreenRegistry::make<FakeGame>();
    FakeGame::paused = FakeGame::resumed = FakeGame::exited = FakeGame::built = 0;
    g.toRoom();
    Data::currentMinigame() = "Match3";
    g.root().currentScreen()->gotoScreenLabel("Match3");
    ASSERT_EQ(g.play("wait 1\n"), 0);
    ASSERT_EQ(g.label(), "Match3");
    game::PausableGame::openPauseMenu();
    EXPECT_TRUE(shown(g, "pause_panel"));
    EXPECT_EQ(FakeGame::paused, 1);
    if (const char* shots = std::getenv("BURROW_SCREENSHOTS"))  // tools/screenshots.sh
        g.host->screenshot(std::filesystem::path(shots) / "pause-menu.png");
    ASSERT_EQ(g.play("tap pause_panel/close2\n"), 0) << g.lastError;
    EXPECT_FALSE(shown(g, "pause_panel"));
    EXPECT_EQ(FakeGame::resumed, 1);
    game::PausableGame::openPauseMenu();
    ASSERT_EQ(g.play("tap pause_panel/restart\n"), 0);
    EXPECT_EQ(FakeGame::exited, 1);
    EXPECT_EQ(g.label(), "Reset");
    ASSERT_EQ(g.play("wait 0.8\n"), 0);
    EXPECT_EQ(g.label(), "Reset");
    ASSERT_EQ(g.play("wait 1\n"), 0);
    EXPECT_EQ(g.label(), "Match3");
    EXPECT_EQ(FakeGame::built, 2);
    // Exit goes straight to the room.
    game::PausableGame::openPauseMenu();
    ASSERT_EQ(g.play("tap pause_panel/exit\n"), 0);
    EXPECT_EQ(FakeGame::exited, 2);
    EXPECT_EQ(g.label(), "RoomScreen");
}

TEST(Settings, RateOpensTheStorePageOnlyPastTheGate) {
    TempDir dir;
    GameRun g(dir.path(), true, 1'800'000'000'000, {{"store_page", "market://details?id=burrow"}});
    g.toTitle();
    // The settings panel has no way out of the game: the rating is in the corner, past the gate.
    EXPECT_EQ(g.root().childByName("settings")->find("rate"), nullptr);
    ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/grownups\nticks 2\n"), 0) << g.lastError;
    EXPECT_TRUE(shown(g, "grownups_gate"));
    auto* gate = dynamic_cast<game::GrownUpsGate*>(g.root().childByName("grownups_gate"));
    ASSERT_EQ(g.play(testing_support::rightAnswer(*gate) + "ticks 2\ntap grownups_corner/rate\nticks 2\n"), 0)
        << g.lastError;
    EXPECT_EQ(g.rt->openedLinks(), std::vector<std::string>{"market://details?id=burrow"});
}

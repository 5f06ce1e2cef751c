// The more-games panel against a real HTTP server on loopback: it fills, pages, stays empty or
// partial, and the game never waits for the network; a slot opens its game past the gate.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/display/Clip.hpp"
#include "engine/display/RasterPicture.hpp"
#include "engine/net/Fetcher.hpp"
#include "game/promo/Mobile.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "support/Gate.hpp"
#include "support/GameRun.hpp"
#include "support/HttpServer.hpp"
#include "support/TempDir.hpp"

using namespace std::chrono_literals;
using namespace testing_support;
using game::Mobile;

namespace {

std::string picture(int n) {
    std::ifstream in(std::filesystem::path(BURROW_SOURCE_DIR) / "assets" / "promo" /
                         ("game_" + std::to_string(n) + ".png"),
                     std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string list(const HttpServer& server, int games, const std::string& picturePath = "/p/") {
    std::string x = "<?xml version=\"1.0\"?>\n<more>";
    for (int i = 1; i <= games; ++i)
        x += "<game><image>" + server.url(picturePath + std::to_string(i) + ".png") +
            "</image><note>x</note><link>market://details?id=friend." + std::to_string(i) + "</link></game>";
    return x + "</more>";
}

/// The game with its promotion list at `address`; ticks (real time passing) until the panel's
/// fetches settle, counting the ticks the game ran meanwhile. The fetches' answers and time limits
/// end the wait; the clock here only ends a run that hangs.
struct PromoRun {
    TempDir dir;
    std::unique_ptr<GameRun> g;
    std::uint64_t ticksWhileWaiting = 0;
    explicit PromoRun(const std::string& address, const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json settings = {{"promo_list", address},
                                   {"fetch_timeout_ms", 400},
                                   {"store_page", "market://details?id=burrow"}};
        settings.update(extra);
        g = std::make_unique<GameRun>(dir.path(), true, 1'800'000'000'000, settings);
        const auto end = std::chrono::steady_clock::now() + 120s;
        // Ticked directly, not through the headless host (which lets no game time pass while a
        // fetch is out): the game must keep running while the network is slow.
        for (;;) {
            g->rt->tick();
            if (Mobile::instance()->busy()) ++ticksWhileWaiting;
            else if (g->rt->net().pending() == 0 && g->rt->tickCount() > 120) break;
            if (std::chrono::steady_clock::now() > end) {
                ADD_FAILURE() << "the panel's fetches never settled";
                break;
            }
            std::this_thread::sleep_for(1ms);
        }
    }
    eng::DisplayObject* panel() { return g->root().childByName("ad_mc2"); }
    eng::DisplayObject* strip() { return panel()->find("buttons_mc"); }
    int filled() {
        int n = 0;
        for (int i = 0; i < 11; ++i)
            if (strip()->find("inside_" + std::to_string(i))->findAs<eng::RasterPicture>("picture")) ++n;
        return n;
    }
    void open() {
        g->toTitle();
        ASSERT_EQ(g->play("tap moreGamesButton\nwait 0.2\n"), 0) << g->lastError;
        ASSERT_TRUE(panel()->visible());
    }
};

}  // namespace

TEST(Promotion, ThePanelFillsAsFarAsTheListAndItsPicturesGo) {
    HttpServer server;
    for (int i = 1; i <= 11; ++i) server.route("/p/" + std::to_string(i) + ".png", {200, picture(i)});
    server.route("/good.xml", {200, list(server, 12)});
    server.route("/five.xml", {200, list(server, 5)});
    server.route("/broken.xml", {200, "<more><game><image>x</image>"});
    server.route("/huge.xml", {200, std::string(Mobile::MAX_LIST_BYTES + 10, ' ') + list(server, 11)});
    server.route("/stuck.xml", {200, list(server, 11, "/stuck/")});
    for (int i = 1; i <= 11; ++i)
        server.route("/stuck/" + std::to_string(i) + ".png",
                     i == 4 ? HttpServer::Route{.never = true} : HttpServer::Route{200, picture(i)});
    server.route("/to_file.xml",
                 {302, "",
                  "file://" +
                      (std::filesystem::path(BURROW_SOURCE_DIR) / "assets" / "promo" / "mobileGameAd2.xml").string()});
    const struct {
        std::string address;
        int filled;
        bool loaded;
    } cases[] = {
        {server.url("/good.xml"), 11, true},     // 12 games: the first 11 are used
        {server.url("/five.xml"), 5, true},      // a short list fills what it can
        {server.url("/broken.xml"), 0, false},   // not XML: no game
        {server.url("/huge.xml"), 0, false},     // past the size limit: not read at all
        {server.url("/stuck.xml"), 3, false},    // picture 4 never comes: the chain stops there
        {HttpServer::refusedUrl(), 0, false},    // nothing listens
        {server.url("/to_file.xml"), 0, false},  // a redirect onto a file of this device is refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The held picture waits out a time limit long enough for the ticks it counts on any machine.
        const bool stuck = c.address.find("stuck") != std::string::npos;
        PromoRun run(c.address, stuck ? nlohmann::json{{"fetch_timeout_ms", 3000}} : nlohmann::json::object());
        Mobile& m = *Mobile::instance();
        EXPECT_EQ(run.filled(), c.filled);
        EXPECT_EQ(m.adLoaded2, c.loaded);
        if (stuck) {
            EXPECT_GT(run.ticksWhileWaiting, 20u);
        }
        // Open, page there and back, close: whatever arrived.
        run.open();
        ASSERT_EQ(run.g->play("tap ad_mc2/left_arrow\nwait 1\n"), 0);
        EXPECT_EQ(run.strip()->x(), Mobile::SECOND_PAGE_X);
        EXPECT_EQ(run.panel()->findAs<eng::Clip>("dots")->currentFrame(), 2);
        ASSERT_EQ(run.g->play("tap ad_mc2/right_arrow\nwait 1\ntap ad_mc2/close\n"), 0);
        EXPECT_EQ(run.strip()->x(), Mobile::FIRST_PAGE_X);
        EXPECT_FALSE(run.panel()->visible());
    }
}

TEST(Promotion, BadAddressesInTheListLeaveTheirSlotsEmpty) {
    HttpServer server;
    for (int i = 1; i <= 4; ++i) server.route("/p/" + std::to_string(i) + ".png", {200, picture(i)});
    const std::string p = server.url("/p/");
    server.route("/mixed.xml",
                 {200,
                  "<l><game><image>" + p +
                      "1.png</image><link>market://details?id=a</link></game>"
                      "<game><image>" +
                      p +
                      "2.png</image><link>javascript:alert(1)</link></game>"
                      "<game><image>file:///etc/passwd</image><link>https://a.invalid/</link></game>"
                      "<game><image>" +
                      p +
                      "3.png</image><link>file:///etc/passwd</link></game>"
                      "<game><image>" +
                      p + "4.png</image><link>https://a.invalid/four</link></game></l>"});
    PromoRun run(server.url("/mixed.xml"));
    Mobile& m = *Mobile::instance();
    const std::vector<std::string> links = {"market://details?id=a", "empty", "empty", "empty",
                                            "https://a.invalid/four"};
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(m.linksArray[i], links[i]) << i;
    for (int i : {0, 4}) EXPECT_NE(run.strip()->find("inside_" + std::to_string(i))->find("picture"), nullptr) << i;
    for (int i : {1, 2, 3}) EXPECT_EQ(run.strip()->find("inside_" + std::to_string(i))->find("picture"), nullptr) << i;
}

TEST(Promotion, ThePagingArrowsIgnoreTouchesDuringASlideAndOnTheWrongPage) {
    PromoRun run(HttpServer::refusedUrl());
    run.open();
    // Two ticks are enough to show a slide that started by mistake.
    ASSERT_EQ(run.g->play("tap ad_mc2/right_arrow\nticks 2\n"), 0);
    EXPECT_EQ(run.strip()->x(), Mobile::FIRST_PAGE_X);  // already on the first page
    ASSERT_EQ(run.g->play("tap ad_mc2/left_arrow\nticks 3\n"), 0);
    // Three ticks into the slide the strip has left the first page but not settled, which is the
    // state the second touch has to meet.
    const double midway = run.strip()->x();
    EXPECT_LT(midway, Mobile::FIRST_PAGE_X);
    ASSERT_EQ(run.g->play("tap ad_mc2/left_arrow\nwait 1\n"), 0);  // a second touch during the slide
    // A second touch that was obeyed could move the strip past the page or turn it round; it must
    // still end on the second page.
    EXPECT_EQ(run.strip()->x(), Mobile::SECOND_PAGE_X);
    // An empty slot does nothing when touched.
    ASSERT_EQ(run.g->play("tap ad_mc2/right_arrow\nwait 1\ntap ad_mc2/buttons_mc/inside_0\nwait 0.2\n"), 0);
    EXPECT_FALSE(run.g->root().childByName("grownups_gate")->visible());
}

TEST(GrownUpsGate, AWrongAnswerOpensNothingAndARightOneOpensTheAddressOnce) {
    PromoRun run("promo/mobileGameAd2.xml");  // the bundled list
    EXPECT_EQ(run.filled(), 11);
    run.open();
    auto* gate = dynamic_cast<game::GrownUpsGate*>(run.g->root().childByName("grownups_gate"));
    ASSERT_NE(gate, nullptr);
    auto tapSlot = [&] { ASSERT_EQ(run.g->play("tap ad_mc2/buttons_mc/inside_2\nwait 0.2\n"), 0) << run.g->lastError; };
    tapSlot();
    ASSERT_TRUE(gate->visible());
    ASSERT_EQ(run.g->play(testing_support::wrongAnswer(*gate)), 0);
    EXPECT_FALSE(gate->visible());
    EXPECT_TRUE(run.g->rt->openedLinks().empty());
    tapSlot();
    ASSERT_EQ(run.g->play("tap grownups_gate/close\n"), 0);  // cancelled
    EXPECT_TRUE(run.g->rt->openedLinks().empty());
    tapSlot();
    ASSERT_EQ(run.g->play(testing_support::rightAnswer(*gate) + "wait 0.5\n"), 0);
    EXPECT_EQ(run.g->rt->openedLinks(), std::vector<std::string>{"market://details?id=burrow.friends.leaf"});
    EXPECT_FALSE(gate->visible());
}

TEST(GrownUpsGate, SwitchedOffInTheSettingsTheLinkOpensAtOnce) {
    PromoRun run("promo/mobileGameAd2.xml", {{"grownups_gate", false}});
    run.open();
    // No number is tapped here: the slot tap alone must open the link, with the gate staying
    // hidden.
    ASSERT_EQ(run.g->play("tap ad_mc2/buttons_mc/inside_0\nwait 0.2\n"), 0);
    EXPECT_FALSE(run.g->root().childByName("grownups_gate")->visible());
    EXPECT_EQ(run.g->rt->openedLinks(), std::vector<std::string>{"market://details?id=burrow.friends.heart"});
}

TEST(Promotion, ASecondMobileIsRefused) {
    PromoRun run(HttpServer::refusedUrl());
    try {
        // The run above keeps the first Mobile alive, so this constructor must throw; FAIL is
        // reached only if it returns.
        Mobile other(run.g->root());
        FAIL() << "a second Mobile was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton... use getInstance()");
    }
    // Comparing addresses shows that getInstance hands back the existing object and that the
    // refused attempt did not replace it.
    EXPECT_EQ(&Mobile::getInstance(run.g->root()), Mobile::instance());
}

// The ways to the shops through the real input: the sliding shop panel of the care screens with
// its timings, its links (the bedroom's special case among them), and the mall of the town map.
#include <gtest/gtest.h>

#include <fstream>

#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/ShopPanels.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::ItemsShopPanel;

namespace {

struct Shops {
    Shops() {
        std::ofstream(dir.path() / "pomvela.json") << R"({"currentCharacterLevel": 2, "XP": 0.5})";
        g = std::make_unique<GameRun>(dir.path());
        g->toRoom();
    }
    void play(const std::string& s) { ASSERT_EQ(g->play(s), 0) << g->lastError << "\n" << s; }
    ItemsShopPanel& panel() { return *dynamic_cast<ItemsShopPanel*>(g->root().overlay("items_shop")); }
    std::vector<double> linkX() {
        std::vector<double> xs;
        for (const char* n : {"goto_BUYFOOD_tween", "goto_DRESSUP_tween", "goto_ROOMDECORATION_tween"})
            xs.push_back(panel().childByName(n)->x());
        return xs;
    }
    bool heard(const std::string& asset) {
        const auto r = g->rt->sound().recent();
        return std::find(r.begin(), r.end(), asset) != r.end();
    }

    TempDir dir;
    std::unique_ptr<GameRun> g;
};

}  // namespace

TEST(ShopPanel, TheLinksSlideInOneAfterAnotherAndOutAgainBeforeThePanelHides) {
    Shops s;
    ASSERT_FALSE(s.panel().visible());
    s.play("tap shop\n");
    EXPECT_TRUE(s.heard("PopIn"));
    EXPECT_TRUE(s.panel().visible());
    EXPECT_EQ(s.linkX(), (std::vector<double>{-600, -600, -600}));
    s.play("ticks 9\n");  // 0.15 s: the first is in, the others are on their way
    auto xs = s.linkX();
    EXPECT_DOUBLE_EQ(xs[0], ItemsShopPanel::LINK_X);
    EXPECT_GT(xs[1], -600);
    EXPECT_LT(xs[1], ItemsShopPanel::LINK_X);
    EXPECT_LT(xs[2], xs[1]);
    s.play("ticks 6\n");  // within 0.25 s of the tap all three rest at x 30
    EXPECT_EQ(s.linkX(), (std::vector<double>{30, 30, 30}));

    // The cross, and the shade around the links (its middle lies under a link: a tap beside them).
    for (const char* close : {"tap items_shop/close1\n", "press 700 1100\nrelease\n"}) {
        SCOPED_TRACE(close);
        if (!s.panel().visible()) s.play("tap shop\nwait 0.3\n");
        s.play(std::string(close) + "ticks 15\n");
        EXPECT_TRUE(s.heard("Tap"));
        EXPECT_EQ(s.linkX(), (std::vector<double>{-600, -600, -600}));
        EXPECT_TRUE(s.panel().visible());
        EXPECT_FALSE(s.panel().closeArmed());
        s.play("ticks 6\n");  // 0.35 s after the tap
        EXPECT_FALSE(s.panel().visible());
    }
}

TEST(ShopPanel, EachLinkHidesThePanelAndLeadsToItsShop) {
    const std::pair<const char*, const char*> links[] = {{"goto_BUYFOOD_tween", "BUYFOOD"},
                                                         {"goto_DRESSUP_tween", "DRESSUP"},
                                                         {"goto_ROOMDECORATION_tween", "ROOMDECORATION"}};
    for (auto [link, label] : links) {
        SCOPED_TRACE(link);
        Shops s;
        s.play(std::string("tap shop\nwait 0.3\ntap ") + link + "\n");
        EXPECT_FALSE(s.panel().visible());
        s.play("wait 1\n");
        EXPECT_EQ(s.g->label(), label);
        // The panel is the root's: its links are still there for the next screen.
        EXPECT_NE(s.panel().childByName(link), nullptr);
    }
}

TEST(ShopPanel, TheBedroomsShopLeadsOnLettingAnAwakeBunnyMoveAgainAndASleepingOneSleepOn) {
    for (bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "asleep" : "awake");
        Shops s;
        s.g->root().currentScreen()->gotoScreenLabel("BED");
        s.play("wait 1\n");
        ASSERT_EQ(s.g->label(), "BED");
        if (asleep) s.play("tap category_5/lamp\nwait 1\n");
        ASSERT_EQ(game::Needs::isSleeping(), asleep);
        game::Baby* bunny = Data::global_baby();
        ASSERT_NE(bunny, nullptr);
        // The bedroom holds the bunny still while it decides about sleep.
        EXPECT_FALSE(bunny->tapReactionsArmed());
        s.play("tap shop\nwait 0.3\n");
        EXPECT_TRUE(s.heard("PopIn"));
        ASSERT_TRUE(s.panel().visible());
        s.play("tap goto_DRESSUP_tween\n");
        EXPECT_FALSE(s.panel().visible());
        EXPECT_EQ(bunny->tapReactionsArmed(), !asleep);
        if (game::Needs::rewardVideo()) {
            EXPECT_FALSE(game::Needs::rewardVideo()->visibleOnStage());
        }
        s.play("wait 1\n");
        EXPECT_EQ(s.g->label(), "DRESSUP");
        EXPECT_EQ(game::Needs::isSleeping(), asleep) << "the sleep goes on away from the bedroom";
        EXPECT_EQ(Data::global_baby(), bunny);
    }
}

TEST(Mall, TheMapLeadsToTheMallAndEachDoorToItsShop) {
    const std::pair<const char*, const char*> doors[] = {{"goto_BUYFOOD_tween", "BUYFOOD"},
                                                         {"goto_DRESSUP_tween", "DRESSUP"},
                                                         {"goto_ROOMDECORATION_tween", "ROOMDECORATION"},
                                                         {"MALL/goto_MapScreen", "MapScreen"},
                                                         {"MALL/goto_RoomScreen", "RoomScreen"}};
    for (auto [door, label] : doors) {
        SCOPED_TRACE(door);
        Shops s;
        s.play("tap goto_MapScreen\nwait 1\ntap goto_MALL\nwait 1\n");
        ASSERT_EQ(s.g->label(), "MALL");
        s.play(std::string("tap ") + door + "\nwait 1\n");
        EXPECT_EQ(s.g->label(), label);
    }
}

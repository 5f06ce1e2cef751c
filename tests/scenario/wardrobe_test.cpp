// The wardrobe through the real input: what a new game owns, the locks and their diamond prices,
// buying, the video items with and without a video, wearing and taking off, costumes, and the
// rule that a preview never outlives the screen, a suspend or a killed game.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/display/TextField.hpp"
#include "game/pet/Baby.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/BunnyDecoration.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::BunnyDecoration;
using game::Data;
using Frame = game::ActionButton::Frame;
using J = nlohmann::json;

namespace {

struct Wardrobe {
    explicit Wardrobe(nlohmann::json save = {}, bool ads = true) : adsReady(ads) {
        save.emplace("currentCharacterLevel", 1);
        save.emplace("XP", 0.5);
        std::ofstream(dir.path() / "pomvela.json") << save.dump();
        start();
    }
    /// A fresh run on the same data folder, back in the wardrobe.
    void start() {
        g.reset();
        g = std::make_unique<GameRun>(dir.path(), adsReady);
        g->toRoom();
        enter();
    }
    void enter() {
        g->root().currentScreen()->gotoScreenLabel("DRESSUP");
        g->play("wait 1\n");
        ASSERT_EQ(g->label(), "DRESSUP");
    }
    BunnyDecoration& screen() { return *dynamic_cast<BunnyDecoration*>(g->root().currentScreen()); }
    void play(const std::string& s) { ASSERT_EQ(g->play(s), 0) << g->lastError << "\n" << s; }
    /// Page c, then item i by the right arrow.
    void show(int c, int i) {
        play(c == 8 ? "tap costume_button\n" : "tap frame_" + std::to_string(c) + "\n");
        for (int k = screen().shownItem(); k != i; k = screen().shownItem()) play("tap panel/right\n");
    }
    /// The text of a field below `holder` (a path from the screen).
    std::string text(const char* holder, const char* field) {
        auto* h = screen().findPath(holder);
        auto* t = h ? dynamic_cast<eng::TextField*>(h->find(field)) : nullptr;
        return t ? t->text() : "<none>";
    }
    bool visible(const char* name) {
        auto* o = screen().find(name);
        return o && o->visibleOnStage();
    }
    bool overlayShown(const char* name) { return g->root().overlay(name)->visible(); }
    int worn(int c) { return screen().temporaryArray[static_cast<std::size_t>(c)]; }
    static bool owned(int c, int i) {
        return Data::bodyItemsArray()[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] == 1;
    }
    /// The main store as the disk has it, once this tick's save is written.
    nlohmann::json stored() {
        g->ticks(1);
        std::ifstream in(testing_support::firstChildFile(dir.path(), "pomvela"));
        return nlohmann::json::parse(in);
    }

    TempDir dir;
    bool adsReady;
    std::unique_ptr<GameRun> g;
};

}  // namespace

TEST(Wardrobe, ANewGameOwnsSkinOneEveryHairstyleEyesOneAndTheSevenCostumesOnly) {
    Wardrobe w;
    std::vector<std::pair<int, int>> owned;
    for (std::size_t c = 1; c < Data::bodyItemsArray().size(); ++c)
        for (std::size_t i = 1; i < Data::bodyItemsArray()[c].size(); ++i)
            if (Data::bodyItemsArray()[c][i] == 1) owned.emplace_back(static_cast<int>(c), static_cast<int>(i));
    std::vector<std::pair<int, int>> expected = {{1, 1}};
    for (int i = 11; i <= 17; ++i) expected.emplace_back(2, i);
    for (int i = 11; i <= 17; ++i) expected.emplace_back(3, i);
    for (int i = 1; i <= 18; ++i) expected.emplace_back(4, i);
    expected.emplace_back(7, 1);
    EXPECT_EQ(owned, expected);
}

TEST(Wardrobe, ALockedItemShowsItsLevelAndIsOfferedForATenthOfItsPriceInDiamonds) {
    struct Case {
        int level, category, item;
        const char* lockLevel;
        int diamonds;
    };
    const Case cases[] = {
        {0, 2, 1, "1", 10},   // clothes 1 at level 0
        {0, 3, 1, "1", 5},    // shoes 1
        {3, 5, 5, "10", 2},   // piercing 5: 25 money, floor 2.5
        {1, 1, 6, "20", 50},  // skin 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.category) + " item " + std::to_string(c.item));
        Wardrobe w(J{{"diamonds", 60}, {"money", 1000}});
        Data::currentCharacterLevel() = c.level;
        w.show(c.category, c.item);
        EXPECT_TRUE(w.visible("locked"));
        EXPECT_EQ(w.text("panel/strip/locked", "level_text"), c.lockLevel);
        EXPECT_EQ(w.screen().actionButton().frame(), Frame::Price);
        w.play("tap item\n");
        ASSERT_TRUE(w.visible("unlock_panel"));
        EXPECT_EQ(w.text("unlock_panel/buy", "price_text"), std::to_string(c.diamonds));
        EXPECT_EQ(w.text("unlock_panel/locked", "level_text"), c.lockLevel);
        w.play("tap unlock_panel/buy\n");
        EXPECT_FALSE(w.visible("unlock_panel"));
        EXPECT_TRUE(Wardrobe::owned(c.category, c.item));
        EXPECT_EQ(Data::diamonds(), 60 - c.diamonds);
        EXPECT_EQ(Data::money(), 1000);  // diamonds only
        EXPECT_EQ(w.worn(c.category), c.item);
        EXPECT_FALSE(w.visible("locked"));
        EXPECT_EQ(w.screen().actionButton().frame(), Frame::Worn);
    }
}

TEST(Wardrobe, TooFewDiamondsOrAClosedOfferLeaveTheItemLocked) {
    Wardrobe w(J{{"diamonds", 9}});
    Data::currentCharacterLevel() = 0;
    w.show(2, 1);
    w.play("tap item\ntap unlock_panel/close\n");
    EXPECT_FALSE(w.visible("unlock_panel"));
    EXPECT_FALSE(Wardrobe::owned(2, 1));
    EXPECT_EQ(Data::diamonds(), 9);
    w.play("tap item\ntap unlock_panel/buy\n");
    EXPECT_TRUE(w.overlayShown("nodiamonds_panel"));
    EXPECT_FALSE(Wardrobe::owned(2, 1));
    EXPECT_EQ(Data::diamonds(), 9);
    EXPECT_EQ(w.worn(2), 0);
}

TEST(Wardrobe, BuyingWithExactlyEnoughMoneyLeavesNoneAndWearsTheItem) {
    Wardrobe w(J{{"money", 100}, {"currentCharacterLevel", 10}});
    w.show(2, 1);
    EXPECT_FALSE(w.visible("locked"));
    EXPECT_EQ(w.text("panel/strip/item", "price_text"), "100");
    w.play("tap item\n");
    EXPECT_EQ(Data::money(), 0);
    EXPECT_TRUE(Wardrobe::owned(2, 1));
    EXPECT_EQ(w.worn(2), 1);
    EXPECT_EQ(Data::itemsPositionArray()[2], 1);
    EXPECT_EQ(w.stored()["itemsPositionArray"][2], 1);
    // The next one costs more than is left: the no-money panel, nothing changes.
    w.play("tap panel/right\ntap panel/right\ntap item\n");
    EXPECT_TRUE(w.overlayShown("nomoney_panel"));
    EXPECT_FALSE(Wardrobe::owned(2, 3));
    EXPECT_EQ(w.worn(2), 1);
}

TEST(Wardrobe, APreviewNeverOutlivesLeavingASuspendOrAKilledGame) {
    const char* ways[] = {"leave", "need", "exit panel", "level-up", "suspend", "kill"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Wardrobe w(J{{"currentCharacterLevel", 5}});
        w.show(2, 4);  // clothes 4, not owned: tried on only
        EXPECT_EQ(Data::itemsPositionArray()[2], 4);
        const std::string w_ = way;
        if (w_ == "leave") {
            w.play("tap goto_RoomScreen\nwait 1\n");
            EXPECT_EQ(w.g->label(), "RoomScreen");
            EXPECT_EQ(Data::itemsPositionArray()[2], 0);
        } else if (w_ == "need") {
            w.play("tap need_FOOD\nwait 1\n");
            EXPECT_EQ(w.g->label(), "FOOD");
            EXPECT_EQ(Data::itemsPositionArray()[2], 0);
        } else if (w_ == "exit panel") {
            // The exit question's way to bed moves without the wardrobe's own way out.
            w.play("key back\ntap exit_panel/goto_BED\nwait 1\n");
            EXPECT_EQ(w.g->label(), "BED");
            EXPECT_EQ(Data::itemsPositionArray()[2], 0);
            EXPECT_EQ(w.stored()["itemsPositionArray"][2], 0);
        } else if (w_ == "level-up") {
            // Closing the level-up panel moves to the wardrobe, even from the wardrobe.
            w.g->root().showLevelUp();
            w.play("wait 1\ntap level_up/close\nwait 1\n");
            ASSERT_EQ(w.g->label(), "DRESSUP");
            EXPECT_EQ(w.worn(2), 0);
            EXPECT_EQ(Data::itemsPositionArray()[2], 0);
        } else if (w_ == "suspend") {
            w.play("suspend\n");
            EXPECT_EQ(Data::itemsPositionArray()[2], 0);
            EXPECT_EQ(w.stored()["itemsPositionArray"][2], 0);
            // Back again, the card still shown goes on with one tap once it is owned.
            w.play("resume\n");
            Data::bodyItemsArray()[2][4] = 1;
            w.screen().handleItemsUI();
            w.play("tap item\n");
            EXPECT_EQ(w.worn(2), 4);
        } else {
            w.start();  // killed while browsing: the save already holds only the committed outfit
            EXPECT_EQ(Data::itemsPositionArray()[2], 0);
        }
    }
}

TEST(Wardrobe, OpeningWithNothingWornTriesSkinOneAndLeavingLeavesTheCategoryEmpty) {
    Wardrobe w;
    EXPECT_EQ(Data::itemsPositionArray()[1], 1);
    EXPECT_EQ(w.worn(1), 0);
    EXPECT_FALSE(w.visible("panel"));
    w.play("tap goto_RoomScreen\nwait 1\n");
    EXPECT_EQ(Data::itemsPositionArray()[1], 0);
}

TEST(Wardrobe, TakingOffAnItemOrACostumeAndPuttingItBackWithTheNextTap) {
    Wardrobe w(J{{"itemsPositionArray", {0, 1, 0, 0, 3, 0, 0, 0}}});
    w.show(4, 3);  // hair 3 is worn
    EXPECT_EQ(w.screen().actionButton().frame(), Frame::Worn);
    w.play("tap item\n");
    EXPECT_EQ(w.worn(4), 0);
    EXPECT_EQ(w.screen().actionButton().frame(), Frame::Wear);
    w.play("tap item\n");
    EXPECT_EQ(w.worn(4), 3);

    w.show(8, 5);  // browsing costumes tries each on, top and bottom
    EXPECT_EQ(Data::itemsPositionArray()[2], 15);
    EXPECT_EQ(Data::itemsPositionArray()[3], 15);
    w.play("tap item\n");
    EXPECT_EQ(w.worn(2), 15);
    EXPECT_EQ(w.worn(3), 15);
    w.play("tap item\n");  // off: both entries clear
    EXPECT_EQ(w.worn(2), 0);
    EXPECT_EQ(w.worn(3), 0);
    w.play("tap item\n");  // and back on
    EXPECT_EQ(w.worn(2), 15);
    EXPECT_EQ(w.worn(3), 15);
    // The costume page opens on the costume worn.
    w.play("tap frame_1\ntap costume_button\n");
    EXPECT_EQ(w.screen().shownItem(), 5);
}

TEST(Wardrobe, TheArrowsWrapAndAFingerScrollsTheStripWithoutTappingTheCard) {
    Wardrobe w(J{{"money", 1000}, {"currentCharacterLevel", 30}});
    w.play("tap frame_1\ntap panel/left\n");
    EXPECT_EQ(w.screen().shownItem(), 6);
    w.play("tap panel/right\n");
    EXPECT_EQ(w.screen().shownItem(), 1);
    // A finger pressed on the card and slid left brings the next card in; lifting it buys nothing.
    w.play("press item\nmove +0 +0\nmove -40 +0\nmove -140 +0\nrelease\n");
    EXPECT_EQ(w.screen().shownItem(), 2);
    EXPECT_EQ(Data::itemsPositionArray()[1], 2);
    EXPECT_FALSE(Wardrobe::owned(1, 2));
    EXPECT_EQ(Data::money(), 1000);
    w.play("wait 0.5\n");
    EXPECT_DOUBLE_EQ(w.screen().actionButton().clip()->parent()->x(), 0);
    // A short slide springs back to the same card.
    w.play("press item\nmove +0 +0\nmove +30 +0\nrelease\nwait 0.5\n");
    EXPECT_EQ(w.screen().shownItem(), 2);
}

TEST(Wardrobe, AVideoItemUnlocksOnlyWhenTheVideoIsWatchedToItsEnd) {
    Wardrobe w(J{{"money", 0}});
    w.show(1, 3);
    EXPECT_EQ(w.screen().actionButton().frame(), Frame::Video);
    w.play("tap item\nwait 1\ntap video_close\n");  // closed early
    EXPECT_FALSE(Wardrobe::owned(1, 3));
    EXPECT_FALSE(w.screen().actionButton().takesTaps());  // until the card is shown again
    w.play("tap panel/right\ntap panel/left\ntap item\nwait 5.2\ntap video_close\n");
    EXPECT_TRUE(Wardrobe::owned(1, 3));
    EXPECT_EQ(w.worn(1), 3);
    EXPECT_EQ(w.screen().actionButton().frame(), Frame::Worn);
    EXPECT_EQ(w.g->rt->sound().globalVolume(), 1);
}

TEST(Wardrobe, WithoutAVideoAVideoItemCostsFiftyMoney) {
    struct Case {
        double money;
        bool bought;
    };
    for (const Case c : {Case{50, true}, Case{49, false}}) {
        Wardrobe w(J{{"money", c.money}}, /*adsReady*/ false);
        w.show(2, 2);
        w.play("tap item\n");
        ASSERT_TRUE(w.visible("ads_panel"));
        w.play("tap ads_panel/buy\n");
        EXPECT_FALSE(w.visible("ads_panel"));
        EXPECT_EQ(Wardrobe::owned(2, 2), c.bought);
        EXPECT_EQ(Data::money(), c.bought ? 0 : c.money);
        EXPECT_EQ(w.worn(2), c.bought ? 2 : 0);
        EXPECT_EQ(w.overlayShown("nomoney_panel"), !c.bought);
        // Either way the card answers the next tap: worn, or the offer again.
        EXPECT_TRUE(w.screen().actionButton().takesTaps());
    }
}

TEST(Wardrobe, TheFiftyMoneyOfferTakesEveryTouchAndPaysOnlyForItsOwnItem) {
    // Rich and high enough to buy anything: only the offer's own item may change hands.
    Wardrobe w(J{{"money", 1000}, {"currentCharacterLevel", 30}}, /*adsReady*/ false);
    auto ownedCount = [] {
        int n = 0;
        for (const auto& row : Data::bodyItemsArray())
            for (int v : row) n += v == 1;
        return n;
    };
    const std::size_t rows = Data::bodyItemsArray().size();
    const int before = ownedCount();
    w.show(2, 2);
    w.play("tap item\n");
    ASSERT_TRUE(w.visible("ads_panel"));
    // The arrows, the category buttons and the costume page lie below the offer.
    w.play("tap panel/right\ntap panel/right\ntap frame_1\ntap costume_button\n");
    EXPECT_EQ(w.screen().page(), 2);
    EXPECT_EQ(w.screen().shownItem(), 2);
    w.play("tap ads_panel/buy\n");
    EXPECT_TRUE(Wardrobe::owned(2, 2));
    EXPECT_EQ(Data::money(), 950);
    EXPECT_EQ(w.worn(2), 2);
    EXPECT_EQ(ownedCount(), before + 1) << "nothing else was bought";
    EXPECT_EQ(Data::bodyItemsArray().size(), rows) << "no row is added";
}

TEST(Wardrobe, EarlyInLevelOneTheWayOutIsTheMapOtherwiseHome) {
    struct Case {
        int level;
        double xp;
        bool home;
    };
    for (const Case c : {Case{1, 0.2, false}, Case{1, 0.25, true}, Case{2, 0.1, true}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.xp));
        Wardrobe w(J{{"currentCharacterLevel", c.level}, {"XP", c.xp}});
        EXPECT_EQ(w.visible("goto_RoomScreen"), c.home);
        EXPECT_EQ(w.visible("goto_MapScreen"), !c.home);
    }
}

// The room decoration through the real input: the four rooms paged with wrap, prices by room,
// buying, the video items, putting in place and taking out, and previews that never outlive
// leaving, a room change, a suspend or a killed game.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/display/TextField.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/Decoration.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::Decoration;
using game::DecorationContainer;
using Frame = game::ActionButton::Frame;
using J = nlohmann::json;

namespace {

// Plays the decoration screen by scripted taps and compares three views of the outcome: the
// objects on screen, the shared arrays in Data and the save file. A test builds a Rooms, which
// writes the starting save before the game is created on that directory. It then goes to a room,
// place and item with show(), acts with play(), and reads the result through the small accessors.
// Calling start() again replaces the running game with a new one on the same directory, which
// stands for a killed game.
struct Rooms {
    explicit Rooms(J save = J::object(), bool ads = true) : adsReady(ads) {
        // emplace adds the level only if the save passed in has no such key, so a test can choose
        // its own.
        save.emplace("currentCharacterLevel", 2);
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before start() creates the game.
        std::ofstream(dir.path() / "pomvela.json") << save.dump();
        start();
    }
    // The old game is destroyed before the new one is built; assigning alone would have both alive
    // for a moment on one directory. The ASSERT returns from start() only, so a test carries on
    // after a failure here.
    void start() {
        g.reset();
        g = std::make_unique<GameRun>(dir.path(), adsReady);
        g->toRoom();
        g->root().currentScreen()->gotoScreenLabel("ROOMDECORATION");
        g->play("wait 1\n");
        ASSERT_EQ(g->label(), "ROOMDECORATION");
    }
    void play(const std::string& s) { ASSERT_EQ(g->play(s), 0) << g->lastError << "\n" << s; }
    // The decoration screen must be the current one, as the cast is null on another. Checks made
    // after leaving it use label() and the static helpers instead.
    DecorationContainer& container() { return *dynamic_cast<DecorationContainer*>(g->root().currentScreen()); }
    Decoration& room() { return *container().decoration(); }
    /// Room r, its place c, and item i by the panel's right arrow.
    void show(int r, int c, int i) {
        while (container().room() != r) play("tap ROOMDECORATION/right\n");
        // Tapped once room r is reached, so the place and the items paged next belong to that
        // room. The loops have no limit: r and i must be numbers the arrows can reach.
        play("tap frame_" + std::to_string(c) + "\n");
        while (room().shownItem() != i) play("tap panel/right\n");
    }
    /// The frame the room's piece of place c shows.
    int piece(int c) {
        // A missing piece gives -1, which matches no expected frame, so the check fails with a
        // message instead of a crash.
        auto* p = dynamic_cast<eng::Clip*>(room().find("category_" + std::to_string(c)));
        return p ? p->currentFrame() : -1;
    }
    std::string price() {
        auto* t = dynamic_cast<eng::TextField*>(room().find("panel")->find("price_text"));
        return t ? t->text() : "<none>";
    }
    // Room, place and item count from 1 and index the array directly. Being static, this and
    // placed() also work when another screen is shown.
    static bool owned(int r, int c, int i) { return Data::decoLockedArray()[r][c][i] == 1; }
    static int placed(int r, int c) { return Data::decoPositionArray()[r][c]; }
    J stored() {
        // One more tick runs before the file is opened, to give a change just made the chance to
        // be written.
        g->ticks(1);
        std::ifstream in(testing_support::firstChildFile(dir.path(), "pomvela"));
        return J::parse(in);
    }

    // Declared before the game, so it is destroyed after it and the directory outlasts its user.
    TempDir dir;
    bool adsReady;
    std::unique_ptr<GameRun> g;
};

}  // namespace

TEST(Decoration, ANewGameShowsItemOneEverywhereAndTheRoomsPageWithWrap) {
    Rooms r;
    // Places per room, indexed by room number; slot 0 is unused. Room 2 has 6, so the check below
    // expects no frame_7 there.
    const int places[] = {0, 5, 6, 5, 4};
    for (int room : {1, 2, 3, 4}) {
        SCOPED_TRACE(room);
        ASSERT_EQ(r.container().room(), room);
        EXPECT_EQ(r.room().decoType, room);
        for (int c = 1; c <= places[room]; ++c) {
            EXPECT_EQ(r.piece(c), 1) << "place " << c;
            EXPECT_TRUE(Rooms::owned(room, c, 1));
            for (int i = 2; i <= 4; ++i) EXPECT_FALSE(Rooms::owned(room, c, i));
        }
        EXPECT_EQ(r.room().find("frame_" + std::to_string(places[room] + 1)), nullptr);
        r.play("tap ROOMDECORATION/right\n");
    }
    // Four taps were made from room 1: 2, 3, 4, then 1 again.
    EXPECT_EQ(r.container().room(), 1);  // past the last room, the first
    r.play("tap ROOMDECORATION/left\n");
    EXPECT_EQ(r.container().room(), 4);  // and back from the first, the last
}

TEST(Decoration, EachItemShowsItsPriceOrTheVideoSign) {
    struct Case {
        int room, item;
        Frame frame;
        const char* price;
    };
    // Room, item, expected button and price, all tried at place 2, which every room has. The empty
    // prices are not compared.
    const Case cases[] = {
        {1, 2, Frame::Price, "50"},  {1, 3, Frame::Video, ""},   {1, 4, Frame::Price, "100"},
        {2, 4, Frame::Price, "100"}, {3, 2, Frame::Price, "50"}, {4, 4, Frame::Price, "125"},
        {4, 1, Frame::Worn, ""},
    };
    Rooms r;
    for (const Case& c : cases) {
        SCOPED_TRACE("room " + std::to_string(c.room) + " item " + std::to_string(c.item));
        r.show(c.room, 2, c.item);
        EXPECT_EQ(r.room().actionButton().frame(), c.frame);
        if (c.frame == Frame::Price) {
            EXPECT_EQ(r.price(), c.price);
        }
        EXPECT_EQ(r.piece(2), c.item);  // tried in the room at once
    }
}

TEST(Decoration, BuyingPutsTheItemInPlaceOnlyInThatPlaceOfThatRoom) {
    // Item 2 of room 2 costs 50, so 120 leaves 70.
    Rooms r(J{{"money", 120}});
    r.show(2, 2, 2);
    r.play("tap item\n");
    EXPECT_EQ(Data::money(), 70);
    EXPECT_TRUE(Rooms::owned(2, 2, 2));
    EXPECT_EQ(Rooms::placed(2, 2), 2);
    EXPECT_EQ(r.room().actionButton().frame(), Frame::Worn);
    EXPECT_EQ(r.stored()["decoPositionArray"][2][2], 2);
    // The same item of another place, and of the same place in another room, is still for sale.
    EXPECT_FALSE(Rooms::owned(2, 3, 2));
    EXPECT_FALSE(Rooms::owned(1, 2, 2));
    EXPECT_FALSE(Rooms::owned(3, 2, 2));
    r.show(2, 3, 2);
    EXPECT_EQ(r.room().actionButton().frame(), Frame::Price);
    // 70 left: the fourth item is too dear.
    r.play("tap panel/right\ntap panel/right\ntap item\n");
    // Two arrows led from item 2 to item 4, whose price of 100 is above the 70 left. The refusal
    // must leave both ownership and money as they were.
    EXPECT_TRUE(r.g->root().overlay("nomoney_panel")->visible());
    EXPECT_FALSE(Rooms::owned(2, 3, 4));
    EXPECT_EQ(Data::money(), 70);
}

TEST(Decoration, TakingAnItemOutShowsItemOneAndTheNextTapPutsItBack) {
    // Exactly the price of item 4 in room 1, so the first tap buys it and the later ones can only
    // take it out or put it back.
    Rooms r(J{{"money", 100}});
    r.show(1, 5, 4);
    r.play("tap item\n");
    ASSERT_EQ(Rooms::placed(1, 5), 4);
    r.play("tap item\n");
    EXPECT_EQ(r.piece(5), 1);
    EXPECT_EQ(r.room().temporaryArray[1][5], 1);
    // Wear, not Price: the item stays owned when taken out. The panel still shows item 4, so the
    // next tap brings back 4.
    EXPECT_EQ(r.room().actionButton().frame(), Frame::Wear);
    EXPECT_EQ(r.stored()["decoPositionArray"][1][5], 1);
    r.play("tap item\n");
    EXPECT_EQ(r.piece(5), 4);
    EXPECT_EQ(r.room().temporaryArray[1][5], 4);
}

TEST(Decoration, APreviewNeverOutlivesLeavingAChangeOfRoomASuspendOrAKilledGame) {
    // Leaving: by the home button, or by a need indicator (which moves without the screen's own
    // way out).
    for (const char* way : {"leave", "need", "room", "suspend", "kill"}) {
        SCOPED_TRACE(way);
        Rooms r;
        r.show(3, 3, 4);  // the bedroom's bed 4, not owned: tried only
        // A preview is written into the shared position array at once, even for an item not owned.
        // This makes sure there is something to undo; otherwise the final check for 1 would prove
        // nothing.
        ASSERT_EQ(Rooms::placed(3, 3), 4);
        const std::string w = way;
        if (w == "leave") {
            r.play("tap ROOMDECORATION/goto_RoomScreen\nwait 1\n");
            EXPECT_EQ(r.g->label(), "RoomScreen");
        } else if (w == "need") {
            r.play("tap need_FOOD\nwait 1\n");
            EXPECT_EQ(r.g->label(), "FOOD");
        } else if (w == "room") {
            r.play("tap ROOMDECORATION/left\n");
            EXPECT_EQ(r.room().decoType, 2);
            r.play("tap ROOMDECORATION/right\n");
            EXPECT_EQ(r.piece(3), 1);
        } else if (w == "suspend") {
            r.play("suspend\n");
            EXPECT_EQ(r.piece(3), 1);
            // The file must hold item 1 while the game is suspended, since a process that ends now
            // leaves just this behind.
            EXPECT_EQ(r.stored()["decoPositionArray"][3][3], 1);
            r.play("resume\n");
        } else {
            // Nothing leaves the screen first, so the preview has to be gone from what the new
            // game loads.
            r.start();
        }
        EXPECT_EQ(Rooms::placed(3, 3), 1);
    }
}

TEST(Decoration, AVideoItemIsUnlockedByAWatchedVideoOrByFiftyMoneyWithoutOne) {
    {
        // The enclosing block ends this game before the next ones start; they share the static
        // Data.
        Rooms r(J{{"money", 0}});
        r.show(1, 1, 3);
        ASSERT_EQ(r.room().actionButton().frame(), Frame::Video);
        r.play("tap item\nwait 2\ntap video_close\n");  // closed early
        EXPECT_FALSE(Rooms::owned(1, 1, 3));
        // Closing after 2 seconds gave nothing, after 5.2 it unlocks the item and puts it in
        // place, with no money at all.
        r.play("tap item\nwait 5.2\ntap video_close\n");
        EXPECT_TRUE(Rooms::owned(1, 1, 3));
        EXPECT_EQ(Rooms::placed(1, 1), 3);
        EXPECT_EQ(r.room().temporaryArray[1][1], 3);
    }
    // 50 is just enough and leaves 0; 20 is refused and stays 20. With no video ready, the tap
    // opens the panel that offers the purchase.
    for (double money : {50.0, 20.0}) {
        SCOPED_TRACE(money);
        Rooms r(J{{"money", money}}, /*adsReady*/ false);
        r.show(4, 4, 3);
        r.play("tap item\n");
        ASSERT_TRUE(r.room().find("ads_panel")->visible());
        r.play("tap ads_panel/buy\n");
        const bool bought = money >= 50;
        EXPECT_EQ(Rooms::owned(4, 4, 3), bought);
        EXPECT_EQ(Data::money(), bought ? 0 : money);
        // With 20 this remains 1 although item 3 was tried: the array keeps the piece really in
        // place, not the preview.
        EXPECT_EQ(r.room().temporaryArray[4][4], bought ? 3 : 1);
    }
}

TEST(Decoration, AFingerSlidesThePlacesItemsByWithoutBuyingOne) {
    // More than enough for item 2 at 50, so unchanged money shows that the release was not taken
    // as a buying tap.
    Rooms r(J{{"money", 500}});
    r.show(1, 2, 1);
    // Sliding left brings the next item, 1 to 2; the slide to the right below goes back to 1.
    r.play("press item\nmove +0 +0\nmove -50 +0\nmove -150 +0\nrelease\n");
    EXPECT_EQ(r.room().shownItem(), 2);
    EXPECT_EQ(r.piece(2), 2);  // tried in the room
    EXPECT_EQ(Data::money(), 500);
    EXPECT_FALSE(Rooms::owned(1, 2, 2));
    r.play("press item\nmove +0 +0\nmove +80 +0\nmove +150 +0\nrelease\n");
    EXPECT_EQ(r.room().shownItem(), 1);
}

// The care screen base: the room's furnishing on its holders, the tutorial check, the tool band.
#include <gtest/gtest.h>

#include "game/care/CaringScreen.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"
#include "support/GameRun.hpp"

using namespace testing_support;
using game::CaringScreen;
using game::Data;
using game::Needs;

namespace {

// Four-item holders on the screen and inside its room art, a tool, and the controls the
// tutorial hides.
constexpr const char* kArt = R"({"symbols": {
  "TestHolder": {"type": "clip", "frames": 4, "actions": {"1": "stop", "2": "stop", "3": "stop", "4": "stop"},
                 "layers": [{"name": "item", "shape": [{"rect": [0, 0, 10, 10], "fill": "#fff"}]}]},
  "TestRoomArt": {"type": "clip", "layers": [{"name": "category_2", "symbol": "TestHolder"},
                                              {"name": "under_3", "symbol": "TestHolder"}]},
  "TestCare": {"type": "clip", "layers": [
    {"name": "room", "symbol": "TestRoomArt"},
    {"name": "category_1", "symbol": "TestHolder"},
    {"name": "over_4", "symbol": "TestHolder"},
    {"name": "tool", "symbol": "TestHolder", "keys": [{"frame": 1, "y": 600}]},
    {"name": "shop", "symbol": "TestHolder"},
    {"name": "goto_MapScreen", "symbol": "TestHolder"}]},
  "TestCareBare": {"type": "clip", "layers": [{"name": "category_1", "symbol": "TestHolder"}]}
}})";

// A care screen with no steps of its own. The test picks its symbol and its room, which leaves
// only the behaviour of the base class to look at.
class TestCare : public CaringScreen {
public:
    TestCare(const char* symbol, int room) : CaringScreen(symbol), room_(room) {}
    void initCaring() override {
        // Set before the base runs, because the base reads it to choose the row of furnishing for
        // the holders.
        decoType = room_;
        CaringScreen::initCaring();
    }

private:
    int room_;
};

struct CareRun {
    // The art is loaded before anything is placed, since a TestCare is built from its symbol by
    // name.
    CareRun() : g(dir.path()) {
        g.rt->library().loadText(kArt, "test");
        g.toRoom();
    }
    TestCare& place(const char* symbol, int room) {
        auto owned = std::make_unique<TestCare>(symbol, room);
        // The plain pointer is taken before the move; from then on the root owns the screen.
        screen = owned.get();
        g.root().addChild(std::move(owned));  // placing it runs its start
        return *screen;
    }
    // Gives -1 for a path that is missing or is not a clip, so a lost holder fails the comparison
    // instead of crashing the test.
    int frameOf(const char* path) {
        auto* c = dynamic_cast<eng::Clip*>(screen->findPath(path));
        return c ? c->currentFrame() : -1;
    }
    // Stands before the run, which is given its path, and so is also destroyed after it.
    TempDir dir;
    GameRun g;
    TestCare* screen = nullptr;
};

// False as soon as one of the four is missing or hidden. The hair indicator is not among them and
// is checked on its own.
bool indicatorsVisible() {
    for (game::BaseNeed* ui :
         {Needs::happinessUI().get(), Needs::poopUI().get(), Needs::energyUI().get(), Needs::hungerUI().get()})
        if (!ui || !ui->visible()) return false;
    return true;
}

}  // namespace

TEST(CaringScreen, EveryHolderShowsTheChosenItemOfItsRoom) {
    struct Case {
        int room;
        std::vector<int> row;
        int category1, category2, under3, over4;
    };
    // The number in a holder's name is its index in the row: in room 1 category_1 takes entry 1,
    // which is 3, and under_3 takes entry 3, which is 4. In room 2 the 9 exceeds the four frames
    // and entries 3 and 4 do not exist, so those holders stay on frame 1.
    const Case cases[] = {
        {1, {0, 3, 2, 4, 1, 1}, 3, 2, 4, 1},
        {4, {0, 2, 4, 3, 2}, 2, 4, 3, 2},
        // An item beyond the holder's frames, or a row too short for a place, keeps the first.
        {2, {0, 9, 2}, 1, 2, 1, 1},
    };
    for (const auto& c : cases) {
        CareRun run;
        // Written before the screen is placed, because the holders are set while it starts.
        Data::decoPositionArray()[static_cast<std::size_t>(c.room)] = c.row;
        run.place("TestCare", c.room);
        EXPECT_EQ(run.frameOf("category_1"), c.category1) << "room " << c.room;
        EXPECT_EQ(run.frameOf("room/category_2"), c.category2) << "room " << c.room;
        EXPECT_EQ(run.frameOf("room/under_3"), c.under3) << "room " << c.room;
        EXPECT_EQ(run.frameOf("over_4"), c.over4) << "room " << c.room;
    }
}

TEST(CaringScreen, TheTutorialHidesTheWayOutAndTheIndicatorsAndLevelOneShowsThem) {
    for (int level : {0, 1}) {
        CareRun run;
        Data::currentCharacterLevel() = level;
        // Shown first, so that hidden indicators at level 0 can only be the work of the screen.
        Needs::showNeeds();
        auto& s = run.place("TestCare", 1);
        EXPECT_EQ(s.findPath("shop")->visible(), level >= 1);
        EXPECT_EQ(s.findPath("goto_MapScreen")->visible(), level >= 1);
        EXPECT_EQ(indicatorsVisible(), level >= 1);
        // The hair indicator leads to the salon: in the tutorial that would skip its steps.
        ASSERT_NE(Needs::hairUI(), nullptr);
        EXPECT_EQ(Needs::hairUI()->visible(), level >= 1);
    }
}

TEST(CaringScreen, ScreenWithoutShopOrMapButtonRunsTheTutorialCheck) {
    CareRun run;
    Data::currentCharacterLevel() = 0;
    auto* tut = CaringScreen::tutorial();
    ASSERT_NE(tut, nullptr);
    // Puts the hint on the stage beforehand; its place off the screen afterwards then proves that
    // the check ran without the two buttons.
    CaringScreen::showHandHint(Needs::hungerUI());
    run.place("TestCareBare", 1);
    EXPECT_FALSE(indicatorsVisible());
    EXPECT_LT(tut->handHint->x(), 0) << "the hand hint waits off the screen";
}

TEST(CaringScreen, AToolDraggedIntoTheTopBandIsHiddenAndARemovedToolIsForgotten) {
    CareRun run;
    auto& s = run.place("TestCare", 1);
    eng::DisplayObject* tool = s.findPath("tool");
    s.currentButton = tool;
    run.g.ticks(1);
    EXPECT_TRUE(tool->visible());
    // The band ends at y 230: 229.9 still hides the tool, 230 itself shows it again.
    tool->setY(229.9);
    run.g.ticks(1);
    EXPECT_FALSE(tool->visible());
    tool->setY(230);
    run.g.ticks(1);
    EXPECT_TRUE(tool->visible());
    // Destroys the tool, so the local pointer must not be used from here on. The screen has to
    // drop its own on the next tick.
    tool->removeFromParent().reset();
    run.g.ticks(1);
    EXPECT_EQ(s.currentButton, nullptr);
}

TEST(CaringScreen, TheHandHintPointsAtTheMiddleOfItsTarget) {
    CareRun run;
    auto* tut = CaringScreen::tutorial();
    ASSERT_NE(tut, nullptr);
    ASSERT_NE(Needs::poopUI(), nullptr);
    CaringScreen::showHandHint(Needs::poopUI());
    // Measured in the tutorial's coordinates, the ones the hand is placed in, so the two can be
    // compared directly.
    const eng::Rect b = Needs::poopUI()->bounds(tut);
    EXPECT_NEAR(tut->handHint->x(), b.centre().x, 1e-9);
    EXPECT_GT(tut->handHint->y(), b.centre().y) << "the hand is below, its fingertip on the middle";
    EXPECT_TRUE(tut->handHint->playing());
    CaringScreen::hideTutorialHints();
    EXPECT_FALSE(tut->handHint->playing());
    // The resting place of the hand, off the left edge of the stage.
    EXPECT_EQ(tut->handHint->x(), -500);
}

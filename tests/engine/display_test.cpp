/*
 * Tests the display tree without drawing anything: lookups, ownership, transforms, hit tests,
 * event dispatch, start hooks, redraw marking and the log of failed lookups. Trees are built from
 * plain DisplayObjects and box() shapes whose sizes make the expected coordinates easy to work out
 * by hand. A parent owns its children through unique_ptr, and the raw pointers kept by the tests
 * only observe them. A Runtime is made only where a stage is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "support/Box.hpp"

using namespace eng;
using testing_support::box;

namespace {

// ASSERT leaves only this helper, so a caller carries on after an empty rectangle has been
// reported.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    ASSERT_FALSE(r.empty);
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.w, w, 1e-9);
    EXPECT_NEAR(r.h, h, 1e-9);
}

}  // namespace

TEST(DisplayTree, LookupByNamePathAndOrder) {
    DisplayObject root("root");
    auto* screen = root.addChild(std::make_unique<DisplayObject>("screen"));
    auto* panel = screen->addChild(std::make_unique<DisplayObject>("panel"));
    auto* ok = panel->addChild(box("ok", 0, 0, 10, 10));
    auto* other = screen->addChild(box("ok", 0, 0, 10, 10));

    // Two objects share the name "ok". The one inside panel is met first because panel was added
    // to screen before the other.
    EXPECT_EQ(root.find("ok"), ok);  // depth first, drawing order
    EXPECT_EQ(root.findAll("ok"), (std::vector<DisplayObject*>{ok, other}));
    EXPECT_EQ(root.findPath("screen/panel/ok"), ok);
    EXPECT_EQ(root.findPath("screen/nothing/ok"), nullptr);
    // The path leaves out the root's own name, so it can be handed straight back to root.findPath.
    EXPECT_EQ(ok->path(), "screen/panel/ok");
    EXPECT_EQ(screen->childIndex(other), 1);
    screen->swapChildren(panel, other);
    EXPECT_EQ(screen->childAt(0), other);
    // After the swap the order is other, panel; bringing other to the front moves it to the last
    // index, which is drawn on top.
    screen->bringToFront(other);
    EXPECT_EQ(screen->childAt(1), other);
    EXPECT_TRUE(root.contains(ok));
    EXPECT_FALSE(ok->contains(&root));

    // The returned unique_ptr keeps the object alive, so ok can still be read after it has left
    // the tree.
    auto taken = panel->removeChild(ok);
    ASSERT_EQ(taken.get(), ok);
    EXPECT_EQ(ok->parent(), nullptr);
    EXPECT_EQ(root.find("ok"), other);
}

TEST(DisplayTree, ReparentingMovesOwnership) {
    DisplayObject root("root");
    auto* a = root.addChild(std::make_unique<DisplayObject>("a"));
    auto* b = root.addChild(std::make_unique<DisplayObject>("b"));
    auto* item = a->addChild(box("item", 0, 0, 1, 1));
    // Taking a child out and adding it elsewhere keeps one owner.
    b->addChild(a->removeChild(item));
    // Only ownership moved, not the object, so the old pointer is still valid.
    EXPECT_EQ(item->parent(), b);
    EXPECT_EQ(a->numChildren(), 0u);
}

TEST(DisplayTree, BoundsThroughScaleRotationAndNesting) {
    DisplayObject root("root");
    auto* holder = root.addChild(std::make_unique<DisplayObject>("holder"));
    holder->setPosition(100, 200);
    holder->setScale(2);
    auto* b = holder->addChild(box("b", 10, 20, 30, 40));
    // A null space means root coordinates: 100 + 2 * 10 = 120 and 200 + 2 * 20 = 240, with the
    // size doubled. Measured in the holder's own space, its position and scale drop out.
    expectRect(b->bounds(nullptr), 120, 240, 60, 80);
    expectRect(b->bounds(holder), 10, 20, 30, 40);
    expectRect(holder->localBounds(), 10, 20, 30, 40);

    holder->setRotation(90);  // clockwise with y down: local +x points to stage +y
    // Scaling takes (10, 20) to (20, 40), the quarter turn takes that to (-40, 20), and adding the
    // holder's position gives (60, 220).
    Vec2 p = b->localToGlobal({10, 20});
    EXPECT_NEAR(p.x, 100 - 40, 1e-9);
    EXPECT_NEAR(p.y, 200 + 20, 1e-9);
    // The scaled box spans x 20..80 and y 40..120. Turned, it spans x -120..-40 and y 20..80, so
    // width and height change places.
    expectRect(b->bounds(nullptr), 100 - 120, 220, 80, 60);
    Vec2 back = b->globalToLocal(p);
    EXPECT_NEAR(back.x, 10, 1e-9);
    EXPECT_NEAR(back.y, 20, 1e-9);

    // Hidden children do not count.
    auto* hidden = holder->addChild(box("hidden", 500, 500, 10, 10));
    hidden->setVisible(false);
    expectRect(holder->localBounds(), 10, 20, 30, 40);
}

TEST(DisplayTree, WidthAndHeightScaleToFit) {
    DisplayObject root("root");
    auto* b = root.addChild(box("b", 0, 0, 50, 20));
    // The box is 50 wide unscaled, so a width of 100 becomes an x scale of 2; the y scale is
    // untouched.
    b->setWidth(100);
    EXPECT_DOUBLE_EQ(b->scaleX(), 2);
    EXPECT_DOUBLE_EQ(b->width(), 100);
    EXPECT_DOUBLE_EQ(b->height(), 20);
}

TEST(DisplayTree, RotationIsKeptInHalfOpenRange) {
    DisplayObject o;
    // The range is above -180 up to and including 180, so -180 is stored as 180, 190 as 190 - 360
    // = -170, and 725 as 5 after two full turns.
    const std::pair<double, double> cases[] = {{0, 0},     {190, -170}, {-190, 170}, {360, 0},
                                               {180, 180}, {-180, 180}, {725, 5}};
    for (auto [in, out] : cases) {
        o.setRotation(in);
        EXPECT_NEAR(o.rotation(), out, 1e-9) << in;
    }
}

// With precise set, the point is tested against the turned shape itself; otherwise against the
// upright box around it.
struct HitCase {
    const char* what;
    Vec2 point;
    bool precise;
    bool expected;
};

TEST(DisplayTree, HitTestsUnderRotationAndScale) {
    DisplayObject root("root");
    auto* bar = root.addChild(box("bar", -50, -5, 100, 10));
    bar->setPosition(400, 400);
    bar->setRotation(45);
    // Half the length is 100, which at 45 degrees reaches 100 / sqrt(2), about 70.7, along each
    // axis: an offset of 65 is on the bar and 75 is past it. The box around it reaches (100 + 5) /
    // sqrt(2), about 74.2, so (60, -60) is inside the box but off the bar.
    bar->setScaleX(2);  // 200 long along the diagonal
    const HitCase cases[] = {
        {"centre", {400, 400}, true, true},
        {"along the diagonal, near the end", {400 + 65, 400 + 65}, true, true},
        {"past the end of the bar", {400 + 75, 400 + 75}, true, false},
        {"inside the box around it but off the bar", {400 + 60, 400 - 60}, true, false},
        {"same point, box test", {400 + 60, 400 - 60}, false, true},
        {"far away, box test", {100, 100}, false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(bar->hitTestPoint(c.point, c.precise), c.expected) << c.what;

    auto* near = root.addChild(box("near", 0, 0, 10, 10));
    // The small box lies in the empty corner of the bar's bounding box, so the two overlap as
    // boxes though the shapes do not touch.
    near->setPosition(460, 330);
    EXPECT_TRUE(bar->hitTestObject(*near));  // box overlap, as the display runtime does it
    near->setPosition(600, 600);
    EXPECT_FALSE(bar->hitTestObject(*near));
}

TEST(DisplayTree, ZeroScaleHitsNothing) {
    DisplayObject root("root");
    auto* b = root.addChild(box("b", 0, 0, 100, 100));
    // A zero scale cannot be inverted, so a stage point has no local counterpart; the answer has
    // to be a plain miss. At scale 1 this point would be a hit.
    b->setScaleX(0);
    EXPECT_FALSE(b->hitTestPoint({50, 50}, true));
}

TEST(Events, ClimbFromTargetToRootInOrder) {
    DisplayObject root("root");
    auto* screen = root.addChild(std::make_unique<DisplayObject>("screen"));
    auto* button = screen->addChild(box("button", 0, 0, 10, 10));
    std::vector<std::string> order;
    for (DisplayObject* o : {&root, screen, button})
        o->on(
            EventType::Tap,
            [&order, o](Event& e) {
                // The target stays the button all the way up, while currentTarget is the object
                // whose listener is running.
                order.push_back(o->name() + "<" + e.target->name() + ">" + e.currentTarget->name());
            },
            Unowned{});
    button->on(
        EventType::Tap, [&order](Event&) { order.push_back("second listener"); }, Unowned{});
    Event e;
    e.type = EventType::Tap;
    button->dispatch(e);
    EXPECT_EQ(order,
              (std::vector<std::string>{"button<button>button", "second listener", "screen<button>screen",
                                        "root<button>root"}));

    order.clear();
    // Added after the logging listener on the same object, so that one still runs first; stopping
    // here keeps the event from the root.
    screen->on(
        EventType::Tap, [](Event& ev) { ev.stopPropagation(); }, Unowned{});
    Event e2;
    e2.type = EventType::Tap;
    button->dispatch(e2);
    EXPECT_EQ(order.back(), "screen<button>screen");
}

TEST(Events, ListenerThatDiscardsItsScreenIsSafe) {
    DisplayObject root("root");
    auto* screen = root.addChild(std::make_unique<DisplayObject>("screen"));
    auto* button = screen->addChild(box("button", 0, 0, 10, 10));
    int rootHeard = 0, laterListener = 0;
    // Runs first and discards the button and its screen while the button is still dispatching.
    // Dispatch must then skip the button's remaining listeners and still reach the root.
    button->on(
        EventType::Tap, [&](Event&) { root.removeAllChildren(); }, Unowned{});
    button->on(
        EventType::Tap, [&](Event&) { ++laterListener; }, Unowned{});
    root.on(
        EventType::Tap, [&](Event&) { ++rootHeard; }, Unowned{});
    Event e;
    e.type = EventType::Tap;
    button->dispatch(e);
    EXPECT_EQ(root.numChildren(), 0u);
    EXPECT_EQ(laterListener, 0);  // its object is gone
    EXPECT_EQ(rootHeard, 1);      // the root still hears it
}

TEST(Events, OwnedListenerEndsWithItsOwner) {
    DisplayObject root("root");
    int heard = 0;
    {
        // The listener is tied to this object's life, so leaving the scope ends it although root
        // lives on. Only the first signal is counted.
        DisplayObject owner("owner");
        root.on(
            EventType::Signal, [&](Event&) { ++heard; }, owner.watch());
        root.sendSignal("x");
    }
    root.sendSignal("x");
    EXPECT_EQ(heard, 1);
}

namespace {
// Records when its start hook runs and whether a stage was already reachable. It keeps a reference
// to the log, so the log has to outlive it.
struct Starter : DisplayObject {
    explicit Starter(std::vector<std::string>& log, std::string n) : DisplayObject(std::move(n)), log_(log) {}
    void onStart() override { log_.push_back(name() + (stage() ? " on stage" : " off stage")); }
    std::vector<std::string>& log_;
};
}  // namespace

TEST(DisplayTree, StartRunsOnceWhenFirstOnStageParentFirst) {
    Runtime rt;
    std::vector<std::string> log;
    auto outer = std::make_unique<Starter>(log, "outer");
    // Adding a child to a parent that is off stage starts neither of them.
    outer->addChild(std::make_unique<Starter>(log, "inner"));
    EXPECT_TRUE(log.empty());
    auto* o = rt.stage().addChild(std::move(outer));
    EXPECT_EQ(log, (std::vector<std::string>{"outer on stage", "inner on stage"}));
    // Taking the object off and putting it back must not start it again, so the log stays at two
    // entries.
    auto held = rt.stage().removeChild(o);
    rt.stage().addChild(std::move(held));
    EXPECT_EQ(log.size(), 2u);
}

TEST(DisplayTree, ChangesMarkTheStageForRedraw) {
    Runtime rt;
    auto* b = rt.stage().addChild(box("b", 0, 0, 10, 10));
    // Clears the flag first so that the checks below see only their own change.
    rt.stage().clearDirty();
    b->setX(b->x());  // no change, no redraw
    EXPECT_FALSE(rt.stage().dirty());
    b->setX(5);
    EXPECT_TRUE(rt.stage().dirty());
    rt.stage().clearDirty();
    DisplayObject offStage;
    offStage.setX(3);
    EXPECT_FALSE(rt.stage().dirty());
}

TEST(DisplayLookups, AMissIsToldOncePerNameAndAHitNever) {
    std::vector<std::string> told;
    // The log is shared by all DisplayObjects and captures a local by reference, so it has to be
    // switched off again before the test returns.
    DisplayObject::setLookupMissLog([&](const std::string& line) { told.push_back(line); });
    DisplayObject screen("RoomScreen");
    auto* panel = screen.addChild(std::make_unique<DisplayObject>("panel"));
    panel->addChild(std::make_unique<DisplayObject>("close"));

    EXPECT_NE(screen.find("close"), nullptr);
    EXPECT_NE(screen.findPath("panel/close"), nullptr);
    EXPECT_NE(screen.childByName("panel"), nullptr);
    EXPECT_TRUE(told.empty()) << "a name that is there is not a miss";

    EXPECT_EQ(screen.find("shop"), nullptr);
    EXPECT_EQ(screen.find("shop"), nullptr);
    EXPECT_EQ(screen.childByName("shop"), nullptr);  // told already
    EXPECT_EQ(panel->find("shop"), nullptr);         // elsewhere, but the same name
    EXPECT_EQ(panel->find("hat"), nullptr);
    // The earlier find("close") searched the whole subtree; childByName looks only at direct
    // children, so this is a new miss.
    EXPECT_EQ(screen.childByName("close"), nullptr);  // it is a grandchild, not a child
    // A failed path is reported whole, as one name, and not by the step that was missing.
    EXPECT_EQ(screen.findPath("panel/open"), nullptr);
    EXPECT_EQ(told,
              (std::vector<std::string>{"no \"shop\" under \"RoomScreen\"", "no \"hat\" under \"RoomScreen/panel\"",
                                        "no \"close\" under \"RoomScreen\"",
                                        "no \"panel/open\" under \"RoomScreen\""}));

    DisplayObject::setLookupMissLog({});
    EXPECT_EQ(screen.find("cap"), nullptr);
    EXPECT_EQ(told.size(), 4u) << "an empty log is off";
}

/*
 * Checks how pointer and key input finds its object: what a point hits, which events a press and
 * release turn into, how a drag moves an object and who hears a key. A shared fixture builds a
 * small tree on a Runtime's stage and logs each pointer event once, at its target. Tests feed
 * rt.input() stage positions and times by hand, then compare the log, the hit object or a
 * position. Times matter across calls, because two taps close together count as a pair. Key tests
 * add listeners of their own, as the shared log holds pointer events only.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "support/Box.hpp"

using namespace eng;
using testing_support::box;

namespace {

/// A screen with a button (a frame and a label inside it) and a panel that can cover it.
class InputTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so the tree and log start fresh. On the stage the
    // frame covers x 100 to 300 and y 100 to 180, and the label x 120 to 220 and y 120 to 160; the
    // points used below follow from this.
    void SetUp() override {
        screen = rt.stage().addChild(box("screen", 0, 0, 800, 1280));
        // A plain container: touches reach it through the frame and label, not through an area of
        // its own.
        button = screen->addChild(std::make_unique<DisplayObject>("button"));
        button->setPosition(100, 100);
        frame = button->addChild(box("frame", 0, 0, 200, 80));
        label = button->addChild(box("label", 20, 20, 100, 40));
        // The cast gives the list one element type, as the stage would otherwise be a pointer to
        // another class.
        for (DisplayObject* o : {&static_cast<DisplayObject&>(rt.stage()), screen, button, frame, label})
            for (EventType t : {EventType::Press, EventType::Release, EventType::ReleaseOutside, EventType::Tap,
                                EventType::DoubleTap})
                o->on(
                    t,
                    [this, o, t](Event& e) {
                        // Events climb from the target through its parents, so without this test
                        // one press on the label would be logged for the button, screen and stage
                        // too.
                        if (e.currentTarget == e.target) log.push_back(name(t) + ":" + o->name());
                    },
                    Unowned{});
    }
    static std::string name(EventType t) {
        switch (t) {
        case EventType::Press:
            return "press";
        case EventType::Release:
            return "release";
        case EventType::ReleaseOutside:
            return "outside";
        case EventType::Tap:
            return "tap";
        case EventType::DoubleTap:
            return "double";
        default:
            return "?";
        }
    }
    // Presses and releases at one point and one moment; ms is what the double tap interval is
    // measured from.
    void tapAt(Vec2 p, double ms = 0) {
        rt.input().pointerDown(p, ms);
        rt.input().pointerUp(p, ms);
    }
    Runtime rt;
    // These four are borrowed: the tree owns the objects, so don't use a pointer once its object
    // has been removed.
    DisplayObject* screen = nullptr;
    DisplayObject* button = nullptr;
    DisplayObject* frame = nullptr;
    DisplayObject* label = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(InputTest, TopmostObjectUnderThePointerIsTheTarget) {
    EXPECT_EQ(rt.input().hitTarget({150, 140}), label);
    EXPECT_EQ(rt.input().hitTarget({105, 105}), frame);
    EXPECT_EQ(rt.input().hitTarget({700, 700}), screen);
    screen->setVisible(false);
    // With the screen hidden nothing else is under the point, and the stage itself answers instead
    // of null.
    EXPECT_EQ(rt.input().hitTarget({700, 700}), &rt.stage());
}

TEST_F(InputTest, TapIsPressAndReleaseOnOneObject) {
    tapAt({150, 140});
    EXPECT_EQ(log, (std::vector<std::string>{"press:label", "release:label", "tap:label"}));

    // Pressed on the frame, released on the label: a tap on the button that holds both.
    log.clear();
    rt.input().pointerDown({105, 105}, 1000);
    rt.input().pointerUp({150, 140}, 1000);
    // The release goes to what is under the pointer, the outside event to what was pressed, and
    // the tap to the nearest object that holds both.
    EXPECT_EQ(log, (std::vector<std::string>{"press:frame", "release:label", "outside:frame", "tap:button"}));
}

TEST_F(InputTest, ReleaseAwayFromThePressIsNoTapOnTheButtonButReachesTheStage) {
    int stageReleases = 0;
    rt.stage().on(
        EventType::Release, [&](Event&) { ++stageReleases; }, Unowned{});
    rt.input().pointerDown({150, 140}, 0);
    // Clears the press entry, so the comparison below covers the release alone.
    log.clear();
    rt.input().pointerUp({700, 1000}, 0);
    // The nearest object holding both the label and the screen is the screen itself, so the tap
    // goes there and the button hears none.
    EXPECT_EQ(log, (std::vector<std::string>{"release:screen", "outside:label", "tap:screen"}));
    EXPECT_EQ(stageReleases, 1);

    // Released where nothing is: the stage itself is the target, and no tap.
    screen->setScale(0.1);
    // At scale 0.1 the screen covers only 80 by 128, so (5, 5) hits it and (700, 1000) misses it.
    rt.input().pointerDown({5, 5}, 0);
    log.clear();
    rt.input().pointerUp({700, 1000}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"release:stage", "outside:screen"}));
    EXPECT_EQ(stageReleases, 2);
}

TEST_F(InputTest, ButtonThatAnswersForItsChildren) {
    button->setTouchChildren(false);
    // With its children no longer answering, the button is the target wherever one of them would
    // have been hit.
    EXPECT_EQ(rt.input().hitTarget({150, 140}), button);
    tapAt({150, 140});
    EXPECT_EQ(log.back(), "tap:button");
}

TEST_F(InputTest, CoverThatTakesNoTouchesLetsThemThrough) {
    // Added last, so it is drawn over the screen and is the first to be hit.
    auto* cover = rt.stage().addChild(box("cover", 0, 0, 800, 1280));
    EXPECT_EQ(rt.input().hitTarget({150, 140}), cover);
    cover->setTouchEnabled(false);
    cover->setTouchChildren(false);
    EXPECT_EQ(rt.input().hitTarget({150, 140}), label);
    // A cover at alpha 0 still catches touches (invisible hit areas rely on it).
    cover->setTouchEnabled(true);
    cover->setTouchChildren(true);
    cover->setAlpha(0);
    EXPECT_EQ(rt.input().hitTarget({150, 140}), cover);
}

TEST_F(InputTest, DoubleTapWithinTheInterval) {
    tapAt({150, 140}, 0);
    // One millisecond inside the interval; the pair at 2000 is one millisecond beyond it.
    tapAt({150, 140}, DOUBLE_TAP_MS - 1);
    EXPECT_EQ(log.back(), "double:label");
    log.clear();
    tapAt({150, 140}, 2000);
    tapAt({150, 140}, 2000 + DOUBLE_TAP_MS + 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "double:label"), 0);
    // A third quick tap after a double tap starts a new pair.
    tapAt({150, 140}, 5000);
    tapAt({150, 140}, 5100);
    tapAt({150, 140}, 5200);
    // The taps at 5000 and 5100 make the pair. If the one at 5200 could pair with 5100 again, the
    // count would be 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "double:label"), 1);
}

TEST_F(InputTest, HitsFollowRotationAndScale) {
    button->setRotation(90);
    button->setScale(0.5);
    // The frame now spans x 60..100, y 100..200 on the stage.
    EXPECT_EQ(rt.input().hitTarget({80, 190}), frame);
    EXPECT_EQ(rt.input().hitTarget({150, 140}), screen);
}

TEST_F(InputTest, TapHandlerThatEmptiesTheScreenIsSafe) {
    // The handler removes the label while its release is still being handled, so the input code
    // can't count on the pressed object being in the tree afterwards.
    label->on(
        EventType::Release, [this](Event&) { screen->removeAllChildren(); }, Unowned{});
    tapAt({150, 140});
    EXPECT_EQ(screen->numChildren(), 0u);
    // The tap would follow the release, but by then the label is gone and must not receive it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "tap:label"), 0);
    tapAt({150, 140});  // and the next touch lands on what is left
    EXPECT_EQ(log.back(), "tap:screen");
}

TEST_F(InputTest, DragFollowsThePointerInTheParentSpace) {
    screen->setScale(2);  // the button's parent is scaled: moves halve in its space
    // startDrag is given no point, so this move supplies the position the drag is measured from.
    rt.input().pointerMove({240, 240});
    rt.input().startDrag(*button);
    rt.input().pointerMove({340, 440});
    // The pointer moved by (100, 200) on the stage, which is (50, 100) at scale 2, added to the
    // start at (100, 100).
    EXPECT_NEAR(button->x(), 150, 1e-9);
    EXPECT_NEAR(button->y(), 200, 1e-9);
    rt.input().stopDrag();
    rt.input().pointerMove({0, 0});
    EXPECT_NEAR(button->x(), 150, 1e-9);

    // With true the button jumps to the pointer instead of keeping its distance. (600, 100) is
    // (300, 50) in the parent's space, where the limits apply too, so x is held at 100 and y stays
    // 50.
    rt.input().startDrag(*button, true, Rect::of(0, 0, 100, 100));
    rt.input().pointerMove({600, 100});
    EXPECT_NEAR(button->x(), 100, 1e-9);  // held inside the limits
    EXPECT_NEAR(button->y(), 50, 1e-9);
}

TEST_F(InputTest, KeysGoToTheStageAndCanBeSuppressed) {
    std::vector<std::string> keys;
    rt.stage().on(
        EventType::Key,
        [&](Event& e) {
            keys.push_back(e.name);
            if (e.name == "back") e.preventDefault();
        },
        Unowned{});
    // key() returns true when a listener called preventDefault, so the caller can tell that the
    // key was dealt with.
    EXPECT_TRUE(rt.input().key("back"));
    EXPECT_FALSE(rt.input().key("space"));
    EXPECT_EQ(keys, (std::vector<std::string>{"back", "space"}));
}

// --- modal layers and keys ----------------------------------------------------------------

TEST_F(InputTest, AModalLayerTakesEveryTouchBelowItButItsOwnChildrenAnswer) {
    // A small panel with no shade of its own, over the button.
    auto* panel = rt.stage().addChild(box("panel", 300, 300, 200, 200));
    auto* close = panel->addChild(box("close", 320, 320, 40, 40));
    panel->setModal(true);
    struct Case {
        Vec2 at;
        DisplayObject* expected;
    };
    // The first two points lie outside the panel's 300 to 500 square and still go to it; only the
    // close box answers for itself.
    for (const Case c :
         {Case{{150, 140}, panel}, Case{{700, 700}, panel}, Case{{330, 330}, close}, Case{{400, 450}, panel}})
        EXPECT_EQ(rt.input().hitTarget(c.at), c.expected) << c.at.x << "," << c.at.y;
    log.clear();
    tapAt({150, 140});
    EXPECT_TRUE(std::find(log.begin(), log.end(), "tap:button") == log.end() &&
                std::find(log.begin(), log.end(), "tap:label") == log.end());
    // Hidden, it takes nothing.
    panel->setVisible(false);
    EXPECT_EQ(rt.input().hitTarget({150, 140}), label);
    // A hidden layer must not count as modal, or it would swallow input with nothing on show.
    EXPECT_EQ(rt.input().topModal(), nullptr);
}

TEST_F(InputTest, KeysGoToTheTopModalLayerElseToTheFocusAndClimbToTheStage) {
    std::vector<std::string> keys;
    // Writes an entry for each listening object the key reaches, with no target test, so the order
    // of entries shows the climb.
    auto listen = [&](DisplayObject& o) {
        o.on(
            EventType::Key, [&keys, &o](Event& e) { keys.push_back(o.name() + ":" + e.name); }, Unowned{});
    };
    auto* panel = rt.stage().addChild(box("panel", 300, 300, 200, 200));
    // Index 0 puts it beneath the screen. It gets no listener, so a key sent to it shows up only
    // as the stage's entry.
    auto* lower = rt.stage().addChildAt(box("lower", 0, 0, 10, 10), 0);
    lower->setModal(true);
    for (DisplayObject* o : {static_cast<DisplayObject*>(&rt.stage()), screen, panel}) listen(*o);
    rt.input().key("a");
    EXPECT_EQ(keys, (std::vector<std::string>{"stage:a"})) << "a modal layer drawn below nothing still takes keys";
    lower->setVisible(false);
    keys.clear();
    rt.input().setKeyFocus(screen);
    rt.input().key("b");
    EXPECT_EQ(keys, (std::vector<std::string>{"screen:b", "stage:b"}));
    keys.clear();
    // The key focus is still the screen, so this shows that a visible modal layer comes before the
    // focus.
    panel->setModal(true);
    rt.input().key("c");
    EXPECT_EQ(keys, (std::vector<std::string>{"panel:c", "stage:c"})) << "the screen below the panel hears nothing";
}

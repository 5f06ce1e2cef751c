/*
 * Checks how a Clip plays its timeline: jumps by number and label, looping, tweening, layer
 * lifetimes, thinned placement, frame actions and pausing. The fixture fills the runtime's library
 * with symbols; the tests build Clips from them and move them with rt.tick() or a goto call. A
 * goto takes effect at once, while playback advances only on a tick, and the expected numbers rest
 * on that difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/display/Timeline.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/scene/Library.hpp"

using namespace eng;

namespace {

/// A library with a dot, and a 20-frame clip "walk": a "body" layer moving x 0 -> 100 over
/// frames 1-11, a "hat" layer present on frames 5-8 only (at x 7), labels, a stop, and a signal.
class ClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Symbol dot{"dot", "test", ShapeSymbol{}};
        rt.library().addSymbol(dot);

        ClipSymbol walk;
        walk.totalFrames = 20;
        walk.labels = {{"start", 1}, {"middle", 10}, {"end", 20}};
        Layer body{"body", "dot", 1, 20, {}};
        Keyframe k1{1, {}};
        // The tween flag sits on the key that starts the span, so x gains 10 per frame from frame
        // 1 to frame 11. The second key sets no tween, and its values hold to frame 20.
        k1.at.tween = true;
        Keyframe k2{11, {}};
        k2.at.x = 100;
        k2.at.alpha = 0.5;
        body.keys = {k1, k2};
        Keyframe hatKey{5, {}};
        hatKey.at.x = 7;
        Layer hat{"hat", "dot", 5, 8, {hatKey}};
        // Layer order is stacking order from the bottom up: the body gets child index 0 and the
        // hat index 1.
        walk.layers = {body, hat};
        walk.signals[15] = {"HALFWAY"};
        walk.actions[20] = {"stop"};
        rt.library().addSymbol(Symbol{"walk", "test", walk});
    }
    // The stage owns the clip, so the returned pointer is good only while the clip stays in the
    // tree.
    Clip* makeWalk() { return rt.stage().add(std::make_unique<Clip>(rt.library(), "walk", "walker")); }
    Runtime rt;
};

}  // namespace

TEST_F(ClipTest, LabelsFramesAndGoto) {
    Clip* c = makeWalk();
    EXPECT_EQ(c->totalFrames(), 20);
    EXPECT_EQ(c->currentFrame(), 1);
    EXPECT_TRUE(c->playing());
    c->gotoAndStop("middle");
    EXPECT_EQ(c->currentFrame(), 10);
    EXPECT_FALSE(c->playing());
    c->gotoAndStop(14);
    EXPECT_EQ(c->currentLabel(), "middle");  // nearest label at or before
    // An unknown label leaves the clip where it is, whereas a number out of range is clamped to
    // 1..20: 99 gives 20 and -3 gives 1.
    c->gotoAndStop("no such label");
    EXPECT_EQ(c->currentFrame(), 14);
    c->gotoAndStop(99);
    EXPECT_EQ(c->currentFrame(), 20);
    c->gotoAndStop(-3);
    EXPECT_EQ(c->currentFrame(), 1);
    c->gotoAndPlay("middle");
    rt.tick();
    EXPECT_EQ(c->currentFrame(), 11);
}

TEST_F(ClipTest, PlaysOneFramePerTickAndStopsWhereTheArtSays) {
    Clip* c = makeWalk();
    rt.tick();  // the first tick shows frame 1
    EXPECT_EQ(c->currentFrame(), 1);
    // The first tick only showed frame 1, so 19 more reach frame 20, where the "stop" action ends
    // playback before the clip can wrap.
    for (int i = 0; i < 19; ++i) rt.tick();
    EXPECT_EQ(c->currentFrame(), 20);
    EXPECT_FALSE(c->playing());
    rt.tick();
    EXPECT_EQ(c->currentFrame(), 20);
}

TEST_F(ClipTest, LoopsBackToTheFirstFrame) {
    ClipSymbol loop;
    loop.totalFrames = 3;
    rt.library().addSymbol(Symbol{"loop", "test", loop});
    Clip* c = rt.stage().add(std::make_unique<Clip>(rt.library(), "loop"));
    std::vector<int> seen;
    // This symbol has no stop action, so seven ticks make two full rounds and one more wrap to
    // frame 1.
    for (int i = 0; i < 7; ++i) {
        rt.tick();
        seen.push_back(c->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}

TEST_F(ClipTest, KeyframesAreInterpolated) {
    Clip* c = makeWalk();
    auto* body = c->childByName("body");
    ASSERT_NE(body, nullptr);
    // Frame 6 is halfway between the keys at 1 and 11, hence 50; frame 15 lies past the last key
    // and keeps its 100.
    const std::pair<int, double> xs[] = {{1, 0}, {6, 50}, {11, 100}, {15, 100}};
    for (auto [frame, x] : xs) {
        c->gotoAndStop(frame);
        EXPECT_NEAR(body->x(), x, 1e-9) << "frame " << frame;
    }
    // Alpha goes from 1 to 0.5 over the same span, so the halfway frame has 0.75.
    c->gotoAndStop(6);
    EXPECT_NEAR(body->alpha(), 0.75, 1e-9);
}

TEST_F(ClipTest, CodePlacementWinsOverTheTimeline) {
    Clip* c = makeWalk();
    auto* body = c->childByName("body");
    body->setX(-40);
    // The timeline alone would put x at 50 on this frame; once code has set a value, later
    // placements must leave it.
    c->gotoAndStop(6);
    EXPECT_EQ(body->x(), -40);
    body->setVisible(false);
    c->gotoAndStop(7);
    EXPECT_FALSE(body->visible());
}

TEST_F(ClipTest, LayerInstancesExistOnlyOnTheirFrames) {
    Clip* c = makeWalk();
    EXPECT_EQ(c->childByName("hat"), nullptr);
    c->gotoAndStop(5);
    DisplayObject* hat = c->childByName("hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(c->childIndex(hat), 1);  // above the body, as its layer is
    c->gotoAndStop(8);
    EXPECT_EQ(c->childByName("hat"), hat);  // the same instance across its span
    c->gotoAndStop(9);
    EXPECT_EQ(c->childByName("hat"), nullptr);

    // Something added by code stays put, and the layer goes back under it.
    auto* mine = c->addChild(std::make_unique<DisplayObject>("mine"));
    // At frame 9 the children are body 0 and mine 1. Coming back into the hat's span inserts the
    // hat at 1 and pushes mine up to 2.
    c->gotoAndStop(6);
    EXPECT_EQ(c->childIndex(c->childByName("hat")), 1);
    EXPECT_EQ(c->childIndex(mine), 2);
}

TEST_F(ClipTest, PlacedEveryOtherFrameItStillPlaysEveryFrameAndJumpsPlaceAtOnce) {
    Clip* c = makeWalk();
    // With a spacing of 2, a playing clip writes tweened values to its children on every second
    // tick only. Frames, actions and arriving layers are not thinned, and a goto places at once.
    c->setPlacementEvery(2);
    DisplayObject* body = c->childByName("body");
    ASSERT_NE(body, nullptr);
    std::vector<int> actions;
    for (int f = 2; f <= 6; ++f) c->addFrameAction(f, [&actions, f] { actions.push_back(f); });

    c->gotoAndPlay(2);  // a jump: placed at once
    EXPECT_NEAR(body->x(), 10, 1e-9);
    // Frame by frame as it plays: the frame placed (the held ones keep the last placement),
    // and where the hat, which comes in on a held frame, stands.
    struct Step {
        int frame;
        double bodyX;
        bool hat;
    };
    // The body's own x is (frame - 1) * 10, so frame 4 gives 30 and frame 6 gives 50, while frames
    // 3 and 5 repeat the value before them.
    const Step steps[] = {{3, 10, false}, {4, 30, false}, {5, 30, true}, {6, 50, true}};
    for (const Step& s : steps) {
        rt.tick();
        EXPECT_EQ(c->currentFrame(), s.frame);
        EXPECT_NEAR(body->x(), s.bodyX, 1e-9) << "frame " << s.frame;
        DisplayObject* hat = c->childByName("hat");
        ASSERT_EQ(hat != nullptr, s.hat) << "frame " << s.frame;
        if (hat) {
            EXPECT_EQ(hat->x(), 7) << "a layer that comes in is placed whatever the frame";
        }
    }
    EXPECT_EQ(actions, (std::vector<int>{2, 3, 4, 5, 6})) << "every frame's action runs";

    rt.tick();  // frame 7, held
    EXPECT_NEAR(body->x(), 50, 1e-9);
    c->gotoAndStop(9);
    EXPECT_NEAR(body->x(), 80, 1e-9) << "a jump places at once";
    // Another clip set going on a held frame is held on the same frames as the first.
    Clip* other = makeWalk();
    other->setPlacementEvery(2);
    // This run starts on the other parity: frame 3 is now placed and frame 4 held, the reverse of
    // the first run. The rhythm follows the runtime's ticks and not the frame number.
    c->gotoAndPlay(2);
    rt.tick();
    rt.tick();  // a held frame of the first
    other->gotoAndPlay(2);
    DisplayObject* otherBody = other->childByName("body");
    for (int i = 0; i < 4; ++i) {
        const double x = body->x(), otherX = otherBody->x();
        rt.tick();
        // The clips are on different frames, so positions cannot be compared; what must agree is
        // whether each body moved on this tick. Both stay within frames 2-8, where every placement
        // changes x.
        EXPECT_EQ(body->x() != x, otherBody->x() != otherX) << "tick " << i;
    }
    ASSERT_EQ(c->currentFrame(), 8);
    EXPECT_NEAR(body->x(), 60, 1e-9) << "held at frame 7's placement";
    c->setPlacementEvery(1);
    EXPECT_NEAR(body->x(), 70, 1e-9) << "back to every frame: the held frame is placed at once";
    rt.tick();
    EXPECT_NEAR(body->x(), 80, 1e-9);
}

TEST_F(ClipTest, FrameActionsAndSignalsFireOncePerFrameVisit) {
    Clip* c = makeWalk();
    int atThree = 0, atOne = 0;
    std::vector<std::string> signals;
    c->addFrameAction(3, [&] { ++atThree; });
    c->addFrameAction(1, [&] { ++atOne; });
    rt.stage().on(
        EventType::Signal, [&](Event& e) { signals.push_back(e.name); }, Unowned{});

    rt.tick();
    EXPECT_EQ(atOne, 1);  // frame 1 runs its action on the first tick
    // The jump itself runs the frame's action, with no tick in between, so the count is already 1
    // here.
    c->gotoAndStop(3);
    c->gotoAndStop(3);
    EXPECT_EQ(atThree, 1);  // staying on a frame is not a new visit
    c->gotoAndPlay(2);
    rt.tick();
    EXPECT_EQ(atThree, 2);
    // Enough ticks to pass frame 15 and come to rest at 20; a clip that went on looping would
    // signal a second time.
    for (int i = 0; i < 30; ++i) rt.tick();
    EXPECT_EQ(signals, (std::vector<std::string>{"HALFWAY"}));  // climbs to the stage, once
    c->gotoAndStop(15);
    EXPECT_EQ(signals.size(), 2u);
}

TEST_F(ClipTest, AnActionMayDiscardItsOwnClip) {
    Clip* c = makeWalk();
    bool later = false;
    // The action runs inside gotoAndPlay, so the clip leaves the stage while its own call is still
    // active. After that the test reads only the stage and a local flag, not c.
    c->addFrameAction(2, [&] { rt.stage().removeAllChildren(); });
    c->addFrameAction(3, [&] { later = true; });
    c->gotoAndPlay(2);
    for (int i = 0; i < 5; ++i) rt.tick();
    EXPECT_EQ(rt.stage().numChildren(), 0u);
    EXPECT_FALSE(later);
}

TEST_F(ClipTest, FramePropertyTweensTheTimeline) {
    Clip* c = makeWalk();
    // A tween feeds fractions in, and the clip lands on a whole frame, which is also what the
    // property reads back.
    EXPECT_TRUE(c->setProperty("frame", 6.4));
    EXPECT_EQ(c->currentFrame(), 6);
    EXPECT_EQ(c->property("frame"), 6);
}

TEST_F(ClipTest, UnknownSymbolGivesAnEmptyClip) {
    Clip c(rt.library(), "missing");
    EXPECT_EQ(c.totalFrames(), 1);
    EXPECT_EQ(c.numChildren(), 0u);
}

TEST_F(ClipTest, AHeldSubtreeKeepsItsFramesAndItsPerTickHandlersWait) {
    ClipSymbol loop;
    loop.totalFrames = 10;
    rt.library().addSymbol(Symbol{"ten", "test", loop});
    auto* holder = rt.stage().addChild(std::make_unique<DisplayObject>("holder"));
    Clip* clip = holder->add(std::make_unique<Clip>(rt.library(), "ten"));
    int ticks = 0;
    // Connecting with the clip as owner ties the handler to it, so pausing its parent silences the
    // handler too.
    rt.onEnterFrame.connect([&] { ++ticks; }, *clip);
    rt.tick();
    const int frame = clip->currentFrame();
    holder->setPaused(true);
    for (int i = 0; i < 5; ++i) rt.tick();
    EXPECT_EQ(clip->currentFrame(), frame);
    EXPECT_EQ(ticks, 1);
    holder->setPaused(false);
    rt.tick();
    // The clip resumes with the next frame; the five ticks spent paused are not caught up.
    EXPECT_EQ(clip->currentFrame(), frame + 1);
    EXPECT_EQ(ticks, 2);
}

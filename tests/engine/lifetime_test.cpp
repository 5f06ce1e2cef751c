// Refs, owners and unowned handlers: what holds on to art must let go when the art goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/display/Stage.hpp"
#include "engine/display/Timeline.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/scene/Library.hpp"
#include "support/Box.hpp"

using namespace eng;
using testing_support::box;

namespace {

// Builds a runtime with a two-layer panel clip on a fresh screen, so that each test can destroy
// art in a chosen way and then see what its refs, watches and handlers report. The runtime owns
// the tree through its stage, while the screen and clip pointers here only borrow from it and
// dangle once that art is removed. Members are destroyed in reverse order, so an object held in
// kept goes before the runtime.
class LifetimeTest : public ::testing::Test {
public:
    void SetUp() override {
        rt.library().addSymbol(Symbol{"dot", "test", ShapeSymbol{}});
        // A panel whose "star" exists on frames 1 to 5 only, as art a frame change destroys.
        ClipSymbol panel;
        panel.totalFrames = 10;
        // The "frame" layer spans all ten frames, so unlike "star" it survives frame changes and
        // goes only with its clip.
        panel.layers = {Layer{"star", "dot", 1, 5, {Keyframe{1, {}}}}, Layer{"frame", "dot", 1, 10, {Keyframe{1, {}}}}};
        rt.library().addSymbol(Symbol{"panel", "test", panel});
        freshScreen();
    }
    void freshScreen() {
        screen = rt.stage().add(std::make_unique<DisplayObject>("screen"));
        clip = screen->add(std::make_unique<Clip>(rt.library(), "panel", "panel"));
        // Stopped, so that a tick does not move the clip off its frame unless a test plays it.
        clip->stop();
    }
    Runtime rt;
    std::unique_ptr<DisplayObject> kept;
    DisplayObject* screen = nullptr;
    Clip* clip = nullptr;
};

}  // namespace

TEST_F(LifetimeTest, ARefReadsNullOnceItsObjectIsGoneWhicheverWayItGoes) {
    struct Case {
        const char* name;
        const char* held;  ///< what the ref points at: "star" (a timeline instance) or "box"
        // Takes the fixture as an argument, so screen and clip are read when the case runs, after
        // freshScreen has replaced them. The members are public because a test body, being a
        // derived class, could not reach protected ones through a LifetimeTest reference.
        std::function<void(LifetimeTest&)> act;
        bool gone;
    };
    const Case cases[] = {
        {"a frame change past the instance's span", "star", [](LifetimeTest& t) { t.clip->gotoAndStop(7); }, true},
        {"a frame change within the span", "star", [](LifetimeTest& t) { t.clip->gotoAndStop(4); }, false},
        {"the clip played past the span", "star",
         [](LifetimeTest& t) {
             t.clip->play();
             // At one frame a tick, eight ticks lead from frame 1 to frame 9, past the span's end
             // at 5.
             for (int i = 0; i < 8; ++i) t.rt.tick();
         },
         true},
        {"its parent emptied", "box", [](LifetimeTest& t) { t.screen->removeAllChildren(); }, true},
        {"the whole screen discarded", "star", [](LifetimeTest& t) { t.rt.stage().removeChild(t.screen); }, true},
        {"moved to another parent", "box",
         [](LifetimeTest& t) { t.rt.stage().addChild(t.screen->find("box")->removeFromParent()); }, false},
        {"taken out and kept", "box", [](LifetimeTest& t) { t.kept = t.screen->find("box")->removeFromParent(); },
         false},
    };
    for (const auto& c : cases) {
        freshScreen();
        screen->addChild(box("box", 0, 0, 10, 10));
        // Once the case has acted, this pointer may dangle: it is compared only when the object
        // should have survived.
        DisplayObject* raw = screen->find(c.held);
        ASSERT_NE(raw, nullptr) << c.name;
        Ref<DisplayObject> ref = raw;
        // A copy keeps a watch of its own: that is what is tested.
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
        const Ref<DisplayObject> copy = ref;
        const Ref<DisplayObject> screenLeft = screen;  // some cases destroy the screen itself
        c.act(*this);
        EXPECT_EQ(ref.get() == nullptr, c.gone) << c.name;
        EXPECT_EQ(copy.get() == nullptr, c.gone) << c.name << " (a copy)";
        if (!c.gone) {
            EXPECT_EQ(ref.get(), raw) << c.name;
        }
        // Null when the case already discarded the screen, which must not be removed twice.
        if (screenLeft) rt.stage().removeChild(screenLeft);
    }
}

TEST_F(LifetimeTest, ARefToAnInstanceTheTimelineMakesAgainIsNotTheNewOne) {
    Ref<DisplayObject> star = clip->find("star");
    // Frame 8 lies outside the span 1 to 5, so the instance is destroyed. Going straight to frame
    // 2 would keep it, as a change within the span does.
    clip->gotoAndStop(8);
    clip->gotoAndStop(2);  // a fresh "star" is made
    ASSERT_NE(clip->find("star"), nullptr);
    EXPECT_EQ(star.get(), nullptr) << "the old instance is gone; finding the name again gives the new one";
}

TEST_F(LifetimeTest, RefsConvertAndCompareLikePointers) {
    Ref<Clip> asClip = clip;
    Ref<DisplayObject> asObject = asClip;
    EXPECT_EQ(asObject.get(), static_cast<DisplayObject*>(clip));
    EXPECT_TRUE(asClip == clip);
    EXPECT_EQ(asClip->name(), "panel");
    Ref<Clip> none;
    EXPECT_FALSE(none);
    none = nullptr;
    EXPECT_EQ(none.get(), nullptr);
    asClip.reset();
    EXPECT_EQ(asClip.get(), nullptr);
    EXPECT_NE(asObject.get(), nullptr) << "reset lets go of one ref only";
}

TEST_F(LifetimeTest, HandlersGoWithTheirOwnerAndUnownedOnesStay) {
    int owned = 0, unowned = 0, called = 0;
    auto owner = std::make_unique<DisplayObject>("owner");
    rt.onEnterFrame.connect([&] { ++owned; }, *owner);
    rt.onEnterFrame.connect([&] { ++unowned; }, Unowned{});
    screen->on(
        EventType::Signal, [&](Event&) { ++owned; }, owner->watch());
    rt.tweens().delayedCall(
        Seconds{0.5}, [&] { ++called; }, *owner);
    rt.tweens().value(*owner, Seconds{1}, 0, 1, [&](double) { ++called; });
    rt.tick();
    EXPECT_EQ(owned, 1);
    owner.reset();
    screen->sendSignal("PING");
    // The unowned handler ran once before these ticks and runs on each of them: 1 + 120 = 121.
    for (int i = 0; i < 120; ++i) rt.tick();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(unowned, 121);
    EXPECT_EQ(called, 1) << "only the value tween's first step ran before its owner went";
    // A dead owner's handler is removed from the list, not merely skipped.
    EXPECT_EQ(rt.onEnterFrame.size(), 1u);
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
}

TEST_F(LifetimeTest, ADefaultWatchIsNeverAliveAndAnUnownedOneAlways) {
    EXPECT_FALSE(Watch{}.alive());
    EXPECT_TRUE(Watch(Unowned{}).alive());
    EXPECT_FALSE(Watch(Unowned{}).owned());
    Callback none;
    EXPECT_FALSE(none);
    none();  // does nothing
    int n = 0;
    auto owner = std::make_unique<Lifetime>();
    Callback cb(*owner, [&] { ++n; });
    cb();
    owner.reset();
    // The callback outlives its owner and checks it at each call, so this one leaves n at 1.
    cb();
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(cb.ownerAlive());
}

TEST_F(LifetimeTest, RefsIntoABusyScreenAllLetGoWhenFramesAndScreensChange) {
    // Logic holding many refs into art that frame changes and a screen change destroy in bulk.
    std::vector<Clip*> panels;
    std::vector<Ref<DisplayObject>> stars, frames;
    for (int i = 0; i < 200; ++i) {
        auto* p = screen->add(std::make_unique<Clip>(rt.library(), "panel", "p" + std::to_string(i)));
        // Panels start spread over frames 1 to 10, so half of them have no "star" and begin with a
        // null ref.
        p->gotoAndStop(1 + i % 10);
        panels.push_back(p);
        stars.emplace_back(p->find("star"));
        frames.emplace_back(p->find("frame"));
    }
    for (int round = 0; round < 30; ++round) {
        for (std::size_t i = 0; i < panels.size(); ++i) {
            // Each round moves a panel three frames on, wrapping after 10. Panel 4 goes 5, 8, 1:
            // its star is destroyed, then made anew.
            const int f = 1 + static_cast<int>((i + static_cast<std::size_t>(round) * 3) % 10);
            panels[i]->gotoAndStop(f);
            // Refilled only when null, since a ref does not follow the name to a new instance. One
            // left pointing at a destroyed star would skip this and fail the comparison below.
            if (!stars[i]) stars[i] = panels[i]->find("star");
            // Whatever the frame, a ref is either the live instance or null, never a stale one.
            EXPECT_EQ(stars[i].get(), panels[i]->find("star"));
        }
        rt.tick();
    }
    // The pointers in panels dangle from here on, so only the refs are read.
    rt.stage().removeChild(screen);
    for (auto& r : stars) EXPECT_EQ(r.get(), nullptr);
    for (auto& r : frames) EXPECT_EQ(r.get(), nullptr);
}

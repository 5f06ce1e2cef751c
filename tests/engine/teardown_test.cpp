// A screen discarded in the middle of its animations must never be called into again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Timer.hpp"
#include "engine/anim/Tweens.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/scene/Library.hpp"
#include "support/Box.hpp"

using namespace eng;
using testing_support::box;

// Every kind of link that can reach a display object is made for each of the 300 parts while their
// screen lives: tween, delayed call, listener, frame action, signal and timer.
TEST(Teardown, DiscardingABusyScreenCancelsEverythingThatPointsAtIt) {
    Runtime rt;
    ClipSymbol spin;
    spin.totalFrames = 30;
    rt.library().addSymbol(Symbol{"spin", "test", spin});

    auto screenOwned = std::make_unique<DisplayObject>("screen");
    DisplayObject* screen = screenOwned.get();
    rt.stage().addChild(std::move(screenOwned));
    std::vector<DisplayObject*> parts;
    int calls = 0;
    std::vector<std::unique_ptr<Timer>> timers;
    for (int i = 0; i < 300; ++i) {
        DisplayObject* part = (i % 3 == 0) ? screen->addChild(std::make_unique<Clip>(rt.library(), "spin", "clip"))
                                           : screen->addChild(box("shape", 0, 0, 20, 20));
        // Twenty parts to a row: part 299 lands in column 19, row 14, at (760, 1120).
        const int column = i % 20, row = i / 20;
        part->setPosition(column * 40, row * 80);
        parts.push_back(part);
        TweenVars v;
        v.to = {{"x", 400.0}, {"rotation", 180.0}, {"alpha", 0.2}};
        v.repeat = -1;
        v.yoyo = true;
        // Callbacks write through a raw pointer, as game code does.
        v.onComplete = {*part, [part, &calls] {
                            part->setY(part->y() + 1);
                            ++calls;
                        }};
        rt.tweens().to(*part, Seconds{0.5 + (i % 7) * 0.1}, v);
        rt.tweens().delayedCall(
            Seconds{1.0 + i * 0.01},
            [part, &calls] {
                part->setScale(2);
                ++calls;
            },
            part->watch());
        // This handler is registered on the very part it captures, so it names no owner; the stage
        // handler below sits on an object that outlives the part and needs part->watch().
        part->on(
            EventType::Tap, [part](Event&) { part->setVisible(false); }, Unowned{});
        rt.stage().on(
            EventType::Release, [part](Event&) { part->setAlpha(1); }, part->watch());
        if (auto* clip = dynamic_cast<Clip*>(part)) clip->addFrameAction(10, [clip] { clip->setX(clip->x() + 1); });
        rt.onEnterFrame.connect([part] { part->setRotation(part->rotation() + 1); }, part->watch());
        if (i % 50 == 0) {
            // Six timers (i = 0, 50 ... 250) are kept by the test, not by the screen, so they go
            // on firing after it is gone. Only the watch on the handler keeps the dead part from
            // being written to.
            auto t = std::make_unique<Timer>(Millis{100}, 0);
            t->onTick.connect([part](Timer&) { part->setX(0); }, part->watch());
            t->start();
            timers.push_back(std::move(t));
        }
    }
    // Forty ticks are about 0.67 s: the tweens are under way and no delayed call is due yet, the
    // first waiting 1.0 s.
    for (int i = 0; i < 40; ++i) rt.tick();
    ASSERT_GT(rt.tweens().activeCount(), 0u);

    // From here on screen and the pointers in parts dangle.
    rt.stage().removeChild(screen);  // the screen and its 300 parts are destroyed here
    rt.input().pointerDown({10, 10}, rt.gameMs());
    rt.input().pointerUp({10, 10}, rt.gameMs());
    const int callsBefore = calls;
    // Ten seconds of ticks outlast the longest delay, 3.99 s, so a call left scheduled would show
    // up in calls.
    for (int i = 0; i < 600; ++i) rt.tick();
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(rt.tweens().activeCount(), 0u);
    // The connections must be gone from the signal, not merely skipped.
    EXPECT_EQ(rt.onEnterFrame.size(), 0u);
}

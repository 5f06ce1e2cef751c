/*
 * Drives the tween engine in fixed steps of a sixtieth of a second and compares property values,
 * callback logs and item counts with figures worked out by hand. A typical test makes tweens or
 * delayed calls, advances them with a set number of updates, then reads the target or a string log
 * whose order shows what ran before what. Table-driven tests build a fresh engine for each row, so
 * ids, counts and leftover items do not carry over. Since time moves only through explicit
 * updates, a delay or duration in seconds becomes a tick number: 0.5 s is tick 30. The last test
 * reaches the same engine through the runtime's own tick instead.
 */
#include "engine/anim/Tweens.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/display/Shape.hpp"

namespace {

using eng::DisplayObject;
using eng::Ease;
using eng::EaseKind;
using eng::Seconds;
using eng::TweenId;
using eng::Tweens;
using eng::TweenVars;
using eng::Unowned;
using Log = std::vector<std::string>;

// One sixtieth has no exact double, so sums of it carry a little rounding. Tests that expect an
// end on exactly tick 30 or 60 therefore also require the engine to end there whichever way the
// sum rounds.
constexpr Seconds kTick{1.0 / 60};

/// Writes every property set into a log, so a test sees what a tween touched and when.
class Recorder : public DisplayObject {
public:
    // Keeps a reference, so the log has to be declared before the recorder and outlive it.
    explicit Recorder(Log& log) : log_(log) {}
    bool setProperty(std::string_view n, double v) override {
        // Logged before the value is handed on, so the entry is there even if the base class
        // refuses the property. The base's answer is returned unchanged, which keeps unknown names
        // refused here too.
        log_.push_back("set " + std::string(n));
        return DisplayObject::setProperty(n, v);
    }

private:
    Log& log_;
};

// Linear easing makes expected values plain proportions: 0 to 100 over 60 ticks stands at 25 on
// tick 15. Delay, repeat, yoyo and callbacks keep their defaults until a test sets them on the
// returned copy.
TweenVars linearTo(std::vector<std::pair<std::string, double>> to) {
    TweenVars v;
    v.to = std::move(to);
    v.ease = Ease{EaseKind::Linear};
    return v;
}

class TweensTest : public ::testing::Test {
protected:
    // One update per tick rather than one large step, because several tests count how often a
    // setter or callback runs, not just where the value ends.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tw.update(kTick);
    }
    // The fixture outlives the locals of a test body, so items may still hold callbacks that
    // capture objects already gone. That is fine as long as nothing updates the engine after the
    // body ends.
    Tweens tw;
    Log log;
};

// --- values over time ----------------------------------------------------------------------

TEST_F(TweensTest, ToEasesAndLandsExactlyOnTheLastTick) {
    DisplayObject o;
    o.setX(0.1);
    TweenVars v;
    v.to = {{"x", 0.3}};
    tw.to(o, Seconds{1}, v);  // the default ease, QuadOut
    // Halfway, QuadOut gives 1 - (1 - 0.5)^2 = 0.75 of the distance, so x is 0.1 + 0.15 = 0.25.
    ticks(30);
    EXPECT_NEAR(o.x(), 0.1 + 0.2 * 0.75, 1e-12);
    // On tick 59 the eased progress is 1 - (1/60)^2, about 0.9997: very near the end, yet still
    // short of it, so the tween must still count as active.
    ticks(29);
    EXPECT_LT(o.x(), 0.3);
    EXPECT_EQ(tw.activeCount(), 1u);
    ticks(1);
    EXPECT_EQ(o.x(), 0.3);  // exact, although 0.1 + 0.2 * 1 is not
    EXPECT_EQ(tw.activeCount(), 0u);
    ticks(10);
    EXPECT_EQ(o.x(), 0.3);
}

TEST_F(TweensTest, TweensSeveralPropertiesAtOnce) {
    DisplayObject o;
    // Half a second is 30 ticks, so tick 15 is the middle. A fresh object has alpha 1 and rotation
    // 0, which puts the halfway values at 0.5 and 45.
    tw.to(o, Seconds{0.5}, linearTo({{"alpha", 0}, {"rotation", 90}}));
    ticks(15);
    EXPECT_NEAR(o.alpha(), 0.5, 1e-9);
    EXPECT_NEAR(o.rotation(), 45, 1e-9);
    ticks(15);
    EXPECT_EQ(o.alpha(), 0);
    EXPECT_EQ(o.rotation(), 90);
}

// Names are checked against the target when the tween is made, so a typing mistake surfaces at the
// call that contains it and not during some later update. The same name can be right for one
// target and wrong for another: "frame" is accepted on a clip and refused on a plain object.
TEST_F(TweensTest, AnUnknownPropertyIsRefusedWhenTheTweenIsMade) {
    struct Case {
        const char* name;
        bool clip;  ///< a clip also has "frame"
        const char* property;
        bool from;
        bool refused;
    };
    const Case cases[] = {
        {"a misspelt property", false, "aplha", false, true},
        {"a misspelt property of a from-tween", false, "scalex", true, true},
        {"a clip's own property on a plain object", false, "frame", false, true},
        {"a clip's own property on a clip", true, "frame", false, false},
        {"a plain property on a clip", true, "alpha", true, false},
    };
    for (const auto& c : cases) {
        Tweens tweens;
        std::unique_ptr<DisplayObject> o =
            c.clip ? std::make_unique<eng::Clip>("target") : std::make_unique<DisplayObject>("target");
        // The good property stands first on purpose of the check below: an engine that applied
        // properties one by one while checking them would have moved x before reaching the bad
        // name.
        auto v = linearTo({{"x", 10}, {c.property, 0}});
        v.onComplete = {Unowned{}, [&] { log.push_back(c.name); }};
        auto make = [&] { c.from ? tweens.from(*o, Seconds{0.1}, v) : tweens.to(*o, Seconds{0.1}, v); };
        if (!c.refused) {
            EXPECT_NO_THROW(make()) << c.name;
            continue;
        }
        try {
            make();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& e) {
            // The message has to contain the offending name. An exception of another type is not
            // caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.property), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(tweens.activeCount(), 0u) << c.name;
        // Matters most for the from-tween, which sets its values at once: x would read 10 if the
        // names were checked after setting.
        EXPECT_EQ(o->x(), 0) << c.name << ": a refused tween touches nothing";
    }
}

TEST_F(TweensTest, CallbacksAreGuardedByTheirOwnerNotOnlyTheTarget) {
    // The target outlives the owner of its callbacks: the tween plays on, the callbacks do not.
    struct Case {
        const char* name;
        double delay;
        int ownerGoesAtTick;
        Log expected;
    };
    // With a delay of 0.5 s the start falls on tick 30, so an owner gone after tick 10 sees
    // nothing. Without a delay the start comes on tick 1 and the completion on tick 60, so an
    // owner gone after tick 20 has seen only the start.
    const Case cases[] = {
        {"owner gone before the start", 0.5, 10, {}},
        {"owner gone mid-run", 0, 20, {"start"}},
        {"owner lives", 0, 0, {"start", "complete"}},
    };
    for (const auto& c : cases) {
        Tweens tweens;
        Log l;
        DisplayObject target;
        auto owner = std::make_unique<DisplayObject>("owner");
        auto v = linearTo({{"x", 100}});
        v.delay = Seconds{c.delay};
        // The first member of the pair is the guard, the second the function. The guard here is a
        // different object from the tween's target, so the two lifetimes can end separately.
        v.onStart = {*owner, [&] { l.push_back("start"); }};
        v.onComplete = {*owner, [&] { l.push_back("complete"); }};
        tweens.to(target, Seconds{1}, v);
        // The longest row needs 30 ticks of delay and 60 of running, so 120 leaves room for a late
        // callback to show up. Ticks count from 1, so ownerGoesAtTick 0 never matches and that
        // owner lives on.
        for (int i = 1; i <= 120; ++i) {
            tweens.update(kTick);
            if (i == c.ownerGoesAtTick) owner.reset();
        }
        EXPECT_EQ(l, c.expected) << c.name;
        EXPECT_EQ(target.x(), 100) << c.name << ": the tween itself still lands";
    }
}

TEST_F(TweensTest, StartValuesAreReadWhenTheDelayEnds) {
    Recorder o(log);
    auto v = linearTo({{"x", 100}});
    v.delay = Seconds{0.5};
    tw.to(o, Seconds{1}, v);
    ticks(10);
    o.setX(50);  // moved by someone else while the tween waits
    // Drops what was logged so far, so the emptiness check covers just the ticks that follow.
    log.clear();
    // Together with the first ten this makes 29 ticks, one short of the end of the delay.
    ticks(19);
    EXPECT_TRUE(log.empty()) << "a waiting tween leaves its target alone";
    EXPECT_EQ(o.x(), 50);
    ticks(31);  // the delay ended at tick 30; half the run since
    // The run goes from 50 to 100, so halfway is 50 + 50 * 0.5 = 75. Had the start value been read
    // when the tween was made, x would be 50 here.
    EXPECT_NEAR(o.x(), 75, 1e-9);
    ticks(30);
    EXPECT_EQ(o.x(), 100);
}

TEST_F(TweensTest, FromSetsTheGivenValuesAtOnceAndReturns) {
    DisplayObject o;
    o.setPosition(10, 20);
    auto v = linearTo({{"x", 110}, {"alpha", 0}});
    v.delay = Seconds{0.25};
    // The values held at this moment, x 10 and alpha 1, become the end of the tween; the given
    // ones become its start and are written straight away, before the delay has run.
    tw.from(o, Seconds{1}, v);
    EXPECT_EQ(o.x(), 110);  // before any update
    EXPECT_EQ(o.alpha(), 0);
    ticks(15);
    EXPECT_EQ(o.x(), 110);  // still waiting
    // The delay used 15 ticks, so this is tick 30 of the run: x = 110 + (10 - 110) * 0.5 = 60.
    ticks(30);
    EXPECT_NEAR(o.x(), 60, 1e-9);
    EXPECT_NEAR(o.alpha(), 0.5, 1e-9);
    ticks(30);
    EXPECT_EQ(o.x(), 10);
    // Not among the given properties, so it was never touched.
    EXPECT_EQ(o.y(), 20);
    EXPECT_EQ(o.alpha(), 1);
}

TEST_F(TweensTest, ValueTweenCallsTheSetterAndEndsOnB) {
    std::vector<double> got;
    TweenVars v;
    v.ease = Ease{EaseKind::Linear};
    tw.value(
        Unowned{}, Seconds{0.05}, 0.1, 0.7, [&](double x) { got.push_back(x); }, v);
    // The run lasts 0.05 s, or 3 ticks, at progress 1/3, 2/3 and 1: 0.1 + 0.6 / 3 = 0.3, then 0.5,
    // then 0.7. The two extra ticks show that the setter is not called after the end.
    ticks(5);
    // Stops the test on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 0.3, 1e-9);
    EXPECT_NEAR(got[1], 0.5, 1e-9);
    EXPECT_EQ(got[2], 0.7);
}

TEST_F(TweensTest, ZeroDurationCompletesAtTheNextUpdate) {
    DisplayObject o;
    int done = 0;
    auto v = linearTo({{"x", 42}});
    v.onComplete = {Unowned{}, [&] { ++done; }};
    // Even with no duration, nothing happens inside the call itself. The caller can rely on
    // onComplete not running before it has the id in hand.
    tw.to(o, Seconds{0}, v);
    EXPECT_EQ(o.x(), 0);
    EXPECT_EQ(done, 0);
    ticks(1);
    EXPECT_EQ(o.x(), 42);
    EXPECT_EQ(done, 1);
    ticks(5);
    EXPECT_EQ(done, 1);
}

// One row of the repeat table. The checkpoints must be in rising tick order, because the loop that
// reads them only moves forward.
struct RepeatCase {
    const char* name;
    int repeat;
    bool yoyo;
    std::vector<std::pair<int, double>> xAtTick;  ///< checkpoints of x, ticks counted from the start
    int completesAt;                              ///< the tick of onComplete; 0 = never
};

// A repeat of n gives n + 1 runs, and with yoyo every second run goes backwards. In "repeat 2
// yoyo", tick 75 is 15 ticks into the backward run, so x is 75; tick 135 is 15 into the third run,
// forward again, so x is 25. In "forever yoyo", tick 6075 comes after 101 whole runs and lies in a
// backward one, which gives 75.
TEST_F(TweensTest, RepeatAndYoyo) {
    // Linear 0 -> 100 in one second (60 ticks) in every case.
    const RepeatCase cases[] = {
        {"once", 0, false, {{30, 50}, {60, 100}, {90, 100}}, 60},
        {"repeat 1", 1, false, {{60, 100}, {75, 25}, {90, 50}, {120, 100}}, 120},
        {"repeat 1 yoyo ends back", 1, true, {{60, 100}, {75, 75}, {90, 50}, {120, 0}}, 120},
        {"repeat 2 yoyo ends out", 2, true, {{75, 75}, {135, 25}, {180, 100}}, 180},
        {"forever", -1, false, {{6015, 25}, {6045, 75}}, 0},
        {"forever yoyo", -1, true, {{6015, 25}, {6075, 75}}, 0},
    };
    for (const auto& c : cases) {
        Tweens tweens;
        DisplayObject o;
        int starts = 0, dones = 0, doneTick = 0, tick = 0;
        auto v = linearTo({{"x", 100}});
        v.repeat = c.repeat;
        v.yoyo = c.yoyo;
        v.onStart = {Unowned{}, [&] { ++starts; }};
        v.onComplete = {Unowned{}, [&] {
                            ++dones;
                            doneTick = tick;
                        }};
        tweens.to(o, Seconds{1}, v);
        for (const auto& [at, x] : c.xAtTick) {
            while (tick < at) {
                // Raised before the update, so onComplete, which runs inside it, stores the number
                // of the tick it runs on.
                ++tick;
                tweens.update(kTick);
            }
            // At tick 60 a repeating tween has to show the end of its run, 100, and not the start
            // of the next. The tolerance is wider than elsewhere because the endless rows pass
            // through more than 6000 steps.
            EXPECT_NEAR(o.x(), x, 1e-6) << c.name << " at tick " << at;
        }
        // The start is reported once for the whole tween, not once for each run.
        EXPECT_EQ(starts, 1) << c.name;
        EXPECT_EQ(dones, c.completesAt ? 1 : 0) << c.name;
        EXPECT_EQ(doneTick, c.completesAt) << c.name;
        EXPECT_EQ(tweens.activeCount(), c.completesAt ? 0u : 1u) << c.name;
    }
}

TEST_F(TweensTest, ThroughBendsThePathThroughThePoint) {
    DisplayObject o;
    auto v = linearTo({{"x", 100}, {"y", 0}});
    // The path is a quadratic curve that passes through this point at half progress. Its control
    // point is twice the point less the middle of the two ends: x = 2 * 50 - 50 = 50 and y = 2 *
    // 50 - 0 = 100.
    v.through = eng::Vec2{50, 50};
    tw.to(o, Seconds{1}, v);
    ticks(15);
    // Control point (50, 100): at u = 1/4, x = 2 * 1/4 * 3/4 * 50 + 1/16 * 100, y = 2 * 1/4 * 3/4 * 100.
    EXPECT_NEAR(o.x(), 25, 1e-9);
    EXPECT_NEAR(o.y(), 37.5, 1e-9);
    ticks(15);
    EXPECT_NEAR(o.x(), 50, 1e-9);
    EXPECT_NEAR(o.y(), 50, 1e-9);
    ticks(30);
    EXPECT_EQ(o.x(), 100);
    EXPECT_EQ(o.y(), 0);
}

TEST_F(TweensTest, ThroughWithOneCoordinateReturnsTheOtherToItsStart) {
    DisplayObject o;
    o.setPosition(0, 10);
    auto v = linearTo({{"x", 100}});
    // Only x has an end value, so y starts and ends at 10. Its control value is 2 * -30 - 10 =
    // -70, and halfway y = 0.25 * 10 + 0.5 * -70 + 0.25 * 10 = -30.
    v.through = eng::Vec2{50, -30};
    tw.to(o, Seconds{1}, v);
    ticks(30);
    EXPECT_NEAR(o.y(), -30, 1e-9);
    ticks(30);
    EXPECT_EQ(o.x(), 100);
    EXPECT_EQ(o.y(), 10);
}

// --- callbacks and order ---------------------------------------------------------------------

TEST_F(TweensTest, OnStartComesOnceBeforeTheFirstSetAndOnCompleteAfterTheLast) {
    Recorder o(log);
    auto v = linearTo({{"x", 100}});
    v.delay = Seconds{0.5};
    v.repeat = 1;
    v.onStart = {Unowned{}, [&] { log.push_back("start"); }};
    // Reads the target inside the callback: 100 in the text shows that the final value was written
    // before the completion was announced.
    v.onComplete = {Unowned{}, [&] { log.push_back("complete x=" + std::to_string(static_cast<int>(o.x()))); }};
    tw.to(o, Seconds{0.05}, v);
    ticks(29);
    EXPECT_TRUE(log.empty());
    // The tick on which the delay ends both starts the tween and writes progress 0, so onStart and
    // one set arrive together, in that order.
    ticks(1);
    EXPECT_EQ(log, (Log{"start", "set x"}));
    ticks(100);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.back(), "complete x=100");
    EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
    // Start tick + 2 runs of 3 ticks, the first tick of the run sitting at progress 0.
    EXPECT_EQ(std::count(log.begin(), log.end(), "set x"), 7);
}

TEST_F(TweensTest, ItemsUpdateInCreationOrder) {
    for (int i = 0; i < 3; ++i)
        tw.value(Unowned{}, Seconds{1}, 0, 1, [&, i](double) { log.push_back("tween " + std::to_string(i)); });
    tw.delayedCall(
        Seconds{0}, [&] { log.push_back("call"); }, Unowned{});
    tw.value(Unowned{}, Seconds{1}, 0, 1, [&](double) { log.push_back("tween 3"); });
    ticks(1);
    // Tweens and delayed calls share one order of creation; the call does not run before or after
    // the tweens as a group.
    EXPECT_EQ(log, (Log{"tween 0", "tween 1", "tween 2", "call", "tween 3"}));

    // Two tweens on one property: the later one writes last.
    DisplayObject o;
    tw.to(o, Seconds{1}, linearTo({{"x", 100}}));
    tw.to(o, Seconds{1}, linearTo({{"x", -100}}));
    // Both tweens write x on each tick, one towards 100 and one towards -100, and the value of the
    // second one stands.
    ticks(60);
    EXPECT_EQ(o.x(), -100);
}

TEST_F(TweensTest, ItemsMadeDuringAnUpdateWaitForTheNext) {
    DisplayObject o;
    auto first = linearTo({{"x", 10}});
    first.onComplete = {Unowned{}, [&] {
                            log.push_back("first done");
                            tw.to(o, Seconds{1}, linearTo({{"x", 70}}));
                            tw.delayedCall(
                                Seconds{0}, [&] { log.push_back("call"); }, Unowned{});
                            tw.value(Unowned{}, Seconds{0}, 0, 1, [&](double) { log.push_back("value"); });
                        }};
    tw.to(o, Seconds{0}, first);
    // A later item of the same update still runs; the new ones do not.
    tw.delayedCall(
        Seconds{0}, [&] { log.push_back("old call"); }, Unowned{});
    ticks(1);
    // The completion made three new items while the update was still going on. None of them has
    // run, though two have no time to wait, while the old call made before the update has.
    EXPECT_EQ(log, (Log{"first done", "old call"}));
    EXPECT_EQ(o.x(), 10);  // the follow-up tween has not moved it yet
    // The follow-up tween, the new call and the new value tween; the two items that ran have been
    // removed.
    EXPECT_EQ(tw.activeCount(), 3u);
    ticks(1);
    EXPECT_EQ(log, (Log{"first done", "old call", "call", "value"}));
    // The follow-up reads its start value on its own first update, after x had reached 10, and
    // then moves (70 - 10) / 60 = 1.
    EXPECT_NEAR(o.x(), 11, 1e-9);  // one tick of 60 on the way from 10 to 70
}

TEST_F(TweensTest, DelayedCallsRunAfterTheirGameTime) {
    struct Case {
        double delay;
        int runsAt;  ///< the tick it runs on
    };
    // A call runs on the first tick whose total time reaches its delay. So 0.02 s, which is 1.2
    // ticks, waits for tick 2, while 0 and exactly one tick both run on tick 1.
    const Case cases[] = {{0, 1}, {1.0 / 60, 1}, {0.5, 30}, {1, 60}, {2.5, 150}, {0.02, 2}};
    for (const auto& c : cases) {
        Tweens tweens;
        int ranAt = 0, runs = 0;
        for (int tick = 1; tick <= 200; ++tick) {
            if (tick == 1)
                tweens.delayedCall(
                    Seconds{c.delay}, [&] { ++runs; }, Unowned{});
            tweens.update(kTick);
            // Keeps the first tick only. The separate count over all 200 ticks shows that the call
            // does not come again.
            if (runs && !ranAt) ranAt = tick;
        }
        EXPECT_EQ(ranAt, c.runsAt) << "delay " << c.delay;
        EXPECT_EQ(runs, 1) << "delay " << c.delay;
    }
}

// --- killing ---------------------------------------------------------------------------------

TEST_F(TweensTest, KillStopsWithoutCompleting) {
    DisplayObject o;
    int done = 0;
    auto v = linearTo({{"x", 100}});
    v.onComplete = {Unowned{}, [&] { ++done; }};
    const TweenId id = tw.to(o, Seconds{1}, v);
    // Due on tick 30 and killed after tick 15, so it shares the counter with the tween: any
    // callback from either would raise it.
    const TweenId call = tw.delayedCall(
        Seconds{0.5}, [&] { ++done; }, Unowned{});
    ticks(15);
    tw.kill(id);
    tw.kill(call);
    tw.kill(9999);  // unknown ids are ignored
    ticks(100);
    // The target stays where the kill found it, 15 of 60 ticks along; it neither jumps to the end
    // nor returns to the start.
    EXPECT_NEAR(o.x(), 25, 1e-9);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tw.activeCount(), 0u);
}

// One scene for the killing test. An item's id is known only after the call that makes it returns,
// when its callbacks already exist, so they capture the id by reference and read it later. The
// variable behind `other` must therefore live as long as the updates go on.
struct KillCase {
    const char* name;
    /// Builds the scene on `tw`; callbacks log what they do.
    std::function<void(Tweens& tw, Log& log, TweenId& other)> build;
    Log expected;  ///< the log after 120 ticks
};

TEST_F(TweensTest, KillingFromInsideCallbacks) {
    const KillCase cases[] = {
        {"onStart kills its own tween",
         [](Tweens& t, Log& l, TweenId& self) {
             TweenVars v;
             v.onStart = {Unowned{}, [&] {
                              l.push_back("start");
                              // The kill falls between onStart and the first set of the same
                              // update, so the engine has to look again after the callback:
                              // neither "set" nor "complete" may follow.
                              t.kill(self);
                          }};
             v.onComplete = {Unowned{}, [&] { l.push_back("complete"); }};
             self = t.value(
                 Unowned{}, Seconds{0.1}, 0, 1, [&](double) { l.push_back("set"); }, v);
         },
         {"start"}},
        {"the setter kills its own tween",
         [](Tweens& t, Log& l, TweenId& self) {
             TweenVars v;
             v.onComplete = {Unowned{}, [&] { l.push_back("complete"); }};
             self = t.value(
                 Unowned{}, Seconds{1}, 0, 1,
                 [&](double) {
                     l.push_back("set");
                     // The setter is still running while its own item is killed, so the function
                     // must stay alive until this call returns.
                     t.kill(self);
                 },
                 v);
         },
         {"set"}},
        {"a completion kills a later tween due in the same update",
         [](Tweens& t, Log& l, TweenId& other) {
             TweenVars a;
             a.onComplete = {Unowned{}, [&] {
                                 l.push_back("a done");
                                 t.kill(other);
                             }};
             t.value(
                 Unowned{}, Seconds{0.5}, 0, 1, [](double) {}, a);
             TweenVars b;
             b.onComplete = {Unowned{}, [&] { l.push_back("b done"); }};
             other = t.value(
                 Unowned{}, Seconds{0.5}, 0, 1, [&](double) { l.push_back("b set"); }, b);
         },
         [] {  // b moved on ticks 1..29; its landing on tick 30 came after a's completion killed it
             // Parentheses choose the constructor that takes a count and a value: 29 copies of one
             // string.
             Log l(29, "b set");
             l.push_back("a done");
             return l;
         }()},
        {"a delayed call kills a later call due at the same time",
         [](Tweens& t, Log& l, TweenId& other) {
             t.delayedCall(
                 Seconds{0.5},
                 [&] {
                     l.push_back("first");
                     // Both calls are due on tick 30. The second was already due when the update
                     // began and still must not run.
                     t.kill(other);
                 },
                 Unowned{});
             other = t.delayedCall(
                 Seconds{0.5}, [&] { l.push_back("second"); }, Unowned{});
         },
         {"first"}},
        {"killAll from a call stops everything, new items too",
         [](Tweens& t, Log& l, TweenId&) {
             t.delayedCall(
                 Seconds{0.05},
                 [&] {
                     l.push_back("call");
                     // Made just before killAll and not yet part of the running update, so the
                     // kill has to reach waiting items as well.
                     t.delayedCall(
                         Seconds{0}, [&] { l.push_back("made in the call"); }, Unowned{});
                     t.killAll();
                 },
                 Unowned{});
             t.delayedCall(
                 Seconds{0.05}, [&] { l.push_back("later call"); }, Unowned{});
             // Made last, so on each tick it comes after the calls: it sets on ticks 1 and 2, and
             // on tick 3 the call kills it before its third set.
             t.value(Unowned{}, Seconds{1}, 0, 1, [&](double) { l.push_back("set"); });
         },
         {"set", "set", "call"}},
        {"killAll(tweens only) spares the calls",
         [](Tweens& t, Log& l, TweenId&) {
             t.delayedCall(
                 Seconds{0},
                 [&] {
                     l.push_back("killer");
                     // The killer is the first item of tick 1, so the tween dies before its first
                     // set, while the call due on tick 6 remains.
                     t.killAll(true, false);
                 },
                 Unowned{});
             t.delayedCall(
                 Seconds{0.1}, [&] { l.push_back("call"); }, Unowned{});
             t.value(Unowned{}, Seconds{1}, 0, 1, [&](double) { l.push_back("set"); });
         },
         {"killer", "call"}},
        {"killAll(calls only) spares the tweens",
         [](Tweens& t, Log& l, TweenId&) {
             t.delayedCall(
                 Seconds{0},
                 [&] {
                     l.push_back("killer");
                     t.killAll(false, true);
                 },
                 Unowned{});
             t.delayedCall(
                 Seconds{0.1}, [&] { l.push_back("call"); }, Unowned{});
             TweenVars v;
             v.onComplete = {Unowned{}, [&] { l.push_back("complete"); }};
             t.value(
                 Unowned{}, Seconds{0}, 0, 1, [&](double) { l.push_back("set"); }, v);
         },
         {"killer", "set", "complete"}},
        {"a completion that kills itself and everything is harmless",
         [](Tweens& t, Log& l, TweenId& self) {
             TweenVars v;
             v.onComplete = {Unowned{}, [&] {
                                 l.push_back("complete");
                                 // The item is in the middle of completing when it kills itself,
                                 // and then everything else. It must be neither completed twice
                                 // nor removed while its callback runs.
                                 t.kill(self);
                                 t.killAll();
                             }};
             self = t.value(
                 Unowned{}, Seconds{0}, 0, 1, [](double) {}, v);
         },
         {"complete"}},
    };
    for (const auto& c : cases) {
        Tweens tweens;
        Log l;
        TweenId other = 0;
        c.build(tweens, l, other);
        for (int i = 0; i < 120; ++i) tweens.update(kTick);
        EXPECT_EQ(l, c.expected) << c.name;
        EXPECT_EQ(tweens.activeCount(), 0u) << c.name;
    }
}

TEST_F(TweensTest, KillTweensOfOneObjectOnly) {
    DisplayObject a, b;
    tw.to(a, Seconds{1}, linearTo({{"x", 100}}));
    tw.to(a, Seconds{1}, linearTo({{"y", 100}}));
    // Tied to the object by its lifetime handle only, without a property to move, and still
    // counted among its tweens.
    tw.value(a.watch(), Seconds{1}, 0, 1, [&](double) { log.push_back("a value"); });
    tw.to(b, Seconds{1}, linearTo({{"x", 100}}));
    tw.delayedCall(
        Seconds{0.75}, [&] { log.push_back("a call"); }, a.watch());
    ticks(30);
    EXPECT_TRUE(tw.isTweening(a));
    tw.killTweensOf(a);
    EXPECT_FALSE(tw.isTweening(a));
    EXPECT_TRUE(tw.isTweening(b));
    // Removes the entries written by the value tween before the kill, so any new "a value" would
    // show it had survived.
    log.clear();
    ticks(30);
    EXPECT_NEAR(a.x(), 50, 1e-9);
    EXPECT_NEAR(a.y(), 50, 1e-9);
    EXPECT_EQ(b.x(), 100);
    // Made for tick 45, which lies within these 30 ticks.
    EXPECT_EQ(log, (Log{"a call"})) << "delayed calls survive killTweensOf";

    tw.delayedCall(
        Seconds{0.5}, [&] { log.push_back("a call 2"); }, a.watch());
    tw.delayedCall(
        Seconds{0.5}, [&] { log.push_back("free call"); }, Unowned{});
    tw.to(a, Seconds{1}, linearTo({{"x", 0}}));
    // Takes the handle that guarded the calls. The call guarded by nothing belongs to no object
    // and is left alone.
    tw.killDelayedCallsOf(a.watch());
    EXPECT_TRUE(tw.isTweening(a)) << "killDelayedCallsOf spares tweens";
    ticks(60);
    EXPECT_EQ(log, (Log{"a call", "free call"}));
    EXPECT_EQ(a.x(), 0);
}

TEST_F(TweensTest, AHeldSubtreeWaitsWhileEverythingElseRunsOn) {
    // A game screen held under a panel: its tweens and calls wait, the panel's own fade goes on.
    DisplayObject stage;
    auto* game = stage.add(std::make_unique<DisplayObject>("game"));
    auto* piece = game->add(std::make_unique<DisplayObject>("piece"));
    auto* panel = stage.add(std::make_unique<DisplayObject>("panel"));
    tw.to(*piece, Seconds{1}, linearTo({{"x", 100}}));
    tw.value(*game, Seconds{1}, 0, 10,
             [&](double v) { log.push_back("value " + std::to_string(static_cast<int>(v))); });
    tw.delayedCall(
        Seconds{0.5}, [&] { log.push_back("game call"); }, *piece);
    tw.delayedCall(
        Seconds{0.5}, [&] { log.push_back("free call"); }, Unowned{});
    tw.to(*panel, Seconds{1}, linearTo({{"alpha", 0}}));
    ticks(15);
    log.clear();
    // Stills the game and everything below it. The panel is a sibling, so its fade does not depend
    // on this flag.
    game->setPaused(true);
    EXPECT_TRUE(piece->stilled());
    EXPECT_FALSE(panel->stilled());
    // Ten seconds, far beyond each duration here: an item that ignored the hold would have
    // finished. The value tween bound to the held object itself is silent too, as the log check
    // shows.
    ticks(600);
    EXPECT_NEAR(piece->x(), 25, 1e-9);
    EXPECT_EQ(panel->alpha(), 0) << "what is not below the held object runs on";
    EXPECT_EQ(log, (Log{"free call"}));
    game->setPaused(false);
    log.clear();
    // The piece had used 15 of its 60 ticks and its call 15 of 30. Fifteen more bring x to 50 and
    // make the call due, so the held time was not counted for either.
    ticks(15);
    EXPECT_NEAR(piece->x(), 50, 1e-9) << "it carries on from where it was";
    EXPECT_NE(std::find(log.begin(), log.end(), "game call"), log.end());
}

TEST_F(TweensTest, AHoldFromACallbackHoldsTheRestOfThatUpdate) {
    DisplayObject holder;
    tw.delayedCall(
        Seconds{0},
        [&] {
            log.push_back("holder");
            holder.setPaused(true);
        },
        Unowned{});
    tw.delayedCall(
        Seconds{0}, [&] { log.push_back("second"); }, holder);
    // Both calls are due on tick 1, and the first one holds the owner of the second. The second is
    // put off rather than dropped: it stays due and runs on the first tick after the release.
    ticks(3);
    EXPECT_EQ(log, (Log{"holder"}));
    holder.setPaused(false);
    ticks(1);
    EXPECT_EQ(log, (Log{"holder", "second"}));
}

// --- targets that go away --------------------------------------------------------------------

struct GoneCase {
    const char* name;
    double delay;
    int destroyAtTick;   ///< destroyed between updates after this many; 0 = by a callback
    bool inOnStart;      ///< destroyed by the tween's own onStart
    bool byEarlierItem;  ///< destroyed by an earlier delayed call in the same update
};

TEST_F(TweensTest, DestroyedTargetsAreDroppedSilently) {
    const GoneCase cases[] = {
        {"during the delay", 0.5, 10, false, false},
        {"mid-run", 0, 20, false, false},
        {"in its own onStart", 0.25, 0, true, false},
        {"by an earlier item in the same update", 0, 0, false, true},
    };
    for (const auto& c : cases) {
        Tweens tweens;
        Log l;
        auto target = std::make_unique<Recorder>(l);
        // Made before the tweens, so it comes first in the order of an update: on tick 15 the
        // target goes just before its own items have their turn.
        if (c.byEarlierItem)
            tweens.delayedCall(
                Seconds{0.25}, [&] { target.reset(); }, Unowned{});
        auto v = linearTo({{"x", 100}});
        v.delay = Seconds{c.delay};
        v.onStart = {Unowned{}, [&] {
                         l.push_back("start");
                         if (c.inOnStart) target.reset();
                     }};
        v.onComplete = {Unowned{}, [&] { l.push_back("complete"); }};
        tweens.to(*target, Seconds{1}, v);
        // Together with the tween and the call below, this covers all three kinds of item bound to
        // one target.
        tweens.value(target->watch(), Seconds{1}, 0, 1, [&](double) { l.push_back("value"); });
        tweens.delayedCall(
            Seconds{1}, [&] { l.push_back("owned call"); }, target->watch());
        for (int i = 1; i <= 120; ++i) {
            tweens.update(kTick);
            if (i == c.destroyAtTick) target.reset();
            if (!target) l.push_back("gone");  // nothing may be logged after this
        }
        // Without this the next check could pass for nothing: if "gone" were never logged, the
        // search would return the end and an empty range satisfies the condition.
        ASSERT_TRUE(target == nullptr) << c.name;
        auto gone = std::find(l.begin(), l.end(), "gone");
        EXPECT_TRUE(std::all_of(gone, l.end(), [](const std::string& s) { return s == "gone"; })) << c.name;
        EXPECT_EQ(std::count(l.begin(), l.end(), "complete"), 0) << c.name;
        EXPECT_EQ(std::count(l.begin(), l.end(), "owned call"), 0) << c.name;
        EXPECT_EQ(tweens.activeCount(), 0u) << c.name;
    }
}

TEST_F(TweensTest, DestroyingAParentDropsTheTweensOfItsChildren) {
    auto parent = std::make_unique<DisplayObject>();
    auto* child = parent->add(std::make_unique<eng::Shape>("child"));
    int done = 0;
    auto v = linearTo({{"alpha", 0}});
    v.onComplete = {Unowned{}, [&] { ++done; }};
    tw.to(*child, Seconds{1}, v);
    ticks(10);
    EXPECT_EQ(tw.activeCount(), 1u);
    // The parent owns the child, so `child` dangles from here on and must not be used. The tween
    // has to notice by itself that its target went with the parent.
    parent.reset();
    ticks(100);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweensTest, AFreshObjectAtAnOldAddressIsNotTheOldTarget) {
    // killTweensOf and isTweening go by lifetime, not by address.
    auto a = std::make_unique<DisplayObject>();
    tw.to(*a, Seconds{1}, linearTo({{"x", 100}}));
    a.reset();
    // The allocator may hand out the same address again but need not. The checks below hold either
    // way, and mean most when it does.
    auto b = std::make_unique<DisplayObject>();
    EXPECT_FALSE(tw.isTweening(*b));
    ticks(60);
    EXPECT_EQ(b->x(), 0);
}

// --- driven by the runtime -------------------------------------------------------------------

TEST(TweensRuntime, EachTickAdvancesOneSixtiethOfASecond) {
    eng::Runtime rt;
    eng::Shape s;
    int done = 0;
    auto v = linearTo({{"x", 60}});
    v.onComplete = {Unowned{}, [&] { ++done; }};
    rt.tweens().to(s, Seconds{1}, v);
    for (int i = 0; i < 30; ++i) rt.tick();
    EXPECT_NEAR(s.x(), 30, 1e-9);
    for (int i = 0; i < 30; ++i) rt.tick();
    EXPECT_EQ(s.x(), 60);
    EXPECT_EQ(done, 1);
}

}  // namespace

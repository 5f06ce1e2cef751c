/*
 * Checks how timers count game time, mostly by driving a Timers registry by hand with fixed steps
 * of a sixtieth of a second. A timer takes part in updates once it is in a registry and has been
 * started; each update may fire it several times, raising onTick per firing and onComplete when
 * the repeat count is reached. Handlers run in the middle of an update, so several cases stop,
 * destroy or create timers from inside one. The last cases use a Runtime, where timers register
 * themselves and can be held by a paused owner.
 */
#include "engine/anim/Timer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.hpp"
#include "engine/runtime/Runtime.hpp"

namespace {

using eng::Millis;
using eng::Seconds;
using eng::Timer;
using eng::Timers;
using eng::Unowned;
using Log = std::vector<std::string>;

// A sixtieth has no exact binary value, yet 60 steps must make a 1000 ms timer fire on the 60th
// tick, not the 61st.
constexpr Seconds kTick{1.0 / 60};

/// A registry of its own, so most cases need no runtime.
class TimersTest : public ::testing::Test {
protected:
    void ticks(int n) {
        for (int i = 0; i < n; ++i) reg.update(kTick);
    }
    // The registry gets a plain pointer and the caller keeps ownership. The timer comes back
    // stopped, so a test must call start() itself.
    std::unique_ptr<Timer> make(std::int64_t ms, int repeat = 0) {
        auto t = std::make_unique<Timer>(Millis{ms}, repeat);
        reg.add(t.get());
        return t;
    }
    Timers reg;
    Log log;
};

// --- counting --------------------------------------------------------------------------------

struct CountCase {
    std::int64_t intervalMs;
    // Zero means no limit; a positive value is the number of firings after which the timer stops
    // and completes.
    int repeat;
    int ticks;
    int count;  ///< firings after `ticks`
    bool running;
    int completes;
};

TEST_F(TimersTest, FiresOncePerIntervalOfGameTime) {
    const CountCase cases[] = {
        {1000, 0, 59, 0, true, 0},    {1000, 0, 60, 1, true, 0},
        {1000, 0, 3600, 60, true, 0},  // no drift over a game minute
        {1000, 0, 3599, 59, true, 0}, {250, 0, 60, 4, true, 0},
        {70, 0, 21, 5, true, 0},    // 350 ms: an interval that is not a whole number of ticks
        {10, 0, 60, 100, true, 0},  // shorter than a tick: several firings per update
        {1000, 3, 600, 3, false, 1},  {100, 1, 6, 1, false, 1},
        {100, 1, 5, 0, true, 0},
    };
    // Each row has its own registry and timer, so no time or count carries over between rows.
    for (const auto& c : cases) {
        Timers r;
        Timer t(Millis{c.intervalMs}, c.repeat);
        r.add(&t);
        int ticksSeen = 0, completes = 0;
        t.onTick.connect([&](Timer&) { ++ticksSeen; }, Unowned{});
        t.onComplete.connect([&](Timer&) { ++completes; }, Unowned{});
        t.start();
        for (int i = 0; i < c.ticks; ++i) r.update(kTick);
        const std::string what = std::to_string(c.intervalMs) + " ms x" + std::to_string(c.repeat) + " after " +
            std::to_string(c.ticks) + " ticks";
        EXPECT_EQ(t.currentCount(), c.count) << what;
        EXPECT_EQ(ticksSeen, c.count) << what;
        EXPECT_EQ(t.running(), c.running) << what;
        EXPECT_EQ(completes, c.completes) << what;
    }
}

// 1000 ms is three intervals of 300 and 100 left over. Adding 190 gives 290, still short; the last
// 10 brings the fourth firing.
TEST_F(TimersTest, ALongUpdateKeepsTheRemainder) {
    auto t = make(300);
    t->start();
    reg.update(Seconds{1.0});  // three firings, 100 ms left over
    EXPECT_EQ(t->currentCount(), 3);
    reg.update(Seconds{0.19});
    EXPECT_EQ(t->currentCount(), 3);
    reg.update(Seconds{0.01});
    EXPECT_EQ(t->currentCount(), 4);
}

TEST_F(TimersTest, TickAfterTheCountAndCompletionAfterTheLastTick) {
    auto t = make(100, 3);
    t->onTick.connect(
        [&](Timer& tm) {
            // The count is raised before onTick, so the first handler call sees 1. The timer still
            // reports running during its last tick and has stopped by the time onComplete is
            // raised.
            log.push_back("tick " + std::to_string(tm.currentCount()) + (tm.running() ? " running" : " stopped"));
        },
        Unowned{});
    t->onComplete.connect(
        [&](Timer& tm) {
            log.push_back("complete " + std::to_string(tm.currentCount()) + (tm.running() ? " running" : " stopped"));
        },
        Unowned{});
    t->start();
    reg.update(Seconds{1.0});  // ten intervals' worth: the count still stops at 3
    EXPECT_EQ(log, (Log{"tick 1 running", "tick 2 running", "tick 3 running", "complete 3 stopped"}));
    ticks(100);
    EXPECT_EQ(t->currentCount(), 3);
}

TEST_F(TimersTest, AStoppedTimerDoesNotCount) {
    auto t = make(100);
    ticks(60);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 0);
}

// --- start, stop, reset ------------------------------------------------------------------------

TEST_F(TimersTest, StopKeepsTheCountAndStartWaitsAWholeInterval) {
    auto t = make(1000);
    t->start();
    ticks(90);  // one firing, half an interval in
    // 90 ticks are 1500 ms, so 500 ms of the second interval have passed; stop keeps the count but
    // that part is lost on the next start.
    t->stop();
    EXPECT_EQ(t->currentCount(), 1);
    ticks(120);
    EXPECT_EQ(t->currentCount(), 1);
    t->start();
    ticks(59);  // the half interval before the stop does not count
    EXPECT_EQ(t->currentCount(), 1);
    ticks(1);
    EXPECT_EQ(t->currentCount(), 2);
}

TEST_F(TimersTest, StartWhileRunningChangesNothing) {
    auto t = make(1000);
    t->start();
    ticks(30);
    // If a second start began the interval afresh, the 30 ticks before it would be lost and the
    // count below would be 0.
    t->start();
    ticks(30);
    EXPECT_EQ(t->currentCount(), 1);
}

TEST_F(TimersTest, ResetStopsAndZeroes) {
    auto t = make(1000, 5);
    t->start();
    // 2500 ms leave a count of 2 and half an interval. Reset drops both, which is why the next
    // firing takes all 60 ticks.
    ticks(150);
    t->reset();
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    ticks(59);
    EXPECT_EQ(t->currentCount(), 0);
    ticks(1);
    EXPECT_EQ(t->currentCount(), 1);
}

TEST_F(TimersTest, StartingAFinishedTimerRunsItAgainFromZero) {
    auto t = make(100, 2);
    int completes = 0;
    t->onComplete.connect([&](Timer&) { ++completes; }, Unowned{});
    t->start();
    ticks(60);
    EXPECT_EQ(completes, 1);
    // Both firings are used up, so start sets the count back to 0 at once, before any tick. After
    // a plain stop it would have kept the count.
    t->start();
    EXPECT_EQ(t->currentCount(), 0);
    ticks(6);
    EXPECT_EQ(t->currentCount(), 1);
    ticks(60);
    EXPECT_EQ(t->currentCount(), 2);
    EXPECT_EQ(completes, 2);
}

// --- handlers that change the timers -----------------------------------------------------------

TEST_F(TimersTest, HandlersMayStopResetOrDestroyTheirTimer) {
    struct Case {
        const char* name;
        // Takes the owning pointer by reference so that a case can destroy the timer from within
        // its own onTick.
        std::function<void(std::unique_ptr<Timer>&)> onTick;
        int count;  ///< after one long update, or -1 when the timer is gone
        bool running;
    };
    const Case cases[] = {
        {"stop", [](std::unique_ptr<Timer>& t) { t->stop(); }, 1, false},
        {"reset", [](std::unique_ptr<Timer>& t) { t->reset(); }, 0, false},
        {"destroy", [](std::unique_ptr<Timer>& t) { t.reset(); }, -1, false},
        {"stop at 3",
         [](std::unique_ptr<Timer>& t) {
             if (t->currentCount() == 3) t->stop();
         },
         3, false},
        {"stop and start",
         [](std::unique_ptr<Timer>& t) {
             // Restarting gives up the 900 ms still left in the long update, so the timer ends
             // running with a count of 1, not 10.
             t->stop();
             t->start();
         },
         1, true},
    };
    for (const auto& c : cases) {
        Timers r;
        auto t = std::make_unique<Timer>(Millis{100});
        r.add(t.get());
        int fired = 0;
        t->onTick.connect(
            [&](Timer&) {
                // Counted first, because after c.onTick(t) the timer, and this handler with it,
                // may be gone.
                ++fired;
                c.onTick(t);
            },
            Unowned{});
        t->onTick.connect([&](Timer&) { ++fired; }, Unowned{});  // must not run once the timer is destroyed
        t->start();
        r.update(Seconds{1.0});  // ten intervals' worth
        if (c.count < 0) {
            EXPECT_TRUE(t == nullptr) << c.name;
            EXPECT_EQ(fired, 1) << c.name;
            EXPECT_EQ(r.size(), 0u) << c.name;
        } else {
            EXPECT_EQ(t->currentCount(), c.count) << c.name;
            EXPECT_EQ(t->running(), c.running) << c.name;
        }
        // Has no expectation of its own: it makes the registry run again after the handler's
        // change, when a pointer left to a destroyed timer would be used.
        r.update(Seconds{1.0});
    }
}

TEST_F(TimersTest, AHandlerMayDestroyOrStopOtherTimers) {
    auto a = make(100);
    auto b = make(100);
    auto c = make(100);
    a->onTick.connect(
        [&](Timer&) {
            log.push_back("a");
            // This is the unique_ptr's reset, which destroys the timer, not Timer::reset. The
            // update in progress must skip the entry, so "c" is never logged.
            c.reset();  // later in the list, due in this very update
        },
        Unowned{});
    b->onTick.connect(
        [&](Timer&) {
            log.push_back("b");
            a->stop();  // earlier in the list
        },
        Unowned{});
    c->onTick.connect([&](Timer&) { log.push_back("c"); }, Unowned{});
    a->start();
    b->start();
    c->start();
    ticks(6);
    EXPECT_EQ(log, (Log{"a", "b"}));
    // Stopping does not unregister: a is still in the registry beside b, and only the destroyed c
    // has left it.
    EXPECT_EQ(reg.size(), 2u);
    ticks(6);
    EXPECT_EQ(log, (Log{"a", "b", "b"}));
}

TEST_F(TimersTest, ATimerMadeInAHandlerWaitsForTheNextUpdate) {
    auto a = make(100, 1);
    std::unique_ptr<Timer> made;
    a->onTick.connect(
        [&](Timer&) {
            // Adds to the registry while it is being updated. The new timer's 10 ms interval is
            // shorter than the tick, yet it must not fire until the next update.
            made = make(10);
            made->start();
        },
        Unowned{});
    a->start();
    ticks(6);
    ASSERT_TRUE(made != nullptr);
    EXPECT_EQ(made->currentCount(), 0);
    ticks(3);  // 50 ms
    EXPECT_EQ(made->currentCount(), 5);
}

TEST_F(TimersTest, TimersRunInTheOrderTheyWereAdded) {
    std::vector<std::unique_ptr<Timer>> ts;
    for (int i = 0; i < 4; ++i) {
        // Timers 1 and 3 have the 50 ms interval. The order goes by registration and not by due
        // time: timer 1 is first due at 50 ms but logs after timer 0, due at 100.
        ts.push_back(make(i % 2 ? 50 : 100));
        ts.back()->onTick.connect([&, i](Timer&) { log.push_back(std::to_string(i)); }, Unowned{});
        ts.back()->start();
    }
    reg.update(Seconds{0.1});  // one long update: the 50 ms timers fire twice in their slot
    EXPECT_EQ(log, (Log{"0", "1", "1", "2", "3", "3"}));
}

// --- registration ---------------------------------------------------------------------------

TEST_F(TimersTest, DestroyingATimerUnregistersIt) {
    auto a = make(100);
    auto b = make(100);
    EXPECT_EQ(reg.size(), 2u);
    a.reset();
    EXPECT_EQ(reg.size(), 1u);
    b->start();
    ticks(6);
    EXPECT_EQ(b->currentCount(), 1);
}

TEST_F(TimersTest, ATimerMayOutliveItsRegistry) {
    auto t = std::make_unique<Timer>(Millis{100});
    {
        Timers r;
        r.add(t.get());
        t->start();
        r.update(Seconds{0.1});
        EXPECT_EQ(t->currentCount(), 1);
    }
    t.reset();  // must not reach the gone registry
}

TEST_F(TimersTest, AddingToAnotherRegistryMovesTheTimer) {
    auto t = make(100);
    Timers other;
    // A timer belongs to one registry at a time; left in both, it would be advanced twice for the
    // same time.
    other.add(t.get());
    EXPECT_EQ(reg.size(), 0u);
    EXPECT_EQ(other.size(), 1u);
    t->start();
    reg.update(Seconds{0.1});
    EXPECT_EQ(t->currentCount(), 0);
    other.update(Seconds{0.1});
    EXPECT_EQ(t->currentCount(), 1);
}

TEST(TimersRuntime, TimersJoinTheRuntimeAndTickWithIt) {
    eng::Runtime rt;
    // Compared against a starting size, so the test does not depend on the runtime having no
    // timers of its own.
    const std::size_t before = rt.timers().size();
    {
        // No add() here: while a Runtime exists, constructing a timer registers it, and leaving
        // the scope takes it out again.
        Timer t(Millis{1000});
        EXPECT_EQ(rt.timers().size(), before + 1);
        int fired = 0;
        t.onTick.connect([&](Timer&) { ++fired; }, Unowned{});
        t.start();
        for (int i = 0; i < 60; ++i) rt.tick();
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(t.currentCount(), 1);
    }
    EXPECT_EQ(rt.timers().size(), before);
}

TEST(TimersRuntime, WithoutARuntimeATimerStandsAlone) {
    // A runtime still alive here would take the timer into its registry, and the case would no
    // longer show a lone timer.
    ASSERT_FALSE(eng::Runtime::exists());
    Timer t(Millis{100});
    t.start();
    // advance takes milliseconds: 250 covers two intervals of 100, with 50 left over.
    t.advance(250);  // driven by hand
    EXPECT_EQ(t.currentCount(), 2);
}

}  // namespace

TEST(HeldTimers, ATimerOwnedByAHeldObjectWaitsAndAnUnownedOneCountsOn) {
    eng::Runtime rt;
    eng::DisplayObject screen;
    Timer owned(Millis{1000});
    Timer free(Millis{1000});
    owned.setOwner(screen);
    owned.start();
    free.start();
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) rt.tick();
    };
    run(60);
    // The hold comes from the owner alone: the runtime keeps ticking, so over these 600 ticks the
    // unowned timer goes from 1 to 11 while the owned one stays at 1.
    screen.setPaused(true);
    run(600);
    EXPECT_EQ(owned.currentCount(), 1);
    EXPECT_EQ(free.currentCount(), 11);
    screen.setPaused(false);
    // The ten held seconds are not made up on release: one more second brings exactly one more
    // firing.
    run(60);
    EXPECT_EQ(owned.currentCount(), 2) << "it goes on where it was";
}

// The soak's own rules: what counts as growth, its command line, and that a seed replays a run.
#include <gtest/gtest.h>

#include <sstream>

#include "Soak.hpp"

namespace {

// Builds a sample in which the listener count is fixed at 100, so a case can show growth just in
// the heap, the objects or the timers.
soak::Sample at(double hour, long heapKb, std::size_t objects, std::size_t timers = 4) {
    soak::Sample s;
    s.gameHours = hour;
    s.heapKb = heapKb;
    s.objects = objects;
    s.listeners = 100;
    s.timers = timers;
    return s;
}

// One row of the growth table: the samples go in as they are, and an empty list of names means
// that no growth may be reported.
struct GrowthCase {
    const char* what;
    std::vector<soak::Sample> samples;
    std::vector<std::string> grown;  ///< measures reported, in order
};

}  // namespace

TEST(SoakGrowth, OnlyWhatPassesItsAllowanceAfterTheWarmUpCounts) {
    const GrowthCase cases[] = {
        {"steady", {at(1, 90000, 560), at(2, 90000, 560), at(3, 90000, 560), at(4, 90000, 560)}, {}},
        {"the caches filling during the warm-up",
         {at(0.5, 60000, 300), at(1, 90000, 560), at(2, 91000, 562), at(3, 90500, 559), at(4, 91000, 561)},
         {}},
        {"noise of the pet's state and of the heap within the allowance",
         {at(1, 90000, 560), at(2, 95000, 571), at(3, 99000, 598), at(4, 94000, 580)},
         {}},
        {"an object left behind at every visit",
         {at(1, 90000, 560), at(2, 90000, 610), at(3, 90000, 660), at(4, 90000, 710)},
         {"display objects"}},
        {"memory and a timer a visit",
         {at(1, 90000, 560, 4), at(2, 90000, 560, 5), at(3, 130000, 560, 40), at(4, 170000, 560, 80)},
         {"heap kB", "timers"}},
        {"too few samples after the warm-up to judge", {at(0.5, 90000, 560), at(1, 900000, 5600)}, {}},
    };
    // The second argument of findGrowth is the warm-up in game hours. In the cache case the heap
    // jumps from 60000 to 90000 between hours 0.5 and 1, and that jump must not count.
    for (const GrowthCase& c : cases) {
        std::vector<std::string> grown;
        for (const soak::Growth& g : soak::findGrowth(c.samples, 1)) {
            grown.push_back(g.measure);
            EXPECT_GT(g.seen, g.allowed) << c.what;
        }
        // Comparing whole vectors also checks the order, so "heap kB" has to come before "timers".
        EXPECT_EQ(grown, c.grown) << c.what;
    }
}

TEST(SoakOptions, BadCommandLinesAreRefusedByName) {
    // Each entry pairs the arguments with a piece of text the error message must contain, so the
    // wording around it may change freely.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--hours"}, "--hours needs a value"},
        {{"--hours", "0"}, "--hours needs a number"},
        {{"--hours", "two"}, "\"two\""},
        {{"--seed", "-1"}, "--seed"},
        {{"--hours", "1", "--sample-minutes", "90"}, "longer than the run"},
        {{"--hourz", "1"}, "unknown argument \"--hourz\""},
    };
    for (const auto& [args, says] : bad) {
        try {
            (void)soak::parseOptions(args);
            // Reached only if parseOptions did not throw. The failure is recorded and the loop
            // goes on to the next command line.
            ADD_FAILURE() << "accepted " << args.front();
        } catch (const soak::UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    const soak::Options o = soak::parseOptions({"--hours", "0.5", "--seed", "7", "--sample-minutes", "5"});
    EXPECT_EQ(o.hours, 0.5);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.sampleMinutes, 5);
}

TEST(SoakRun, TheSameSeedPlaysTheSameRun) {
    // Past the first-run tutorial and some minutes of random play, with a restart in between.
    auto play = [](std::uint64_t seed) {
        // 0.1 hours is six minutes, so the restart at minute 4 falls inside the run and the replay
        // has to survive it.
        soak::Options o = soak::parseOptions({"--hours", "0.1", "--sample-minutes", "3", "--restart-minutes", "4"});
        o.seed = seed;
        std::ostringstream table;
        soak::Report r = soak::run(o, table);
        // Other faults are let through here; only those that mention an exception fail the test.
        for (const std::string& f : r.faults) EXPECT_EQ(f.find("exception"), std::string::npos) << f;
        return r;
    };
    const soak::Report a = play(3), b = play(3), c = play(4);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.actions, b.actions);
    EXPECT_EQ(a.visits, b.visits);
    // This has to stop the test on a mismatch, because the loop below indexes b by the size of a.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    for (std::size_t i = 0; i < a.samples.size(); ++i) EXPECT_EQ(a.samples[i].objects, b.samples[i].objects);
    // Without a different seed to compare, a digest that ignored the seed would pass the checks
    // above.
    EXPECT_NE(a.digest, c.digest);
    EXPECT_GT(a.actions.at("tap"), 20u);
}

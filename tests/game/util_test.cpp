// Random draws, deep copies and the two-decimal floor.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.hpp"
#include "game/state/Util.hpp"

namespace {

using game::Util;

// Gives each test its own runtime whose random source can be scripted. The Util functions take no
// source as an argument; the tests rely on them drawing from this runtime, so it must exist before
// any draw. Tests of exact results script the draws, while tests of distributions use the seeded
// sequence.
class UtilTest : public ::testing::Test {
protected:
    eng::Runtime rt{[] {
        eng::RuntimeConfig cfg;
        // A fixed seed makes the statistical tests repeat the same draws on each run, so their
        // tolerances cannot fail by chance now and then.
        cfg.seed = 20240611;
        return cfg;
    }()};
    /// The next draws of the random source.
    void draws(std::vector<double> r) { rt.random().script(std::move(r)); }
};

TEST_F(UtilTest, RandIntFollowsTheFormulaCutTowardZero) {
    struct Case {
        double min, max, r;
        int expected;
    };
    // The expected values follow r * (max - min + 1) + min, with both limits cut first and the
    // result cut last. For -5..5 and r = 0.01 that is 0.11 - 5 = -4.89, cut to -4; for -12..-10
    // and r = 0.999 it is 2.997 - 12 = -9.003, cut to -9.
    const Case cases[] = {
        {1, 3, 0, 1},           {1, 3, 0.5, 2},
        {1, 3, 0.999, 3},       {1, 1, 0.99, 1},
        {-5, 5, 0, -5},         {-5, 5, 0.01, -4},
        {-5, 5, 0.4, 0},        {-5, 5, 0.5, 0},
        {-5, 5, 0.999, 5},                                  // below 0 the fraction is cut toward zero, not rounded down
        {640.7, 641.9, 0, 640}, {640.7, 641.9, 0.99, 641},  // arguments cut first
        {-12.9, -10, 0, -12},   {-12.9, -10, 0.5, -10},
        {-12, -10, 0.999, -9},                     // wholly below 0, the cut can even reach max + 1
        {3, 1, 0, 3},           {3, 1, 0.999, 2},  // max below min: the draw lies in (max + 1, min]
    };
    for (const Case& c : cases) {
        draws({c.r});
        EXPECT_EQ(Util::randInt(c.min, c.max), c.expected) << c.min << ".." << c.max << " r=" << c.r;
    }
}

// The range -5..5 spreads 22000 draws over a width of 11, about 2000 per unit. Cutting toward zero
// sends everything between -1 and 1 to 0, which is two units and so about 4000.
TEST_F(UtilTest, RandIntCoversItsRangeAndFavoursZeroBelowIt) {
    std::map<int, int> positive, signedRange;
    for (int i = 0; i < 22000; ++i) {
        ++positive[Util::randInt(1, 3)];
        ++signedRange[Util::randInt(-5, 5)];
    }
    // Checked with ASSERT because the next lines dereference the map's first and last entries.
    ASSERT_EQ(positive.size(), 3u);
    EXPECT_EQ(positive.begin()->first, 1);
    EXPECT_EQ(positive.rbegin()->first, 3);
    for (auto [v, n] : positive) EXPECT_NEAR(n, 22000 / 3.0, 500) << v;

    // -5 needs r exactly 0; 0 comes from both sides of it.
    EXPECT_LT(signedRange[-5], 10);
    EXPECT_NEAR(signedRange[0], 4000, 400);
    EXPECT_NEAR(signedRange[3], 2000, 300);
    EXPECT_NEAR(signedRange[-3], 2000, 300);
}

TEST_F(UtilTest, RandRangeScalesTheDrawEitherWay) {
    struct Case {
        double min, max, r, expected;
    };
    // Here the result is min + r * (max - min), without the extra 1 and without a cut: 4 to 2 at r
    // = 0.75 gives 4 - 1.5 = 2.5.
    const Case cases[] = {
        {2, 4, 0, 2}, {2, 4, 0.5, 3}, {4, 2, 0, 4}, {4, 2, 0.75, 2.5}, {0.5, 1.5, 0.25, 0.75}, {-3, 3, 0.5, 0},
    };
    for (const Case& c : cases) {
        draws({c.r});
        EXPECT_DOUBLE_EQ(Util::randRange(c.min, c.max), c.expected) << c.min << ".." << c.max << " r=" << c.r;
    }
}

TEST_F(UtilTest, ExcludingDrawsRepeatUntilAcceptable) {
    draws({0.4, 0.5, 0.9});  // 2, 2, then 3
    EXPECT_EQ(Util::randIntException(1, 3, 2), 3);
    // Nothing left in the script shows that both rejected draws were used up and that drawing
    // stopped at the first acceptable one.
    EXPECT_EQ(rt.random().scriptedLeft(), 0u);

    draws({0.5, 0.1});  // the excluded value is cut too: 2.7 excludes 2
    EXPECT_EQ(Util::randIntException(1, 3, 2.7), 1);

    // Both excluded values come up first, so each of the two exclusions is seen to reject a draw.
    draws({0, 0.99, 0.5});  // 1, 3, then 2
    EXPECT_EQ(Util::randIntExceptionTwo(1, 3, 1, 3), 2);
    EXPECT_EQ(rt.random().scriptedLeft(), 0u);

    // With 49 values, 0.09 gives 4.41 + 1 = 5.41, cut to 5, and 0.13 gives 7.37, cut to 7.
    draws({0.09, 0.13, 0.5});  // 5, 7, then 25
    EXPECT_EQ(Util::randIntArrayException(1, 49, {5, 7}), 25);
    EXPECT_EQ(rt.random().scriptedLeft(), 0u);

    draws({0.3});  // an acceptable first draw is taken at once
    EXPECT_EQ(Util::randIntArrayException(1, 49, {}), 15);
}

// Leaves the draws unscripted, to check the excluding functions over many seeded values.
TEST_F(UtilTest, ExcludingDrawsNeverGiveAnExcludedValue) {
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        const int v = Util::randIntException(1, 3, 2);
        ASSERT_TRUE(v == 1 || v == 3) << v;
        ones += v == 1;
        const int w = Util::randIntArrayException(1, 49, {5, 7});
        ASSERT_TRUE(w >= 1 && w <= 49 && w != 5 && w != 7) << w;
        const int x = Util::randIntExceptionTwo(1, 4, 2, 3);
        ASSERT_TRUE(x == 1 || x == 4) << x;
    }
    // Drawing again, rather than shifting 2 to a neighbour, is what keeps the two remaining values
    // equally likely.
    EXPECT_NEAR(ones, 5000, 250);  // 1 and 3 each half the time
}

TEST_F(UtilTest, FirstTwoDecimalsIsTheFloorOfHundredths) {
    struct Case {
        double x, expected;
    };
    // The floor goes down for negatives too: -0.011 is -1.1 hundredths, which becomes -2 and so
    // -0.02, where a cut would give -0.01.
    const Case cases[] = {{0.059, 0.05}, {0.2, 0.2}, {-0.011, -0.02}, {1, 1}, {0, 0}, {12.345, 12.34}, {-3, -3}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Util::getFirstTwoDecimals(c.x), c.expected) << c.x;
}

TEST_F(UtilTest, CloneObjectSharesNothingWithItsSource) {
    std::vector<std::vector<int>> source{{0}, {0, 1, 1}};
    auto copy = Util::cloneObject(source);
    copy[1][2] = 9;
    copy.push_back({4});
    // One comparison covers both changes to the copy, the inner element and the added row.
    EXPECT_EQ(source, (std::vector<std::vector<int>>{{0}, {0, 1, 1}}));
    // The other direction: a later change to the source must not reach the copy.
    source[0][0] = 7;
    EXPECT_EQ(copy[0][0], 0);

    // One level deeper, where a copy that stopped at the second level would still share the
    // innermost rows.
    std::vector<std::vector<std::vector<int>>> deep{{{0}}, {{0}, {0, 1, 0, 0, 0}}};
    auto deepCopy = Util::cloneObject(deep);
    deepCopy[1][1][2] = 1;
    EXPECT_EQ(deep[1][1][2], 0);
}

}  // namespace

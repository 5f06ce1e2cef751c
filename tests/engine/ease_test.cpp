/*
 * Compares each easing curve with values worked out beforehand at the quarter points, then checks
 * its ends, its clamping and the default curve. One table of named cases feeds both table tests,
 * so a curve added there is covered by both without further code.
 */
#include "engine/core/Ease.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using eng::Ease;
using eng::EaseKind;

struct EaseCase {
    const char* name;
    // A row that names only a kind uses the default shape settings; the overshoot row spells out
    // amplitude, period and overshoot in that order.
    Ease ease;
    std::array<double, 5> at;  ///< values at t = 0, 0.25, 0.5, 0.75, 1
};

// Worked by hand from the curve formulas (overshoot 1.70158; elastic amplitude 1, period 0.3
// unless the row says otherwise). Examples: QuadOut(0.25) = 1 - 0.75^2; BackIn(0.5) =
// 0.25 * (2.70158 * 0.5 - 1.70158); ElasticOut(0.5) = 2^-5 * sin(0.425 * 2pi / 0.3) + 1 =
// 1 + 0.5 / 32; BounceOut(0.5) = 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75.
const EaseCase kEases[] = {
    {"QuadOut", {EaseKind::QuadOut}, {0, 0.4375, 0.75, 0.9375, 1}},
    {"QuadIn", {EaseKind::QuadIn}, {0, 0.0625, 0.25, 0.5625, 1}},
    {"QuadInOut", {EaseKind::QuadInOut}, {0, 0.125, 0.5, 0.875, 1}},
    {"Linear", {EaseKind::Linear}, {0, 0.25, 0.5, 0.75, 1}},
    {"SineIn", {EaseKind::SineIn}, {0, 0.0761204675, 0.2928932188, 0.6173165676, 1}},
    {"SineOut", {EaseKind::SineOut}, {0, 0.3826834324, 0.7071067812, 0.9238795325, 1}},
    {"SineInOut", {EaseKind::SineInOut}, {0, 0.1464466094, 0.5, 0.8535533906, 1}},
    {"BackIn", {EaseKind::BackIn}, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {"BackOut", {EaseKind::BackOut}, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {"BackInOut", {EaseKind::BackInOut}, {0, -0.0996818437, 0.5, 1.0996818437, 1}},
    {"ElasticIn", {EaseKind::ElasticIn}, {0, -0.0055242717, -0.015625, 0.0883883476, 1}},
    {"ElasticOut", {EaseKind::ElasticOut}, {0, 0.9116116524, 1.015625, 1.0055242717, 1}},
    {"ElasticInOut", {EaseKind::ElasticInOut}, {0, -0.0078125, 0.5, 1.0078125, 1}},
    {"BounceIn", {EaseKind::BounceIn}, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {"BounceOut", {EaseKind::BounceOut}, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {"BounceInOut", {EaseKind::BounceInOut}, {0, 0.1171875, 0.5, 0.8828125, 1}},
    // Amplitude 2, period 0.5: the phase shift is 0.5 / 2pi * asin(1/2) = 1/24.
    {"ElasticOut a2 p0.5", Ease::elastic(EaseKind::ElasticOut, 2, 0.5), {0, 1.1767766953, 0.96875, 1.0055242717, 1}},
    // An amplitude below 1 swings as 1: shift = period / 4 = 0.1.
    {"ElasticOut a0.5 p0.4", Ease::elastic(EaseKind::ElasticOut, 0.5, 0.4), {0, 1.125, 1, 0.99609375, 1}},
    {"ElasticIn a1.5 p0.45",
     Ease::elastic(EaseKind::ElasticIn, 1.5, 0.45),
     {0, -0.0081109890, 0.0463969637, -0.2337134223, 1}},
    {"ElasticInOut a1 p0.45", Ease::elastic(EaseKind::ElasticInOut, 1, 0.45), {0, 0.0119694444, 0.5, 0.9880305556, 1}},
    {"BackOut overshoot 0", {EaseKind::BackOut, 1.0, 0.3, 0.0}, {0, 0.578125, 0.875, 0.984375, 1}},
};

TEST(Ease, ValuesAtQuarterPoints) {
    const double ts[] = {0, 0.25, 0.5, 0.75, 1};
    for (const auto& c : kEases) {
        // The table is rounded to ten decimals at most, an error of up to 5e-11, which stays well
        // inside the 1e-9 tolerance.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(c.ease(ts[i]), c.at[i], 1e-9) << c.name << " at t=" << ts[i];
        // The ends are exact, not merely close: a tween lands on its target.
        EXPECT_EQ(c.ease(0.0), 0.0) << c.name;
        EXPECT_EQ(c.ease(1.0), 1.0) << c.name;
    }
}

TEST(Ease, ClampsProgressOutsideTheRange) {
    for (const auto& c : kEases) {
        // Progress is clamped before the curve matters. Unclamped, QuadOut would give 1 - 1.5^2 =
        // -1.25 at -0.5 and 1 - 0.5^2 = 0.75 at 1.5, instead of 0 and 1.
        EXPECT_EQ(c.ease(-0.5), 0.0) << c.name;
        EXPECT_EQ(c.ease(1.5), 1.0) << c.name;
    }
}

TEST(Ease, DefaultIsQuadOut) {
    const Ease e;
    EXPECT_EQ(e.kind, EaseKind::QuadOut);
    // The value is checked as well as the kind: 1 - 0.5^2 = 0.75, whereas Linear would give 0.5
    // and QuadIn 0.25.
    EXPECT_DOUBLE_EQ(e(0.5), 0.75);
}

}  // namespace

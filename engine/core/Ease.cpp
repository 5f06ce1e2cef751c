/*
 * Turns linear progress into eased progress by choosing a formula from the curve's kind. The
 * bounce curves share one set of arcs and the elastic ones a damped sine, while the rest are
 * computed in place. Results between the ends may leave [0, 1] for back and elastic curves.
 */
#include "engine/core/Ease.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four parabolas of equal steepness. As k is 2.75 squared, the first reaches 1 at t = 1/2.75; the
// second spans 0.5/2.75 either side of its centre, adding 0.25 to 0.75, so it meets 1 too.
double bounceOut(double t) {
    constexpr double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}

double bounceIn(double t) { return 1 - bounceOut(1 - t); }

/// The damped sine of the elastic eases, `u` counted from the end of the swing (u <= 0 grows in).
struct Spring {
    double amp;
    double period;
    double shift;
    // An amplitude below 1 would put asin out of its domain, and a zero period would divide by
    // zero.
    Spring(double amplitude, double p) : amp(std::max(1.0, amplitude)), period(p > 0 ? p : 0.3) {
        // With an amplitude of 1 the sine starts at its peak: asin(1) / 2pi of a period, a quarter.
        shift = period / (2 * kPi) * std::asin(1 / amp);
    }
    [[nodiscard]] double wave(double u) const { return amp * std::sin((u - shift) * 2 * kPi / period); }
};

}  // namespace

// The negated test also sends NaN to 0.
double Ease::operator()(double t) const {
    // Exact ends for every curve: a finished tween lands on its target, whatever the formula.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;

    switch (kind) {
    case EaseKind::QuadOut:
        return -t * (t - 2);
    case EaseKind::QuadIn:
        return t * t;
    case EaseKind::QuadInOut:
        if (t < 0.5) return 2 * t * t;
        t = 2 * t - 1;
        return -0.5 * (t * (t - 2) - 1);
    case EaseKind::Linear:
        return t;
    case EaseKind::SineIn:
        return 1 - std::cos(t * kPi / 2);
    case EaseKind::SineOut:
        return std::sin(t * kPi / 2);
    case EaseKind::SineInOut:
        return -0.5 * (std::cos(kPi * t) - 1);
    case EaseKind::BackIn: {
        // With the default overshoot the result is negative until t passes about 0.63.
        const double s = overshoot;
        return t * t * ((s + 1) * t - s);
    }
    case EaseKind::BackOut: {
        const double s = overshoot;
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    }
    case EaseKind::BackInOut: {
        // Each half is drawn at half height, so the larger factor keeps the dip near 0.1.
        const double s = overshoot * 1.525;
        t *= 2;
        if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
        t -= 2;
        return 0.5 * (t * t * ((s + 1) * t + s) + 2);
    }
    case EaseKind::ElasticIn: {
        const Spring sp(amplitude, period);
        // At the end wave(0) is -1, hence the minus sign to arrive at 1.
        t -= 1;
        return -(std::pow(2, 10 * t) * sp.wave(t));
    }
    case EaseKind::ElasticOut: {
        const Spring sp(amplitude, period);
        return std::pow(2, -10 * t) * sp.wave(t) + 1;
    }
    case EaseKind::ElasticInOut: {
        const Spring sp(amplitude, period);
        // Both halves give 0.5 at the middle, where wave(0) is -1.
        t = 2 * t - 1;
        if (t < 0) return -0.5 * (std::pow(2, 10 * t) * sp.wave(t));
        return 0.5 * std::pow(2, -10 * t) * sp.wave(t) + 1;
    }
    case EaseKind::BounceIn:
        return bounceIn(t);
    case EaseKind::BounceOut:
        return bounceOut(t);
    case EaseKind::BounceInOut:
        if (t < 0.5) return 0.5 * bounceIn(2 * t);
        return 0.5 * bounceOut(2 * t - 1) + 0.5;
    }
    return t;
}

}  // namespace eng

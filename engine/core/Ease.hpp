#pragma once
// Easing curves: map progress t in [0, 1] to eased progress (0 at 0, 1 at 1).

namespace eng {

enum class EaseKind {
    QuadOut,  ///< the default of every tween
    QuadIn,
    QuadInOut,
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

struct Ease {
    EaseKind kind = EaseKind::QuadOut;
    double amplitude = 1.0;      ///< elastic: height of the swing (at least 1)
    double period = 0.3;         ///< elastic: length of one swing, as a fraction of the tween
    double overshoot = 1.70158;  ///< back: how far past the ends it goes

    [[nodiscard]] static Ease elastic(EaseKind k, double amplitude, double period) { return {k, amplitude, period}; }
    /// The eased progress at t (t is clamped to [0, 1]).
    [[nodiscard]] double operator()(double t) const;
};

}  // namespace eng

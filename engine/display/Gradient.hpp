#pragma once
// Gradient fills computed here rather than by pixman: a radial gradient costs pixman about thirty
// times a solid fill (a pet drawn in soft gradients spent half its frame there). The colours of
// the pixels the path covers are worked out into a scratch picture from a table of the
// gradient, and the path is filled with that picture: cairo still decides the coverage of every
// edge, so only the inside colours may differ from cairo's own gradient, by a level at most.
#include <array>
#include <cstdint>

#include "engine/display/Graphics.hpp"

typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier): cairo's own name

namespace eng {

class GradientFill {
public:
    /// A linear or radial paint; anything else (or a gradient with no extent) is not usable().
    explicit GradientFill(const Paint& p);
    /// Whether fill() can draw this paint (false: leave it to a cairo pattern).
    [[nodiscard]] bool usable() const { return usable_; }
    /// Fills the current path of `cr` with the gradient in user space, as cairo_fill (or
    /// cairo_fill_preserve) would with a pattern set as source. Safe on several threads at once.
    void fill(cairo_t* cr, bool preserve) const;

private:
    static constexpr int STEPS = 1024;
    /// The radial gradient's colour at (pdx, pdy) from its first centre.
    [[nodiscard]] std::uint32_t radialAt(double pdx, double pdy) const;
    /// A row of `w` pixels starting at (pdx, pdy) from the first centre, each (sx, sy) further.
    void radialRow(std::uint32_t* out, int w, double pdx, double pdy, double sx, double sy) const;
    /// Premultiplied ARGB colours at t = 0, 1/(STEPS-1), ..., 1; then transparent, for points
    /// no circle of a radial gradient passes through.
    std::array<std::uint32_t, STEPS + 1> table_{};
    bool usable_ = false;
    bool radial_ = false;
    // Linear: t = (p - p0) . d / |d|^2. Radial: circles (x0, y0, r0) and (x1, y1, r1).
    double x0_ = 0, y0_ = 0, r0_ = 0, dx_ = 0, dy_ = 0, dr_ = 0, a_ = 0;
};

}  // namespace eng

// Gradient fills worked out by the engine: the same pixels as cairo's own gradient patterns,
// whatever the gradient's shape, the drawing's transform or the clip.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/display/CairoPtr.hpp"
#include "engine/display/Gradient.hpp"

using namespace eng;

namespace {

// Width and height of the surfaces in pixels. maxDifference takes it as the number of rows to
// scan, so a surface of another height must not be passed to it.
constexpr int SIZE = 300;

// The middle stop is half transparent, so interpolated alpha over the grey backdrop is compared as
// well as colour. Linear callers pass 0 for both radii, which cairoPattern leaves unused for that
// kind.
Paint gradient(Paint::Kind kind, double x0, double y0, double r0, double x1, double y1, double r1) {
    Paint p;
    p.kind = kind;
    p.x0 = x0, p.y0 = y0, p.r0 = r0, p.x1 = x1, p.y1 = y1, p.r1 = r1;
    p.stops = {{0, Color::rgb(0xffee00)}, {0.4, Color::rgb(0x2266cc, 0.5)}, {1, Color::rgb(0x7b5366)}};
    return p;
}

// Builds the reference pattern from the same numbers the engine gets. A kind other than Linear is
// taken as radial, so a solid paint must not be passed in.
PatternPtr cairoPattern(const Paint& p) {
    cairo_pattern_t* pat = p.kind == Paint::Kind::Linear
        ? cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1)
        : cairo_pattern_create_radial(p.x0, p.y0, p.r0, p.x1, p.y1, p.r1);
    for (const auto& s : p.stops)
        cairo_pattern_add_color_stop_rgba(pat, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    return PatternPtr(pat);
}

struct Case {
    std::string name;
    Paint paint;
    cairo_matrix_t m;  ///< user space to device
    bool clipped;      ///< drawn through a clip that cuts the shape
};

/// Draws a blob filled with `c.paint` on grey, through cairo's pattern or the engine's fill.
SurfacePtr draw(const Case& c, bool engine) {
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIZE, SIZE));
    CairoPtr cr(cairo_create(s.get()));
    cairo_set_source_rgb(cr.get(), 0.5, 0.5, 0.5);
    cairo_paint(cr.get());
    if (c.clipped) {
        // Set before the matrix below, so the clip is in device pixels, x 30 to 200 and y 20 to
        // 210, whatever transform the case uses.
        cairo_rectangle(cr.get(), 30, 20, 170, 190);
        cairo_clip(cr.get());
    }
    // Must come before the path: cairo transforms points as they are added, so a later matrix
    // would leave the shape untransformed.
    cairo_set_matrix(cr.get(), &c.m);
    cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr.get(), 50, 50, 45, 0, 2 * M_PI);
    // The rectangle lies wholly inside the circle. Under the even-odd rule its area is enclosed
    // twice and so stays grey, which shows whether the engine's fill keeps the context's fill
    // rule.
    cairo_rectangle(cr.get(), 30, 30, 40, 25);  // a hole
    if (engine) {
        GradientFill fill(c.paint);
        EXPECT_TRUE(fill.usable()) << c.name;
        fill.fill(cr.get(), false);
    } else {
        PatternPtr pat = cairoPattern(c.paint);
        // cairo ties a pattern to the user space in force when it becomes the source, so this too
        // relies on the matrix being set already.
        cairo_set_source(cr.get(), pat.get());
        cairo_fill(cr.get());
    }
    EXPECT_FALSE(cairo_has_current_point(cr.get())) << c.name << ": the path is used up";
    // Finishes pending drawing before callers read the pixel memory directly.
    cairo_surface_flush(s.get());
    return s;
}

// Compares byte by byte, so the result is the largest gap in a single channel, from 0 to 255. The
// stride is read from a alone; b must have the same format and width.
int maxDifference(cairo_surface_t* a, cairo_surface_t* b) {
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int worst = 0;
    for (int i = 0; i < stride * SIZE; ++i) worst = std::max(worst, std::abs(pa[i] - pb[i]));
    return worst;
}

}  // namespace

TEST(GradientFill, MatchesCairosOwnGradients) {
    cairo_matrix_t plain, turned, squashed, large;
    // A circle 90 units across becomes about 262 pixels here, since the scale is the length of
    // (2.9, 0.3), about 2.92.
    cairo_matrix_init(&large, 2.9, 0.3, -0.3, 2.9, 20.5, 4.25);  // more pixels than one band of colours
    cairo_matrix_init_identity(&plain);
    cairo_matrix_init_translate(&turned, 80.3, 10.6);
    cairo_matrix_rotate(&turned, 0.7);
    cairo_matrix_init(&squashed, 1.4, 0.1, -0.2, 0.6, 12.25, 40.5);
    const Case cases[] = {
        {"linear", gradient(Paint::Kind::Linear, 10, 10, 0, 90, 70, 0), plain, false},
        {"linear, turned and clipped", gradient(Paint::Kind::Linear, 10, 10, 0, 90, 70, 0), turned, true},
        {"radial from a point", gradient(Paint::Kind::Radial, 35, 30, 0, 50, 50, 60), plain, false},
        {"radial between circles", gradient(Paint::Kind::Radial, 50, 50, 10, 50, 50, 40), squashed, false},
        {"radial, focus outside the outer circle (a cone)", gradient(Paint::Kind::Radial, 0, 0, 5, 60, 60, 30), plain,
         false},
        {"radial, turned and clipped", gradient(Paint::Kind::Radial, 20, 70, 0, 50, 40, 55), turned, true},
        {"radial, circles touching inside", gradient(Paint::Kind::Radial, 30, 50, 10, 50, 50, 30), plain, false},
        {"radial, large", gradient(Paint::Kind::Radial, 35, 30, 0, 50, 50, 60), large, false},
        {"linear, large and clipped", gradient(Paint::Kind::Linear, 10, 10, 0, 90, 70, 0), large, true},
    };
    for (const Case& c : cases) {
        SurfacePtr ours = draw(c, true), theirs = draw(c, false);
        // Two steps out of 255 leave room for rounding; the two renderings need not be identical.
        EXPECT_LE(maxDifference(ours.get(), theirs.get()), 2) << c.name;
    }
}

// The linear case has both ends on one point and the radial one has two equal circles, so neither
// gives a direction for colours to run in. A solid paint is turned down as well.
TEST(GradientFill, GradientsWithNoExtentAreLeftToCairo) {
    EXPECT_FALSE(GradientFill(gradient(Paint::Kind::Linear, 10, 10, 0, 10, 10, 0)).usable());
    EXPECT_FALSE(GradientFill(gradient(Paint::Kind::Radial, 10, 10, 5, 10, 10, 5)).usable());
    EXPECT_FALSE(GradientFill(Paint::solid(Color::rgb(0xff0000))).usable());
    // A gradient without stops paints its base colour.
    Paint bare = gradient(Paint::Kind::Linear, 0, 0, 0, 100, 0, 0);
    bare.stops.clear();
    bare.color = Color::rgb(0x00ff00);
    const Case c{"no stops", bare, {1, 0, 0, 1, 0, 0}, false};
    SurfacePtr s = draw(c, true);
    // Row 80 at x 50 is inside the circle, which reaches y 95, and below the hole, which ends at y
    // 55. The stride counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s.get()) +
                                                            80 * cairo_image_surface_get_stride(s.get()));
    // The mask drops the alpha byte, which ARGB32 keeps in the top eight bits.
    EXPECT_EQ(px[50] & 0xffffff, 0x00ff00u);
}

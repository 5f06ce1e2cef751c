// A fill under an opaque outline is drawn without antialiasing where the outline hides its edge:
// the pixels must be exactly those of the fill antialiased and the outline laid over it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display/CairoPtr.hpp"
#include "engine/display/Gradient.hpp"
#include "engine/display/Shape.hpp"

using namespace eng;

namespace {

constexpr int W = 160, H = 160;

PathCmd cmd(PathCmd::Op op, std::initializer_list<double> p = {}) {
    PathCmd c;
    c.op = op;
    std::copy(p.begin(), p.end(), c.p);
    return c;
}

using Op = PathCmd::Op;

/// A round blob of four cubics around (0, 0); open, three quarters of it and not closed.
std::vector<PathCmd> blob(double r, bool open = false) {
    const double k = 0.5523 * r;
    std::vector<PathCmd> c{cmd(Op::Move, {r, 0}), cmd(Op::Cubic, {r, k, k, r, 0, r}),
                           cmd(Op::Cubic, {-k, r, -r, k, -r, 0}), cmd(Op::Cubic, {-r, -k, -k, -r, 0, -r})};
    if (open) return c;
    c.push_back(cmd(Op::Cubic, {k, -r, r, -k * 0.4, r, 0}));
    c.push_back(cmd(Op::Close));
    return c;
}

/// A heart: two lobes meeting in a cusp at the top and a sharp point at the bottom.
std::vector<PathCmd> heart() {
    return {cmd(Op::Move, {0, -14}),
            cmd(Op::Cubic, {10, -34, 42, -22, 30, 4}),
            cmd(Op::Cubic, {24, 16, 8, 26, 0, 38}),
            cmd(Op::Cubic, {-8, 26, -24, 16, -30, 4}),
            cmd(Op::Cubic, {-42, -22, -10, -34, 0, -14}),
            cmd(Op::Close)};
}

/// A thin crescent-like sliver and a ring (a hole cut by the even-odd rule), in one item.
std::vector<PathCmd> sliverAndRing() {
    std::vector<PathCmd> c{cmd(Op::Move, {-40, -30}), cmd(Op::Quad, {0, -10, 40, -30}),
                           cmd(Op::Quad, {0, -16, -40, -30}), cmd(Op::Close)};
    for (double r : {22.0, 11.0}) {
        auto b = blob(r);
        for (auto& p : b)
            if (p.op != Op::Close) {
                for (int i = 0; i < 6; i += 2) p.p[i + 1] += 14;
            }
        c.insert(c.end(), b.begin(), b.end());
    }
    return c;
}

/// A polygon whose last point is its first, not closed (a round cap meets itself there).
std::vector<PathCmd> polygonBackToItsStart() {
    return {cmd(Op::Move, {-30, -20}), cmd(Op::Line, {34, -26}), cmd(Op::Line, {10, 30}), cmd(Op::Line, {-30, -20})};
}

Paint radial() {
    Paint p;
    p.kind = Paint::Kind::Radial;
    p.x0 = -10;
    p.y0 = -12;
    p.r0 = 0;
    p.x1 = 0;
    p.y1 = 0;
    p.r1 = 40;
    p.stops = {{0, Color::rgb(0xfff4e8)}, {0.6, Color::rgb(0xffc0d0)}, {1, Color::rgb(0xd06080)}};
    return p;
}

/// The same drawing the plain way: the fill antialiased as the context says, the stroke over it.
void reference(cairo_t* cr, const PathItem& item) {
    cairo_set_tolerance(cr, 0.25);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    double cx = 0, cy = 0, sx = 0, sy = 0;
    for (const auto& c : item.cmds) {
        switch (c.op) {
        case Op::Move:
            cairo_move_to(cr, sx = cx = c.p[0], sy = cy = c.p[1]);
            break;
        case Op::Line:
            cairo_line_to(cr, cx = c.p[0], cy = c.p[1]);
            break;
        case Op::Quad:
            cairo_curve_to(cr, cx + 2.0 / 3.0 * (c.p[0] - cx), cy + 2.0 / 3.0 * (c.p[1] - cy),
                           c.p[2] + 2.0 / 3.0 * (c.p[0] - c.p[2]), c.p[3] + 2.0 / 3.0 * (c.p[1] - c.p[3]), c.p[2],
                           c.p[3]);
            cx = c.p[2];
            cy = c.p[3];
            break;
        case Op::Cubic:
            cairo_curve_to(cr, c.p[0], c.p[1], c.p[2], c.p[3], cx = c.p[4], cy = c.p[5]);
            break;
        case Op::Close:
            cairo_close_path(cr);
            cx = sx;
            cy = sy;
            break;
        }
    }
    if (item.fill.kind == Paint::Kind::Solid) {
        cairo_set_source_rgba(cr, item.fill.color.r, item.fill.color.g, item.fill.color.b, item.fill.color.a);
        cairo_fill_preserve(cr);
    } else {
        GradientFill(item.fill).fill(cr, true);
    }
    const Color& s = item.stroke.color;
    cairo_set_source_rgba(cr, s.r, s.g, s.b, s.a);
    cairo_set_line_width(cr, item.strokeWidth);
    cairo_set_line_cap(cr, item.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

struct Picture {
    SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H)};
    /// A context over a pale background, the drawing placed at the middle by `place`.
    CairoPtr context(double scale, double turn, double dx) {
        CairoPtr cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 0.95, 0.9, 0.7);
        cairo_paint(cr.get());
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_BEST);
        cairo_translate(cr.get(), W / 2.0 + dx, H / 2.0 + dx / 3);
        cairo_rotate(cr.get(), turn);
        cairo_scale(cr.get(), scale, scale * 0.93);
        return cr;
    }
    /// The pixels that differ from `o`.
    int differences(Picture& o) {
        cairo_surface_flush(surface.get());
        cairo_surface_flush(o.surface.get());
        const auto* a = cairo_image_surface_get_data(surface.get());
        const auto* b = cairo_image_surface_get_data(o.surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += std::memcmp(a + y * stride + x * 4, b + y * stride + x * 4, 4) != 0;
        return n;
    }
};

struct Case {
    std::string name;
    std::vector<PathCmd> cmds;
    Paint fill;
    Color stroke;
    bool roundCaps = true;
};

TEST(ShapeOutline, AFillUnderItsOutlineGivesThePixelsOfTheFillAntialiasedUnderIt) {
    const Color ink = Color::rgb(0x7b5366);
    const std::vector<Case> cases = {
        {"blob, solid", blob(40), Paint::solid(Color::rgb(0xfff8f1)), ink},
        {"blob, gradient", blob(40), radial(), ink},
        {"heart: a cusp and a point", heart(), radial(), ink},
        {"sliver and a ring with a hole", sliverAndRing(), Paint::solid(Color::rgb(0x80c0ff)), ink},
        {"back to its start, round caps", polygonBackToItsStart(), Paint::solid(Color::rgb(0xa0ffa0)), ink},
        // Where the outline does not hide the fill's edge, the fill keeps its antialiasing.
        {"an open outline (the fill closes it)", blob(40, true), Paint::solid(Color::rgb(0xfff8f1)), ink},
        {"back to its start, butt caps", polygonBackToItsStart(), Paint::solid(Color::rgb(0xa0ffa0)), ink, false},
        {"a see-through outline", blob(40), radial(), Color::rgb(0x7b5366, 0.6)},
    };
    // Outline widths in device pixels, some under the narrowest that hides the fill's edge (about
    // 3.35), whose fills must stay antialiased.
    const double devicePx[] = {1.5, 2.4, 3.3, 3.4, 3.6, 5.0};
    const double scales[] = {0.55, 1.0, 1.7};
    const double turns[] = {0, 0.3, std::numbers::pi / 4};
    const double shifts[] = {0, 0.37, 0.5};
    for (const auto& c : cases)
        for (double px : devicePx)
            for (double scale : scales)
                for (double turn : turns)
                    for (double dx : shifts) {
                        PathItem item;
                        for (const PathCmd& k : c.cmds) item.cmds.push_back(k);
                        item.fill = c.fill;
                        item.stroke = Paint::solid(c.stroke);
                        // The narrowest device width of the outline is px (the y scale is 0.93).
                        item.strokeWidth = px / (scale * 0.93);
                        item.roundCaps = c.roundCaps;
                        Shape shape;
                        shape.graphics().addItem(item);
                        Picture drawn, parts, expected;
                        shape.paint(drawn.context(scale, turn, dx).get());
                        {
                            // The renderer's kept pictures lay the fill and the stroke down as parts.
                            CairoPtr cr = parts.context(scale, turn, dx);
                            shape.paintPart(cr.get(), 0);
                            shape.paintPart(cr.get(), 1);
                        }
                        reference(expected.context(scale, turn, dx).get(), item);
                        const std::string where = c.name + ", " + std::to_string(px) + " px, scale " +
                            std::to_string(scale) + ", turn " + std::to_string(turn) + ", shift " + std::to_string(dx);
                        EXPECT_EQ(drawn.differences(expected), 0) << where;
                        EXPECT_EQ(parts.differences(expected), 0) << where;
                    }
}

}  // namespace

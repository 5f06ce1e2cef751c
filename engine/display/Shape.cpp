#include "engine/display/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/CairoPtr.hpp"
#include "engine/display/Gradient.hpp"

namespace eng {

namespace {

// The returned pointer owns the pattern. Null stands for "nothing to paint", and the drawing code
// below tests for it instead of looking at the paint's kind again.
PatternPtr makePattern(const Paint& p) {
    cairo_pattern_t* pat = nullptr;
    switch (p.kind) {
    case Paint::Kind::None:
        return nullptr;
    case Paint::Kind::Solid:
        pat = cairo_pattern_create_rgba(p.color.r, p.color.g, p.color.b, p.color.a);
        break;
    case Paint::Kind::Linear:
        pat = cairo_pattern_create_linear(p.x0, p.y0, p.x1, p.y1);
        break;
    case Paint::Kind::Radial:
        pat = cairo_pattern_create_radial(p.x0, p.y0, p.r0, p.x1, p.y1, p.r1);
        break;
    }
    if (p.kind == Paint::Kind::Linear || p.kind == Paint::Kind::Radial) {
        for (const auto& s : p.stops)
            cairo_pattern_add_color_stop_rgba(pat, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
        // A gradient without stops would paint nothing; draw it in its base colour instead.
        if (p.stops.empty()) cairo_pattern_add_color_stop_rgba(pat, 0, p.color.r, p.color.g, p.color.b, p.color.a);
    }
    return PatternPtr(pat);
}

void buildPath(cairo_t* cr, const PathCmds& cmds) {
    cairo_new_path(cr);
    double cx = 0, cy = 0, sx = 0, sy = 0;
    for (const auto& c : cmds) {
        switch (c.op) {
        case PathCmd::Op::Move:
            cairo_move_to(cr, c.p[0], c.p[1]);
            cx = sx = c.p[0];
            cy = sy = c.p[1];
            break;
        case PathCmd::Op::Line:
            cairo_line_to(cr, c.p[0], c.p[1]);
            cx = c.p[0];
            cy = c.p[1];
            break;
        case PathCmd::Op::Quad:
            // cairo has cubics only; a quadratic is the cubic with controls 2/3 of the way to its point.
            cairo_curve_to(cr, cx + 2.0 / 3.0 * (c.p[0] - cx), cy + 2.0 / 3.0 * (c.p[1] - cy),
                           c.p[2] + 2.0 / 3.0 * (c.p[0] - c.p[2]), c.p[3] + 2.0 / 3.0 * (c.p[1] - c.p[3]), c.p[2],
                           c.p[3]);
            cx = c.p[2];
            cy = c.p[3];
            break;
        case PathCmd::Op::Cubic:
            cairo_curve_to(cr, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]);
            cx = c.p[4];
            cy = c.p[5];
            break;
        case PathCmd::Op::Close:
            cairo_close_path(cr);
            cx = sx;
            cy = sy;
            break;
        }
    }
}

/// How far cairo's flattened curves and round joins may stray from the true ones, in device
/// pixels: cairo's default of 0.1 spends a large part of every outline on points no one can see;
/// a quarter pixel looks the same at the window's scale.
constexpr double kCurveTolerance = 0.25;

/// Sets the tolerance for the shape's drawing and puts the caller's back after.
class Tolerance {
public:
    explicit Tolerance(cairo_t* cr) : cr_(cr), old_(cairo_get_tolerance(cr)) {
        cairo_set_tolerance(cr, kCurveTolerance);
    }
    ~Tolerance() { cairo_set_tolerance(cr_, old_); }
    Tolerance(const Tolerance&) = delete;
    Tolerance& operator=(const Tolerance&) = delete;

private:
    cairo_t* cr_;
    double old_;
};

/// Whether every edge of the fill lies under the stroke: each outline goes back to where it
/// began (a fill closes an open outline with a line its stroke does not draw).
bool strokeTracesEveryEdge(const PathCmds& cmds, bool roundCaps) {
    double sx = 0, sy = 0, cx = 0, cy = 0;
    bool open = false;
    auto closes = [&] { return !open || (roundCaps && cx == sx && cy == sy); };
    for (const auto& c : cmds) {
        switch (c.op) {
        case PathCmd::Op::Move:
            if (!closes()) return false;
            sx = cx = c.p[0];
            sy = cy = c.p[1];
            open = false;
            break;
        case PathCmd::Op::Line:
            cx = c.p[0];
            cy = c.p[1];
            open = true;
            break;
        case PathCmd::Op::Quad:
            cx = c.p[2];
            cy = c.p[3];
            open = true;
            break;
        case PathCmd::Op::Cubic:
            cx = c.p[4];
            cy = c.p[5];
            open = true;
            break;
        case PathCmd::Op::Close:
            cx = sx;
            cy = sy;
            open = false;
            break;
        }
    }
    return closes();
}

/// The narrowest a unit of user space gets on the device under `cr`'s matrix (its smallest
/// singular value).
double narrowestScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double a = m.xx, b = m.xy, c = m.yx, d = m.yy;
    const double s = a * a + b * b + c * c + d * d, det = a * d - b * c;
    return std::sqrt(std::max(0.0, (s - std::sqrt(std::max(0.0, s * s - 4 * det * det))) / 2));
}

}  // namespace

struct Shape::Cache {
    std::uint64_t revision = ~0ull;
    struct Item {
        PatternPtr fill, stroke;
        std::unique_ptr<GradientFill> gradient;  ///< the fill, when it is a gradient drawn here
        /// The stroke is opaque and runs along every edge of the fill (see fillEdgesHidden).
        bool opaqueOutline = false;
    };
    // One entry per item of the drawing, in the same order.
    std::vector<Item> items;
};

Shape::Shape(std::string name) : DisplayObject(std::move(name)) {}
Shape::~Shape() = default;

void Shape::prepare() const {
    const auto& items = g_.items();
    if (!cache_) cache_ = std::make_unique<Cache>();
    if (cache_->revision != g_.revision()) {
        cache_->items.clear();
        for (const auto& item : items) {
            Cache::Item pats{makePattern(item.fill), item.strokeWidth > 0 ? makePattern(item.stroke) : nullptr,
                             nullptr};
            auto gradient = std::make_unique<GradientFill>(item.fill);
            if (gradient->usable()) pats.gradient = std::move(gradient);
            pats.opaqueOutline = pats.stroke && item.stroke.kind == Paint::Kind::Solid && item.stroke.color.a >= 1 &&
                                 strokeTracesEveryEdge(item.cmds, item.roundCaps);
            cache_->items.push_back(std::move(pats));
        }
        cache_->revision = g_.revision();
    }
}

void Shape::paint(cairo_t* cr) const {
    const auto& items = g_.items();
    if (items.empty()) return;
    prepare();
    const Tolerance tolerance(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Flash fills by the even-odd rule: a shape drawn inside another cuts a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PathItem& item = items[i];
        const Cache::Item& pats = cache_->items[i];
        if (!pats.fill && !pats.stroke) continue;
        buildPath(cr, item.cmds);
        const cairo_antialias_t aa = cairo_get_antialias(cr);
        if (fillEdgesHidden(cr, i)) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (pats.gradient) {
            pats.gradient->fill(cr, pats.stroke != nullptr);
        } else if (pats.fill) {
            cairo_set_source(cr, pats.fill.get());
            if (pats.stroke) cairo_fill_preserve(cr);
            else cairo_fill(cr);
        }
        cairo_set_antialias(cr, aa);
        if (pats.stroke) {
            cairo_set_source(cr, pats.stroke.get());
            cairo_set_line_width(cr, item.strokeWidth);
            cairo_set_line_cap(cr, item.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_stroke(cr);
        }
    }
    cairo_new_path(cr);
}

bool Shape::fillEdgesHidden(cairo_t* cr, std::size_t i) const {
    // Fill and stroke flatten a curve to the same points, and a pixel the fill's edge crosses lies
    // within a pixel's diagonal of them. The stroke's round joins stray inwards by up to the
    // tolerance (plus cairo's 1/256 pixel steps); past that the opaque stroke covers every such
    // pixel whole, so the fill's antialiased edge is never seen.
    constexpr double kCoveringWidth = 2 * (1.4143 + kCurveTolerance + 0.01);
    return cache_->items[i].opaqueOutline && cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE &&
           g_.items()[i].strokeWidth * narrowestScale(cr) >= kCoveringWidth;
}

Rect Shape::partExtents(cairo_t* cr, std::size_t k) const {
    const auto& items = g_.items();
    if (k >= parts()) return {};
    prepare();
    const PathItem& item = items[k / 2];
    const Cache::Item& pats = cache_->items[k / 2];
    const bool stroke = k % 2 == 1;
    if (stroke ? !pats.stroke : (!pats.fill && !pats.gradient)) return {};
    cairo_save(cr);
    cairo_set_tolerance(cr, kCurveTolerance);
    buildPath(cr, item.cmds);
    double x0, y0, x1, y1;
    if (stroke) {
        cairo_set_line_width(cr, item.strokeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, item.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    } else {
        cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    }
    cairo_new_path(cr);
    // The user-space box, turned into device space by its four corners.
    Rect r;
    if (x1 > x0 || y1 > y0) {
        for (double x : {x0, x1})
            for (double y : {y0, y1}) {
                double dx = x, dy = y;
                cairo_user_to_device(cr, &dx, &dy);
                r.include({dx, dy});
            }
    }
    cairo_restore(cr);
    return r;
}

void Shape::paintPart(cairo_t* cr, std::size_t k) const {
    const auto& items = g_.items();
    if (k >= parts()) return;
    prepare();
    const PathItem& item = items[k / 2];
    const Cache::Item& pats = cache_->items[k / 2];
    const Tolerance tolerance(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (k % 2 == 0) {
        if (!pats.fill && !pats.gradient) return;
        buildPath(cr, item.cmds);
        const cairo_antialias_t aa = cairo_get_antialias(cr);
        if (fillEdgesHidden(cr, k / 2)) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        if (pats.gradient) pats.gradient->fill(cr, false);
        else {
            cairo_set_source(cr, pats.fill.get());
            cairo_fill(cr);
        }
        cairo_set_antialias(cr, aa);
        return;
    }
    if (!pats.stroke) return;
    buildPath(cr, item.cmds);
    cairo_set_source(cr, pats.stroke.get());
    cairo_set_line_width(cr, item.strokeWidth);
    cairo_set_line_cap(cr, item.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

}  // namespace eng

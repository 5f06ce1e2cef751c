/*
 * Records vector drawing commands into a list of path items, each with its own fill and stroke,
 * and works out the box they cover. The drawing calls go through push(), which appends a command
 * to the open item; current() opens one from the pen's styles when none is open, and flush() ends
 * it so that the next command starts another. The pen keeps position and styles between calls.
 * Changes to the recorded items end in touch(), whose new revision number makes bounds() drop its
 * cached box. Colour parsing lives here too.
 */
#include "engine/display/Graphics.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace eng {

namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Control-point distance that makes a cubic follow a quarter circle closely (error < 0.03 %).
constexpr double KAPPA = 0.5522847498307936;

double bezier(double p0, double p1, double p2, double p3, double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

/// Parameters in (0, 1) where one coordinate of a cubic has an extremum.
int cubicExtrema(double p0, double p1, double p2, double p3, double out[2]) {
    // The derivative divided by 3 is a t^2 + b t + c. For 0, 1, 1, 0 that gives a = 0, b = -2, c =
    // 1, so t = 0.5, where the curve peaks at 0.75.
    double a = p3 - 3 * p2 + 3 * p1 - p0;
    double b = 2 * (p2 - 2 * p1 + p0);
    double c = p1 - p0;
    int n = 0;
    auto keep = [&](double t) {
        // The ends t = 0 and t = 1 are left out because pathBounds includes the end points itself.
        if (t > 0 && t < 1) out[n++] = t;
    };
    // Quads raised to cubics land here, their cubic term being zero but for rounding; dividing by
    // it below would blow up.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12) keep(-c / b);
        return n;
    }
    double disc = b * b - 4 * a * c;
    // No real root: the coordinate runs one way only, so its ends bound it.
    if (disc < 0) return 0;
    double sq = std::sqrt(disc);
    keep((-b + sq) / (2 * a));
    keep((-b - sq) / (2 * a));
    return n;
}

/// Exact bounds of one item's outline (without the stroke).
Rect pathBounds(const PathCmds& cmds) {
    Rect r;
    Vec2 cur, start;
    bool pendingMove = false;  // a lone moveTo draws nothing and must not stretch the bounds
    auto startSegment = [&]() {
        if (pendingMove) {
            r.include(cur);
            pendingMove = false;
        }
    };
    for (const auto& c : cmds) {
        switch (c.op) {
        case PathCmd::Op::Move:
            cur = start = {c.p[0], c.p[1]};
            pendingMove = true;
            break;
        case PathCmd::Op::Line:
            startSegment();
            cur = {c.p[0], c.p[1]};
            r.include(cur);
            break;
        case PathCmd::Op::Quad: {
            startSegment();
            // As the equivalent cubic, so one routine finds the extrema.
            double c1x = cur.x + 2.0 / 3.0 * (c.p[0] - cur.x), c1y = cur.y + 2.0 / 3.0 * (c.p[1] - cur.y);
            // Each cubic control point lies two thirds of the way from its end to the quad's
            // control: ends 0 and 6 with control 3 give 2 and 4.
            double c2x = c.p[2] + 2.0 / 3.0 * (c.p[0] - c.p[2]), c2y = c.p[3] + 2.0 / 3.0 * (c.p[1] - c.p[3]);
            double ts[2];
            // Extrema in x and in y fall at different parameters, so each axis is solved
            // separately and the full curve point included.
            for (int i = 0, n = cubicExtrema(cur.x, c1x, c2x, c.p[2], ts); i < n; ++i)
                r.include({bezier(cur.x, c1x, c2x, c.p[2], ts[i]), bezier(cur.y, c1y, c2y, c.p[3], ts[i])});
            for (int i = 0, n = cubicExtrema(cur.y, c1y, c2y, c.p[3], ts); i < n; ++i)
                r.include({bezier(cur.x, c1x, c2x, c.p[2], ts[i]), bezier(cur.y, c1y, c2y, c.p[3], ts[i])});
            cur = {c.p[2], c.p[3]};
            r.include(cur);
            break;
        }
        case PathCmd::Op::Cubic: {
            startSegment();
            double ts[2];
            for (int i = 0, n = cubicExtrema(cur.x, c.p[0], c.p[2], c.p[4], ts); i < n; ++i)
                r.include({bezier(cur.x, c.p[0], c.p[2], c.p[4], ts[i]), bezier(cur.y, c.p[1], c.p[3], c.p[5], ts[i])});
            for (int i = 0, n = cubicExtrema(cur.y, c.p[1], c.p[3], c.p[5], ts); i < n; ++i)
                r.include({bezier(cur.x, c.p[0], c.p[2], c.p[4], ts[i]), bezier(cur.y, c.p[1], c.p[3], c.p[5], ts[i])});
            cur = {c.p[4], c.p[5]};
            r.include(cur);
            break;
        }
        case PathCmd::Op::Close:
            // Nothing to include: the closing line joins two points that are already counted.
            cur = start;
            break;
        }
    }
    return r;
}

// Revisions are unique across all drawings, so a drawing copied over another never passes for it.
std::atomic<std::uint64_t> g_revisions{0};

}  // namespace

void Graphics::touch() { revision_ = ++g_revisions; }

// The copy keeps the revision and the cached bounds, which stay valid because the items are equal;
// the first change to either drawing gives it a number of its own. The pen is cloned, so drawing
// on one never moves the other's.
Graphics::Graphics(const Graphics& other)
    : items_(other.items_),
      open_(other.open_),
      subpath_(other.subpath_),
      pen_(other.pen_ ? std::make_unique<Pen>(*other.pen_) : nullptr),
      revision_(other.revision_),
      bounds_(other.bounds_),
      boundsRevision_(other.boundsRevision_) {}

// Goes through the copy constructor, so the pen is cloned in one place.
Graphics& Graphics::operator=(const Graphics& other) {
    if (this != &other) *this = Graphics(other);
    return *this;
}

Graphics::~Graphics() = default;

// Made on first need, so a drawing filled through addItem alone carries no pen.
Graphics::Pen& Graphics::pen() {
    if (!pen_) pen_ = std::make_unique<Pen>();
    return *pen_;
}

// Takes #rgb, #rrggbb or #rrggbbaa; on failure `out` is left untouched.
bool Color::parse(std::string_view s, Color& out) {
    if (s.size() < 2 || s[0] != '#') return false;
    s.remove_prefix(1);
    if (s.size() != 3 && s.size() != 6 && s.size() != 8) return false;
    int d[8] = {};
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((d[i] = hexDigit(s[i])) < 0) return false;
    if (s.size() == 3) {
        // Times 17 doubles a digit: 8 becomes 0x88 = 136, f becomes 255.
        out = {d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, 1};
        return true;
    }
    auto byte = [&](int i) { return (d[2 * i] * 16 + d[2 * i + 1]) / 255.0; };
    out = {byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.0};
    return true;
}

// Reads 0xRRGGBB and ignores higher bits; alpha is passed on unclamped.
Color Color::rgb(std::uint32_t hex, double alpha) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

// Styles are copied from the pen when the item opens, so later pen changes reach an open item only
// through lineStyle().
PathItem& Graphics::current() {
    if (!open_) {
        const Pen& p = pen();
        PathItem item;
        item.fill = p.fill;
        item.stroke = p.strokeWidth > 0 ? p.stroke : Paint{};
        item.strokeWidth = p.strokeWidth > 0 ? p.strokeWidth : 1;
        items_.push_back(std::move(item));
        open_ = true;
        subpath_ = false;
    }
    return items_.back();
}

void Graphics::flush() {
    open_ = false;
    subpath_ = false;
}

void Graphics::push(PathCmd::Op op, std::initializer_list<double> pts) {
    PathCmd c;
    c.op = op;
    std::copy(pts.begin(), pts.end(), c.p);
    current().cmds.push_back(c);
    touch();
}

// After a flush or a closePath the next segment needs a Move of its own, placed where the pen
// stands.
void Graphics::ensureSubpath() {
    current();
    if (!subpath_) {
        Pen& p = pen();
        push(PathCmd::Op::Move, {p.at.x, p.at.y});
        p.subpathStart = p.at;
        subpath_ = true;
    }
}

void Graphics::lineStyle(double width, Color c) {
    bool on = width > 0;
    Pen& p = pen();
    p.stroke = on ? Paint::solid(c) : Paint{};
    p.strokeWidth = on ? width : 0;
    if (!open_) return;
    PathItem& item = items_.back();
    // With the stroke off, colour and width have no effect, so only the kind is compared.
    bool same = item.stroke.kind == p.stroke.kind && (!on || (item.stroke.color == c && item.strokeWidth == width));
    if (same) return;  // a trail that restates its style every segment stays one piece
    if (!item.fill.none()) {
        // Inside a fill the outline is one piece: the new style is the item's style.
        item.stroke = p.stroke;
        item.strokeWidth = on ? width : 1;
        // The path is unchanged, but the bounds depend on the stroke.
        touch();
        return;
    }
    // An open line: what follows is a new piece that carries on from the pen.
    bool carryOn = subpath_;
    // This clears subpath_, hence the copy taken above.
    flush();
    if (carryOn) ensureSubpath();
}

void Graphics::beginFill(Color c) { beginFill(Paint::solid(c)); }

void Graphics::beginFill(Paint p) {
    // Ends the open item first, so shapes already drawn keep their old fill.
    flush();
    pen().fill = std::move(p);
}

void Graphics::endFill() {
    // Closing makes the outline cover the last edge as well; a subpath already ended by
    // closePath() is not closed twice.
    if (open_ && subpath_ && !items_.back().fill.none()) push(PathCmd::Op::Close, {});
    flush();
    if (pen_) pen_->fill = Paint{};
}

void Graphics::moveTo(double x, double y) {
    current();
    pen().at = pen().subpathStart = {x, y};
    push(PathCmd::Op::Move, {x, y});
    subpath_ = true;
}

void Graphics::lineTo(double x, double y) {
    // Must run before the pen moves: it may start the subpath at the old position.
    ensureSubpath();
    push(PathCmd::Op::Line, {x, y});
    pen().at = {x, y};
}

void Graphics::curveTo(double cx, double cy, double x, double y) {
    ensureSubpath();
    push(PathCmd::Op::Quad, {cx, cy, x, y});
    pen().at = {x, y};
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    ensureSubpath();
    push(PathCmd::Op::Cubic, {c1x, c1y, c2x, c2y, x, y});
    pen().at = {x, y};
}

void Graphics::closePath() {
    if (!open_ || !subpath_) return;
    push(PathCmd::Op::Close, {});
    pen().at = pen().subpathStart;
    // The pen is back at the start, so a following lineTo opens a new subpath from there.
    subpath_ = false;
}

void Graphics::drawRect(double x, double y, double w, double h) {
    moveTo(x, y);
    lineTo(x + w, y);
    lineTo(x + w, y + h);
    lineTo(x, y + h);
    closePath();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
    // A radius of 50 on a 60 by 40 box becomes 20, so opposite corners never overlap.
    double r = std::min({radius, std::abs(w) / 2, std::abs(h) / 2});
    // Written this way round so that NaN also falls back to the plain rectangle.
    if (!(r > 0)) {
        drawRect(x, y, w, h);
        return;
    }
    // Normalise so the corners go clockwise whatever the sign of the size.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // Distance from a corner to its control points: about 4.48 for a radius of 10.
    double k = r * (1 - KAPPA), R = x + w, B = y + h;
    moveTo(x + r, y);
    lineTo(R - r, y);
    cubicCurveTo(R - k, y, R, y + k, R, y + r);
    lineTo(R, B - r);
    cubicCurveTo(R, B - k, R - k, B, R - r, B);
    lineTo(x + r, B);
    cubicCurveTo(x + k, B, x, B - k, x, B - r);
    lineTo(x, y + r);
    cubicCurveTo(x, y + k, x + k, y, x + r, y);
    closePath();
}

// Four quarter arcs from the point at cx + rx, heading towards cy + ry first.
void Graphics::drawEllipse(double cx, double cy, double rx, double ry) {
    double kx = rx * KAPPA, ky = ry * KAPPA;
    moveTo(cx + rx, cy);
    cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    closePath();
}

void Graphics::drawPolygon(const std::vector<Vec2>& pts) {
    // Returns before moveTo, so the pen stays put too.
    if (pts.size() < 2) return;
    moveTo(pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) lineTo(pts[i].x, pts[i].y);
    closePath();
}

void Graphics::addItem(PathItem item) {
    // Without this, later commands would be appended to the item given here.
    flush();
    items_.push_back(std::move(item));
    touch();
}

void Graphics::clear() {
    items_.clear();
    flush();
    // Position, fill and line style go back to their defaults along with the items.
    pen_.reset();
    touch();
}

Rect Graphics::bounds() const {
    if (boundsRevision_ == revision_) return bounds_;
    Rect all;
    for (const auto& item : items_) {
        if (item.fill.none() && item.stroke.none()) continue;
        Rect r = pathBounds(item.cmds);
        // Checked before widening, or an item holding a lone Move would gain a box from its
        // stroke.
        if (r.empty) continue;
        if (!item.stroke.none() && item.strokeWidth > 0) {
            // Half the stroke lies outside the path: a width of 4 adds 2 on each side.
            double h = item.strokeWidth / 2;
            r = Rect::of(r.x - h, r.y - h, r.w + 2 * h, r.h + 2 * h);
        }
        all.unite(r);
    }
    bounds_ = all;
    boundsRevision_ = revision_;
    return bounds_;
}

}  // namespace eng

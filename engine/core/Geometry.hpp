#pragma once
// Points, rectangles and 2D affine transforms in stage units (pixels of the 800 x 1280 stage).
#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

/// An angle in degrees, clockwise on screen (y points down).
struct Degrees {
    double value = 0;
    [[nodiscard]] double radians() const { return value * 3.14159265358979323846 / 180.0; }
};

struct Vec2 {
    double x = 0;
    double y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

/// Axis-aligned rectangle; an empty rectangle has no area and unions as nothing.
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    bool empty = true;

    [[nodiscard]] static Rect of(double x, double y, double w, double h) { return {x, y, w, h, false}; }
    [[nodiscard]] double right() const { return x + w; }
    [[nodiscard]] double bottom() const { return y + h; }
    [[nodiscard]] Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    [[nodiscard]] bool contains(Vec2 p) const { return !empty && p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    [[nodiscard]] bool intersects(const Rect& o) const {
        return !empty && !o.empty && x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
    }
    /// Grows this rectangle to cover `o`.
    void unite(const Rect& o) {
        if (o.empty) return;
        if (empty) {
            *this = o;
            return;
        }
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        x = std::min(x, o.x);
        y = std::min(y, o.y);
        w = r - x;
        h = b - y;
    }
    /// Grows this rectangle to cover the point.
    void include(Vec2 p) { unite(Rect::of(p.x, p.y, 0, 0)); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// 2D affine transform: [a c tx; b d ty; 0 0 1], maps local points to parent points.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Scale, then rotate (clockwise degrees, y down), then translate: how a display object places itself.
    [[nodiscard]] static Matrix compose(double x, double y, double sx, double sy, Degrees rot) {
        double r = rot.radians(), cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this * o: applies `o` first, then this.
    [[nodiscard]] Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    [[nodiscard]] double determinant() const { return a * d - b * c; }
    /// The inverse; a degenerate (zero-scale) transform inverts to one that maps everything far away.
    [[nodiscard]] Matrix inverse() const {
        double det = determinant();
        if (std::abs(det) < 1e-12) {
            double far = std::numeric_limits<double>::max() / 4;
            return {0, 0, 0, 0, far, far};
        }
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// Axis-aligned bounds of a transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const {
        if (r.empty) return r;
        Rect out;
        out.include(apply(Vec2{r.x, r.y}));
        out.include(apply(Vec2{r.right(), r.y}));
        out.include(apply(Vec2{r.x, r.bottom()}));
        out.include(apply(Vec2{r.right(), r.bottom()}));
        return out;
    }
};

}  // namespace eng

#pragma once
// Vector drawing: filled and stroked paths, built from art or at run time (the finger trail).
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.hpp"

namespace eng {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    /// Parses "#rgb", "#rrggbb" or "#rrggbbaa"; false on anything else.
    static bool parse(std::string_view s, Color& out);
    /// From 0xRRGGBB and an alpha.
    static Color rgb(std::uint32_t hex, double alpha = 1);
    friend bool operator==(const Color&, const Color&) = default;
};

struct GradientStop {
    double offset = 0;
    Color color;
};

/// How a path is filled or stroked.
struct Paint {
    enum class Kind { None, Solid, Linear, Radial } kind = Kind::None;
    Color color;
    /// Linear: from (x0, y0) to (x1, y1). Radial: inner circle (x0, y0, r0), outer (x1, y1, r1).
    double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
    std::vector<GradientStop> stops;
    [[nodiscard]] bool none() const { return kind == Kind::None; }
    static Paint solid(Color c) {
        Paint p;
        p.kind = Kind::Solid;
        p.color = c;
        return p;
    }
};

struct PathCmd {
    enum class Op { Move, Line, Quad, Cubic, Close } op = Op::Move;
    double p[6] = {0, 0, 0, 0, 0, 0};
};

/// One drawn piece: a path with its fill and stroke.
struct PathItem {
    std::vector<PathCmd> cmds;
    Paint fill;
    Paint stroke;
    double strokeWidth = 1;
    bool roundCaps = true;
};

class Graphics {
public:
    /// Line style for the following paths; width 0 means no stroke.
    void lineStyle(double width, Color c = {});
    void beginFill(Color c);
    void beginFill(Paint p);
    void endFill();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    /// Quadratic curve through one control point.
    void curveTo(double cx, double cy, double x, double y);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void closePath();
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawEllipse(double cx, double cy, double rx, double ry);
    void drawCircle(double cx, double cy, double r) { drawEllipse(cx, cy, r, r); }
    void drawPolygon(const std::vector<Vec2>& pts);
    /// Adds a finished item as it stands.
    void addItem(PathItem item);
    /// Removes every drawn piece.
    void clear();

    [[nodiscard]] const std::vector<PathItem>& items() const { return items_; }
    /// Bounds of everything drawn, strokes included, in local space.
    [[nodiscard]] Rect bounds() const;
    /// Changes with every change (and is unique to this state), so a cache can tell when to redraw.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

private:
    /// The item being drawn into (the last of items_), started with the current styles if none is open.
    PathItem& current();
    /// Ends the open item, so the next drawing starts a new one.
    void flush();
    /// Makes sure a subpath is open before a segment, starting one at the pen as Flash does.
    void ensureSubpath();
    void push(PathCmd::Op op, std::initializer_list<double> pts);
    void touch();
    std::vector<PathItem> items_;
    bool open_ = false;     ///< items_.back() still takes drawing
    bool subpath_ = false;  ///< the open item has an unclosed subpath
    Vec2 pen_;              ///< current point
    Vec2 subpathStart_;
    Paint fill_;
    Paint stroke_;
    double strokeWidth_ = 0;
    std::uint64_t revision_ = 0;
    mutable Rect bounds_;
    mutable std::uint64_t boundsRevision_ = ~0ull;
};

}  // namespace eng

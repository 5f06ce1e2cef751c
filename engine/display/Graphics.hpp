#pragma once
// Vector drawing: filled and stroked paths, built from art or at run time (the finger trail).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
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
    enum class Op : std::uint8_t { Move, Line, Quad, Cubic, Close } op = Op::Move;
    double p[6] = {0, 0, 0, 0, 0, 0};
    /// How many of `p` an operation uses.
    [[nodiscard]] static constexpr std::size_t points(Op op) {
        return op == Op::Cubic ? 6 : op == Op::Quad ? 4 : op == Op::Close ? 0 : 2;
    }
};

/// A path's commands, each kept with only the numbers it uses: the art's thousands of shapes
/// are mostly lines and closes, which a whole PathCmd each would keep at three to seven times
/// their size. Read in order as PathCmd values.
class PathCmds {
public:
    class Iterator {
    public:
        using value_type = PathCmd;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const PathCmds* of, std::size_t op, std::size_t at) : of_(of), op_(op), at_(at) {}
        [[nodiscard]] PathCmd operator*() const { return of_->make(op_, at_); }
        Iterator& operator++() {
            at_ += PathCmd::points(of_->ops_[op_++]);
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.op_ == b.op_; }

    private:
        const PathCmds* of_ = nullptr;
        std::size_t op_ = 0, at_ = 0;  ///< index of the operation, and of its first number
    };

    PathCmds() = default;
    PathCmds(std::initializer_list<PathCmd> cmds) {
        for (const PathCmd& c : cmds) push_back(c);
    }
    void push_back(const PathCmd& c) {
        ops_.push_back(c.op);
        pts_.insert(pts_.end(), c.p, c.p + PathCmd::points(c.op));
    }
    /// Adds all of `more`, the storage grown to the exact size once.
    void append(const PathCmds& more) {
        ops_.reserve(ops_.size() + more.ops_.size());
        pts_.reserve(pts_.size() + more.pts_.size());
        ops_.insert(ops_.end(), more.ops_.begin(), more.ops_.end());
        pts_.insert(pts_.end(), more.pts_.begin(), more.pts_.end());
    }
    [[nodiscard]] std::size_t size() const { return ops_.size(); }
    [[nodiscard]] bool empty() const { return ops_.empty(); }
    [[nodiscard]] Iterator begin() const { return {this, 0, 0}; }
    [[nodiscard]] Iterator end() const { return {this, ops_.size(), pts_.size()}; }
    /// The i-th command (counted from the start: for tests and the odd look, not for walking).
    [[nodiscard]] PathCmd operator[](std::size_t i) const {
        std::size_t at = 0;
        for (std::size_t k = 0; k < i; ++k) at += PathCmd::points(ops_[k]);
        return make(i, at);
    }
    [[nodiscard]] PathCmd front() const { return make(0, 0); }
    [[nodiscard]] PathCmd back() const {
        return make(ops_.size() - 1, pts_.size() - PathCmd::points(ops_.back()));
    }

private:
    [[nodiscard]] PathCmd make(std::size_t op, std::size_t at) const {
        PathCmd c;
        c.op = ops_[op];
        for (std::size_t k = 0, n = PathCmd::points(c.op); k < n; ++k) c.p[k] = pts_[at + k];
        return c;
    }
    std::vector<PathCmd::Op> ops_;
    std::vector<double> pts_;
};

/// One drawn piece: a path with its fill and stroke.
struct PathItem {
    PathCmds cmds;
    Paint fill;
    Paint stroke;
    double strokeWidth = 1;
    bool roundCaps = true;
};

class Graphics {
public:
    Graphics() = default;
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics& other);
    Graphics(Graphics&&) noexcept = default;
    Graphics& operator=(Graphics&&) noexcept = default;
    ~Graphics();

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
    /// Room for `n` items in all, so a drawing read from art holds no spare.
    void reserve(std::size_t n) { items_.reserve(n); }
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
    /// What drawing calls carry from one to the next. Made by the first that needs it: the
    /// art's thousands of drawings are read as finished items and never need one.
    struct Pen {
        Vec2 at;  ///< current point
        Vec2 subpathStart;
        Paint fill;
        Paint stroke;
        double strokeWidth = 0;
    };
    Pen& pen();
    std::vector<PathItem> items_;
    bool open_ = false;     ///< items_.back() still takes drawing
    bool subpath_ = false;  ///< the open item has an unclosed subpath
    std::unique_ptr<Pen> pen_;
    std::uint64_t revision_ = 0;
    mutable Rect bounds_;
    mutable std::uint64_t boundsRevision_ = ~0ull;
};

}  // namespace eng

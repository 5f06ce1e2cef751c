#pragma once
// A display object that draws a Graphics.
#include <memory>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Graphics.hpp"

namespace eng {

class Shape : public DisplayObject {
public:
    explicit Shape(std::string name = {});
    ~Shape() override;
    /// The drawing; call invalidate() after changing it at run time.
    [[nodiscard]] Graphics& graphics() { return g_; }
    [[nodiscard]] const Graphics& graphics() const { return g_; }
    [[nodiscard]] Rect contentBounds() const override { return g_.bounds(); }
    void paint(cairo_t* cr) const override;
    /// Builds what paint() keeps between frames, after which paint() only reads this shape and
    /// may run on several threads at once (each with its own cairo context).
    void prepare() const;
    /// paint() lays the drawing down in parts, one over the other: each item's fill, then its
    /// stroke. A part drawn alone on a cleared picture, laid over what is below, gives exactly the
    /// pixels paint() gives there.
    [[nodiscard]] std::size_t parts() const { return g_.items().size() * 2; }
    /// The device pixels part `k` may touch under `cr`'s matrix (empty when it draws nothing).
    [[nodiscard]] Rect partExtents(cairo_t* cr, std::size_t k) const;
    /// Draws part `k` alone, as paint() draws it.
    void paintPart(cairo_t* cr, std::size_t k) const;

private:
    struct Cache;
    /// Item `i`'s fill lies wholly under its stroke's edges at `cr`'s scale, so it can be filled
    /// without antialiasing (cheaper, and the same pixels once the stroke is laid over it).
    [[nodiscard]] bool fillEdgesHidden(cairo_t* cr, std::size_t i) const;
    Graphics g_;
    /// Gradient patterns built for the current revision of the drawing.
    mutable std::unique_ptr<Cache> cache_;
};

}  // namespace eng

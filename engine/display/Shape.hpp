#pragma once
// A display object that draws a Graphics.
#include "engine/display/DisplayObject.hpp"
#include "engine/display/Graphics.hpp"

namespace eng {

class Shape : public DisplayObject {
public:
    explicit Shape(std::string name = {}) : DisplayObject(std::move(name)) {}
    /// The drawing; call invalidate() after changing it at run time.
    [[nodiscard]] Graphics& graphics() { return g_; }
    [[nodiscard]] const Graphics& graphics() const { return g_; }
    [[nodiscard]] Rect contentBounds() const override { return g_.bounds(); }
    void paint(cairo_t* cr) const override;

private:
    Graphics g_;
};

}  // namespace eng

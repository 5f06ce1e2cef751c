#pragma once
// A text box: fixed size from the art, so bounds are the same with or without a window.
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "engine/display/Graphics.hpp"

namespace eng {

struct TextStyle {
    std::string font = "Andika";
    double size = 32;
    Color color = Color::rgb(0x333333);
    enum class Align { Left, Center, Right } align = Align::Left;
    bool bold = false;
    /// Outline drawn around the glyphs (0 = none): keeps light text readable on any background.
    double outline = 0;
    Color outlineColor = Color::rgb(0xffffff);
};

class TextField : public DisplayObject {
public:
    explicit TextField(std::string name = {}) : DisplayObject(std::move(name)) {}
    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string t);
    [[nodiscard]] const TextStyle& style() const { return style_; }
    void setStyle(TextStyle s);
    /// The box the text is laid out in, local space, top left at (0, 0).
    void setBox(double w, double h);
    [[nodiscard]] double boxWidth() const { return w_; }
    [[nodiscard]] double boxHeight() const { return h_; }
    [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, w_, h_); }
    void paint(cairo_t* cr) const override;

private:
    std::string text_;
    TextStyle style_;
    double w_ = 100, h_ = 40;
};

}  // namespace eng

#pragma once
// A text box: fixed size from the art, so bounds are the same with or without a window.
#include <cstdint>
#include <memory>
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
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

/// Reads the font setup and the game's faces, regular and bold, on the calling thread, so that the
/// first text laid out does not wait for them (the start-up calls it beside reading the art).
void prepareFonts();

class TextField : public DisplayObject {
public:
    explicit TextField(std::string name = {});
    ~TextField() override;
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
    /// Changes whenever the text, style or box does (unique to this state), for caches.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

private:
    struct Layout;
    void touch();
    std::uint64_t revision_ = 0;
    std::string text_;
    TextStyle style_;
    double w_ = 100, h_ = 40;
    /// The laid-out text, rebuilt only when the text, style, box or antialiasing change.
    mutable std::unique_ptr<Layout> layout_;
};

}  // namespace eng

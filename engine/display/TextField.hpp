#pragma once
// A text box: fixed size from the art, so bounds are the same with or without a window.
#include <cstdint>
#include <memory>
#include <string>

#include <cairo.h>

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
    /// Shows `t` as it is (a number, a text already translated); forgets any source text.
    void setText(std::string t);
    /// Shows the translation of `source` and keeps the source, for retranslate() and for
    /// scripts no installed font can draw (the source is shown then, never boxes).
    void setTranslated(std::string source);
    /// The text this field was translated from; empty when its text was set as it is.
    [[nodiscard]] const std::string& source() const { return source_; }
    /// Shows the source's translation in the language spoken now.
    void retranslate();
    [[nodiscard]] const TextStyle& style() const { return style_; }
    void setStyle(TextStyle s);
    /// The box the text is laid out in, local space, top left at (0, 0).
    void setBox(double w, double h);
    [[nodiscard]] double boxWidth() const { return w_; }
    [[nodiscard]] double boxHeight() const { return h_; }
    [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, w_, h_); }
    void paint(cairo_t* cr) const override;
    /// A text too big for its box is drawn smaller, down to this share of its size, on one
    /// line if it can; then it wraps, and shrinks again down to the last floor.
    static constexpr double SHRINK_FLOOR = 0.72;
    static constexpr double WRAP_FLOOR = 0.5;
    /// Whether the text as laid out stays inside its box (and its outline too).
    [[nodiscard]] bool fits() const;
    /// The size the text is drawn at, after shrinking.
    [[nodiscard]] double shownSize() const;
    /// What is drawn: the text, or its source when no font has the text's glyphs.
    [[nodiscard]] const std::string& shownText() const;
    /// Changes whenever the text, style or box does (unique to this state), for caches.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

private:
    struct Layout;
    void touch();
    const Layout& layout(cairo_antialias_t aa) const;
    std::uint64_t revision_ = 0;
    std::string text_;
    std::string source_;
    TextStyle style_;
    double w_ = 100, h_ = 40;
    /// The laid-out text, rebuilt only when the text, style, box or antialiasing change.
    mutable std::unique_ptr<Layout> layout_;
};

/// Retranslates every text field under `root` (itself included) that has a source.
void retranslateTree(DisplayObject& root);

}  // namespace eng

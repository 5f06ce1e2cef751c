#include "engine/display/TextField.hpp"

#include <atomic>
#include <cmath>

#include <pango/pangocairo.h>

#include "engine/i18n/Translations.hpp"

namespace eng {

namespace {

// Gives back one reference, which suits both the Pango context and the layout.
struct GObjectFree {
    void operator()(void* p) const { g_object_unref(p); }
};
struct FontDescFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
struct FontOptionsFree {
    void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};

/// Glyphs know only "smoothed" or "not": every smoothing level of the drawing maps to grey.
cairo_antialias_t textAntialias(cairo_antialias_t drawing) {
    return drawing == CAIRO_ANTIALIAS_NONE ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY;
}

}  // namespace

struct TextField::Layout {
    // What the layout was made for.
    std::string text;
    TextStyle style;
    double w = 0, h = 0;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;

    std::unique_ptr<PangoLayout, GObjectFree> layout;
    double left = 0;                     ///< x of the layout's top left
    double top = 0;                      ///< y of the layout's top left, centring it in the box
    bool clip = false;                   ///< the ink reaches past the box
    bool fits = true;                    ///< the text's lines stay inside the box
    double size = 0;                     ///< the size drawn at
    const std::string* shown = nullptr;  ///< the text drawn: the field's, or its source
};

namespace {
// Shared by all fields, so two fields do not get the same revision even when their contents match.
// Atomic, so that counting stays correct across threads.
std::atomic<std::uint64_t> g_textRevisions{0};
}

TextField::TextField(std::string name) : DisplayObject(std::move(name)) { touch(); }

void TextField::touch() { revision_ = ++g_textRevisions; }
TextField::~TextField() = default;

void TextField::setText(std::string t) {
    source_.clear();
    if (t == text_) return;
    text_ = std::move(t);
    touch();
    invalidate();
}

void TextField::setTranslated(std::string source) {
    std::string shown = tr(source);
    source_ = std::move(source);
    if (shown == text_) return;
    text_ = std::move(shown);
    touch();
    invalidate();
}

void TextField::retranslate() {
    if (source_.empty()) return;
    std::string shown = tr(source_);
    if (shown == text_) return;
    text_ = std::move(shown);
    touch();
    invalidate();
}

void retranslateTree(DisplayObject& root) {
    if (auto* t = dynamic_cast<TextField*>(&root)) t->retranslate();
    for (DisplayObject* c : root.children()) retranslateTree(*c);
}

void TextField::setStyle(TextStyle s) {
    if (s == style_) return;
    style_ = std::move(s);
    touch();
    invalidate();
}

void TextField::setBox(double w, double h) {
    if (w == w_ && h == h_) return;
    w_ = w;
    h_ = h;
    touch();
    invalidate();
}

namespace {

/// Lays `pl` out at `size` (wrapped at `width` when it is not -1); whether it fits w x h.
bool layOut(PangoLayout* pl, PangoFontDescription* desc, double size, int width, double w, double h,
            double* advance = nullptr) {
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(pl, desc);
    pango_layout_set_width(pl, width);
    PangoRectangle ink, logical;
    pango_layout_get_extents(pl, &ink, &logical);
    // Across, the lines' advance must fit; down, the glyphs' ink once the lines are centred
    // (a line's own spacing may reach past a box drawn one line high).
    const double lw = static_cast<double>(logical.width) / PANGO_SCALE;
    if (advance) *advance = lw;
    const double top =
        (h - static_cast<double>(logical.height) / PANGO_SCALE) / 2 - static_cast<double>(logical.y) / PANGO_SCALE;
    const double inkTop = top + static_cast<double>(ink.y) / PANGO_SCALE;
    const double inkBottom = inkTop + static_cast<double>(ink.height) / PANGO_SCALE;
    return lw <= w + 0.5 && inkTop >= -0.5 && inkBottom <= h + 0.5;
}

}  // namespace

const TextField::Layout& TextField::layout(cairo_antialias_t aa) const {
    Layout* l = layout_.get();
    if (l && l->text == text_ && l->style == style_ && l->w == w_ && l->h == h_ && l->antialias == aa) return *l;
    layout_ = std::make_unique<Layout>();
    l = layout_.get();
    l->text = text_;
    l->style = style_;
    l->w = w_;
    l->h = h_;
    l->antialias = aa;

    // A context of our own, not the drawing's: the layout is made in stage units once and
    // stays valid under any transform, so moving or scaling the field never lays it out again.
    std::unique_ptr<PangoContext, GObjectFree> ctx(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    std::unique_ptr<cairo_font_options_t, FontOptionsFree> opts(cairo_font_options_create());
    cairo_font_options_set_antialias(opts.get(), aa);
    cairo_font_options_set_hint_metrics(opts.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts.get(), CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(ctx.get(), opts.get());
    l->layout.reset(pango_layout_new(ctx.get()));
    PangoLayout* pl = l->layout.get();

    std::unique_ptr<PangoFontDescription, FontDescFree> desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), style_.font.empty() ? "Andika" : style_.font.c_str());
    pango_font_description_set_weight(desc.get(), style_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(pl, desc.get());
    pango_layout_set_alignment(pl,
                               style_.align == TextStyle::Align::Center      ? PANGO_ALIGN_CENTER
                                   : style_.align == TextStyle::Align::Right ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT);
    l->shown = &text_;
    pango_layout_set_text(pl, text_.c_str(), static_cast<int>(text_.size()));
    // A script no installed font has would be drawn as boxes: the source text reads better.
    if (!source_.empty() && source_ != text_ && pango_layout_get_unknown_glyphs_count(pl) > 0) {
        l->shown = &source_;
        pango_layout_set_text(pl, source_.c_str(), static_cast<int>(source_.size()));
    }

    // The size the art asks for, as the art lays it out (wrapped at the box's width); then
    // smaller on the lines the text has, so a label stays one line; then wrapped and smaller
    // again. The first that fits is kept; a word is never cut in two while another way fits.
    const int wrapWidth = static_cast<int>(w_ * PANGO_SCALE);
    pango_layout_set_wrap(pl, PANGO_WRAP_WORD);
    constexpr double STEP = 0.95;
    double size = style_.size;
    bool fit = layOut(pl, desc.get(), size, wrapWidth, w_, h_);
    if (!fit) {
        // Unhinted, a line's advance grows with the size: one layout tells the size that fits
        // across, and the search starts there.
        double advance = 0;
        fit = layOut(pl, desc.get(), style_.size, -1, w_, h_, &advance);
        const double across = advance > 0 ? style_.size * w_ / advance * 0.999 : style_.size;
        size = style_.size;
        if (!fit)
            for (size = std::min(style_.size * STEP, across); size >= style_.size * SHRINK_FLOOR - 1e-9; size *= STEP)
                if ((fit = layOut(pl, desc.get(), size, -1, w_, h_))) break;
    }
    if (!fit)
        for (size = style_.size * STEP; size >= style_.size * WRAP_FLOOR - 1e-9; size *= STEP)
            if ((fit = layOut(pl, desc.get(), size, wrapWidth, w_, h_))) break;
    if (!fit) {
        // Nothing fits: the smallest, wrapped anywhere and clipped to the box, is the least bad.
        size = style_.size * WRAP_FLOOR;
        pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
        layOut(pl, desc.get(), size, wrapWidth, w_, h_);
    }
    l->fits = fit;
    l->size = size;

    PangoRectangle ink, logical;
    pango_layout_get_extents(pl, &ink, &logical);
    // Lines laid out without a width are placed in the box by the field's alignment.
    double dx = 0;
    if (pango_layout_get_width(pl) == -1) {
        const double lw = static_cast<double>(logical.width) / PANGO_SCALE;
        dx = style_.align == TextStyle::Align::Center ? (w_ - lw) / 2
            : style_.align == TextStyle::Align::Right ? w_ - lw
                                                      : 0;
        dx -= static_cast<double>(logical.x) / PANGO_SCALE;
    }
    l->left = dx;
    const double pad = style_.outline;
    l->top =
        (h_ - static_cast<double>(logical.height) / PANGO_SCALE) / 2 - static_cast<double>(logical.y) / PANGO_SCALE;
    double ix = static_cast<double>(ink.x) / PANGO_SCALE + dx, iy = static_cast<double>(ink.y) / PANGO_SCALE + l->top;
    double iw = static_cast<double>(ink.width) / PANGO_SCALE, ih = static_cast<double>(ink.height) / PANGO_SCALE;
    l->clip = ix - pad < 0 || iy - pad < 0 || ix + iw + pad > w_ || iy + ih + pad > h_;
    return *l;
}

bool TextField::fits() const { return text_.empty() || layout(CAIRO_ANTIALIAS_GRAY).fits; }
double TextField::shownSize() const { return text_.empty() ? style_.size : layout(CAIRO_ANTIALIAS_GRAY).size; }
const std::string& TextField::shownText() const { return text_.empty() ? text_ : *layout(CAIRO_ANTIALIAS_GRAY).shown; }

void TextField::paint(cairo_t* cr) const {
    if (text_.empty() || w_ <= 0 || h_ <= 0) return;
    const Layout* l = &layout(textAntialias(cairo_get_antialias(cr)));
    cairo_save(cr);
    if (l->clip) {
        // Text that does not fit stays inside its box (and its outline), as a text box does.
        double pad = style_.outline;
        cairo_rectangle(cr, -pad, -pad, w_ + 2 * pad, h_ + 2 * pad);
        cairo_clip(cr);
    }
    cairo_move_to(cr, l->left, l->top);
    const Color& c = style_.color;
    if (style_.outline > 0) {
        pango_cairo_layout_path(cr, l->layout.get());
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);  // glyph outlines are non-zero
        const Color& o = style_.outlineColor;
        cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
        cairo_set_line_width(cr, style_.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_fill(cr);
    } else {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        pango_cairo_show_layout(cr, l->layout.get());
    }
    cairo_restore(cr);
}

void prepareFonts() {
    // This thread's own font map: the work that lasts is fontconfig's, shared by every thread.
    std::unique_ptr<PangoContext, GObjectFree> ctx(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    std::unique_ptr<PangoLayout, GObjectFree> layout(pango_layout_new(ctx.get()));
    for (bool bold : {false, true}) {
        std::unique_ptr<PangoFontDescription, FontDescFree> desc(pango_font_description_new());
        pango_font_description_set_family(desc.get(), TextStyle{}.font.c_str());
        pango_font_description_set_absolute_size(desc.get(), 20 * PANGO_SCALE);
        pango_font_description_set_weight(desc.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout.get(), desc.get());
        pango_layout_set_text(layout.get(), "Burrow 0123", -1);
        PangoRectangle ink;
        pango_layout_get_extents(layout.get(), &ink, nullptr);
    }
}

}  // namespace eng

#include "engine/display/TextField.hpp"

#include <atomic>

#include <pango/pangocairo.h>

namespace eng {

namespace {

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
    double top = 0;     ///< y of the layout's top left, centring it in the box
    bool clip = false;  ///< the ink reaches past the box
};

namespace {
std::atomic<std::uint64_t> g_textRevisions{0};
}

TextField::TextField(std::string name) : DisplayObject(std::move(name)) { touch(); }

void TextField::touch() { revision_ = ++g_textRevisions; }
TextField::~TextField() = default;

void TextField::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    touch();
    invalidate();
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

void TextField::paint(cairo_t* cr) const {
    if (text_.empty() || w_ <= 0 || h_ <= 0) return;
    cairo_antialias_t aa = textAntialias(cairo_get_antialias(cr));
    Layout* l = layout_.get();
    if (!l || l->text != text_ || !(l->style == style_) || l->w != w_ || l->h != h_ || l->antialias != aa) {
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
        pango_font_description_set_absolute_size(desc.get(), style_.size * PANGO_SCALE);
        pango_font_description_set_weight(desc.get(), style_.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(pl, desc.get());
        pango_layout_set_width(pl, static_cast<int>(w_ * PANGO_SCALE));
        pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(pl, style_.align == TextStyle::Align::Center  ? PANGO_ALIGN_CENTER
                                       : style_.align == TextStyle::Align::Right ? PANGO_ALIGN_RIGHT
                                                                                 : PANGO_ALIGN_LEFT);
        pango_layout_set_text(pl, text_.c_str(), static_cast<int>(text_.size()));

        PangoRectangle ink, logical;
        pango_layout_get_extents(pl, &ink, &logical);
        l->top = (h_ - static_cast<double>(logical.height) / PANGO_SCALE) / 2 - static_cast<double>(logical.y) / PANGO_SCALE;
        double pad = style_.outline;
        double ix = static_cast<double>(ink.x) / PANGO_SCALE, iy = static_cast<double>(ink.y) / PANGO_SCALE + l->top;
        double iw = static_cast<double>(ink.width) / PANGO_SCALE, ih = static_cast<double>(ink.height) / PANGO_SCALE;
        l->clip = ix - pad < 0 || iy - pad < 0 || ix + iw + pad > w_ || iy + ih + pad > h_;
    }

    cairo_save(cr);
    if (l->clip) {
        // Text that does not fit stays inside its box (and its outline), as a text box does.
        double pad = style_.outline;
        cairo_rectangle(cr, -pad, -pad, w_ + 2 * pad, h_ + 2 * pad);
        cairo_clip(cr);
    }
    cairo_move_to(cr, 0, l->top);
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

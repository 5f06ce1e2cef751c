/*
 * Fills the bars beside a letterboxed stage with a mirrored copy of the scenery that spans it.
 * update() gathers the pieces through scenery() and collect(), then folds them, their revisions,
 * the quality and the box into one key. A key equal to the last ends the call with nothing
 * painted; otherwise the pieces are redrawn into picture_ and reflected from there into the bars.
 * The key knows nothing of the target's own pixels, so reset() has to come before update() when
 * those are lost.
 */
#include "engine/backend/Backdrop.hpp"

#include <cstring>

#include "engine/display/Picture.hpp"
#include "engine/display/RasterPicture.hpp"
#include "engine/display/Shape.hpp"

namespace eng {

namespace {

// A piece reaching to within this much of an edge counts as reaching it (art drawn at 0.4).
constexpr double EDGE_SLACK = 0.5;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
std::uint64_t mix(std::uint64_t h, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, bits);
}

/// What a piece draws now; false for objects whose drawing the backdrop cannot know.
bool revisionOf(const DisplayObject& o, std::uint64_t& rev) {
    if (auto* s = dynamic_cast<const Shape*>(&o)) {
        rev = s->graphics().revision();
        return !s->graphics().items().empty();
    }
    if (auto* p = dynamic_cast<const Picture*>(&o)) {
        rev = p->revision();
        return true;
    }
    if (auto* r = dynamic_cast<const RasterPicture*>(&o)) {
        rev = r->revision();
        return true;
    }
    return false;
}

void collect(const DisplayObject& o, const Matrix& parent, double alpha, double stageW, double stageH, bool acrossWidth,
             std::vector<Backdrop::Piece>& out) {
    // Leaving here drops the whole subtree; the negated test also turns away an alpha that is NaN.
    if (!o.visible() || !(o.alpha() > 0)) return;
    const Matrix m = parent * o.matrix();
    const double a = alpha * o.alpha();
    std::uint64_t rev = 0;
    if (revisionOf(o, rev)) {
        // Bounds are compared in stage units. On a stage 480 wide, a piece from 0.4 to 479.6 spans
        // it (479.6 >= 479.5), while one starting at 0.6 does not.
        const Rect b = m.apply(o.contentBounds());
        const bool spans = acrossWidth ? b.x <= EDGE_SLACK && b.right() >= stageW - EDGE_SLACK
                                       : b.y <= EDGE_SLACK && b.bottom() >= stageH - EDGE_SLACK;
        if (!b.empty && spans) out.push_back({&o, m, a});
    }
    // Children come after their parent, which keeps the list in drawing order, and they inherit
    // its matrix and alpha even when the parent itself is no piece.
    for (std::size_t i = 0, n = o.numChildren(); i < n; ++i)
        collect(*o.childAt(i), m, a, stageW, stageH, acrossWidth, out);
}

cairo_matrix_t toCairo(const Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace

std::vector<Backdrop::Piece> Backdrop::scenery(const DisplayObject& stage, double stageW, double stageH,
                                               bool acrossWidth) {
    std::vector<Piece> out;
    collect(stage, Matrix{}, 1, stageW, stageH, acrossWidth, out);
    return out;
}

std::vector<PixelRect> Backdrop::update(cairo_surface_t* target, const DisplayObject& stage, const Letterbox& box,
                                        int quality) {
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    std::vector<PixelRect> bars = box.bars(tw, th);
    const PixelRect s = box.stagePixels();
    const int sw = s.x1 - s.x0, sh = s.y1 - s.y0;
    if (bars.empty() || sw <= 0 || sh <= 0) return {};
    // The bars run along the longer gap: beside the stage on a landscape window.
    const bool acrossWidth = sw < tw;
    const std::vector<Piece> pieces = scenery(stage, box.stageW, box.stageH, acrossWidth);

    std::uint64_t key =
        mix(mix(mix(0x6261636bull, static_cast<std::uint64_t>(quality)), static_cast<std::uint64_t>(tw)),
            static_cast<std::uint64_t>(th));
    key = mix(mix(mix(key, box.scale), box.offsetX), box.offsetY);
    for (const Piece& p : pieces) {
        std::uint64_t rev = 0;
        revisionOf(*p.object, rev);
        key = mix(mix(key, reinterpret_cast<std::uintptr_t>(p.object)), rev);
        for (double v : {p.m.a, p.m.b, p.m.c, p.m.d, p.m.tx, p.m.ty, p.alpha}) key = mix(key, v);
    }
    // Zero is what reset() stores for bars not painted yet, so a real key must never equal it.
    if (key == 0) key = 1;
    if (key == key_) return {};
    key_ = key;

    if (!picture_ || cairo_image_surface_get_width(picture_.get()) != sw ||
        cairo_image_surface_get_height(picture_.get()) != sh)
        picture_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh));
    {
        CairoPtr cr(cairo_create(picture_.get()));
        // Under the scenery, the white a screenshot has under the stage.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        cairo_set_antialias(cr.get(),
                            quality <= 1       ? CAIRO_ANTIALIAS_NONE
                                : quality == 2 ? CAIRO_ANTIALIAS_FAST
                                               : CAIRO_ANTIALIAS_BEST);
        // The box's offsets can be fractional while the stage's rectangle is whole: an offset of
        // 100.25 against x0 = 100 leaves a shift of 0.25, so the scenery falls on the same
        // subpixels as on the stage.
        cairo_translate(cr.get(), box.offsetX - s.x0, box.offsetY - s.y0);
        cairo_scale(cr.get(), box.scale, box.scale);
        for (const Piece& p : pieces) {
            cairo_save(cr.get());
            const cairo_matrix_t m = toCairo(p.m);
            cairo_transform(cr.get(), &m);
            // Drawn as a group first, so overlapping parts of one piece fade together instead of
            // showing through each other.
            if (p.alpha < 1) cairo_push_group(cr.get());
            p.object->paint(cr.get());
            if (p.alpha < 1) {
                cairo_pop_group_to_source(cr.get());
                cairo_paint_with_alpha(cr.get(), p.alpha);
            }
            cairo_restore(cr.get());
        }
    }
    cairo_surface_flush(picture_.get());

    CairoPtr cr(cairo_create(target));
    for (const PixelRect& r : bars) cairo_rectangle(cr.get(), r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    cairo_clip(cr.get());
    // With the stage at x 260 to 740, target column 259 takes picture column 0, 258 takes column
    // 1, and so on; the clip keeps the stage's own pixels untouched.
    cairo_set_source_surface(cr.get(), picture_.get(), s.x0, s.y0);
    // Borrowed from the context, so it is not destroyed here.
    cairo_pattern_t* pat = cairo_get_source(cr.get());
    // Mirrored, pixel for pixel: each bar continues the edge it touches.
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_REFLECT);
    cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
    cairo_paint(cr.get());
    cairo_surface_flush(target);
    return bars;
}

}  // namespace eng

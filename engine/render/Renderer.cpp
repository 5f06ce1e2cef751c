#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/display/RasterPicture.hpp"
#include "engine/platform/Cores.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/display/CairoPtr.hpp"

namespace eng {

namespace {

cairo_antialias_t antialiasFor(int quality) {
    switch (quality) {
    case 1:
        return CAIRO_ANTIALIAS_NONE;
    case 2:
        return CAIRO_ANTIALIAS_FAST;
    default:
        return CAIRO_ANTIALIAS_BEST;
    }
}

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

/// `o`'s matrix after `parent`.
cairo_matrix_t placed(const DisplayObject& o, const cairo_matrix_t& parent) {
    cairo_matrix_t local = toCairo(o.matrix()), m;
    cairo_matrix_multiply(&m, &local, &parent);
    return m;
}

/// cairo puts a context into a permanent error state on a singular matrix, so those are skipped.
bool drawable(const cairo_matrix_t& m) {
    double det = m.xx * m.yy - m.yx * m.xy;
    return std::isfinite(det) && std::abs(det) > 1e-14 && std::isfinite(m.x0) && std::isfinite(m.y0);
}

bool shown(const DisplayObject& o) { return o.visible() && o.alpha() > 0; }

using IRect = PixelRect;

/// What an object draws beyond its content bounds (a text outline reaches past its box).
double overhang(const DisplayObject& o) {
    if (auto* t = dynamic_cast<const TextField*>(&o)) return t->style().outline;
    return 0;
}

/// Device-space bounds of `r` (grown by `pad`) under `m`.
Rect deviceRect(const Rect& r, double pad, const cairo_matrix_t& m) {
    Rect out;
    if (r.empty) return out;
    double xs[2] = {r.x - pad, r.right() + pad}, ys[2] = {r.y - pad, r.bottom() + pad};
    for (double x : xs)
        for (double y : ys) {
            double dx = x, dy = y;
            cairo_matrix_transform_point(&m, &dx, &dy);
            out.include({dx, dy});
        }
    return out;
}

/// Device-space bounds of everything `o` and its visible children draw; `m` maps o's space to device.
void inkBounds(const DisplayObject& o, const cairo_matrix_t& m, Rect& out) {
    out.unite(deviceRect(o.contentBounds(), overhang(o), m));
    for (std::size_t i = 0, n = o.numChildren(); i < n; ++i) {
        const DisplayObject& c = *o.childAt(i);
        if (!shown(c)) continue;
        inkBounds(c, placed(c, m), out);
    }
}

/// One drawn piece of the tree, in drawing order.
struct Unit {
    enum class Kind { Shape, Leaf, Group } kind = Kind::Leaf;
    const DisplayObject* obj = nullptr;
    cairo_matrix_t m{};       ///< the object's own device matrix
    cairo_matrix_t parent{};  ///< its parent's (a group is drawn from there)
    std::uint64_t content = 0;
    bool live = false;    ///< drawn every frame: its content cannot be told apart
    bool still = false;   ///< a shape or text placed as for two frames but for whole pixels: laid down from a picture
    int placedAlike = 0;  ///< frames running it was placed as the frame before, but for whole pixels
    Rect ink;             ///< device bounds

    [[nodiscard]] bool sameAs(const Unit& o) const {
        return !live && !o.live && obj == o.obj && kind == o.kind && content == o.content &&
            // Bit-equal matrices draw alike; a -0 against a 0 only costs a redraw.
            std::memcmp(&m, &o.m, sizeof m) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
    }
    /// The same shape or text as `o`, placed the same but for whole pixels.
    [[nodiscard]] bool movedByWholePixels(const Unit& o) const {
        const bool piece = kind == Kind::Shape || (kind == Kind::Leaf && typeid(*obj) == typeid(TextField));
        return piece && !live && !o.live && obj == o.obj && kind == o.kind && content == o.content && m.xx == o.m.xx &&
            m.yx == o.m.yx && m.xy == o.m.xy && m.yy == o.m.yy &&
            m.x0 - std::floor(m.x0) == o.m.x0 - std::floor(o.m.x0) &&
            m.y0 - std::floor(m.y0) == o.m.y0 - std::floor(o.m.y0);
    }
};

/// A fingerprint of a whole subtree as drawn from `m`; false when part of it cannot be known.
bool subtreeKey(const DisplayObject& o, const cairo_matrix_t& m, std::uint64_t& h);
/// The same without the object's own alpha: what the subtree draws before it is faded.
bool contentsKey(const DisplayObject& o, const cairo_matrix_t& m, std::uint64_t& h);
bool contentKey(const DisplayObject& o, std::uint64_t& key, Unit::Kind& kind);
std::uint64_t mix(std::uint64_t h, std::uint64_t v);
std::uint64_t mix(std::uint64_t h, const cairo_matrix_t& m);
bool drawsItself(const DisplayObject& o);
void drawObject(cairo_t* cr, const DisplayObject& o);
cairo_matrix_t placed(const DisplayObject& o, const cairo_matrix_t& parent);

// Pictures kept between frames, by object, as long as what they show looks the same:
// - a faded subtree, drawn whole into a picture of its own and laid down at its alpha (a label
//   fading in and out, or a faded piece moved by whole pixels, is not drawn again);
// - the still bottom of a faded subtree whose top changes (foam on the bunny, its froth bobbing):
//   the subtree's picture starts as a copy of it;
// - a still shape or text that lies above moving ones in the window (a tub's front over the
//   washing bunny, a game's counters over its fruit), laid down rather than drawn again.
// Each is drawn with the whole pixels of its placement taken out and laid down at them.
constexpr std::size_t GROUP_RASTER_BUDGET = 16u << 20;  // bytes kept for all of them
// A picture whose object has not been in the window's tree for this many frames goes: the
// screen it was made for has gone, or the object is hidden. One still in the tree is kept however
// long it waits (a need label fading in again after a pause).
constexpr std::uint64_t GROUP_RASTER_IDLE_FRAMES = 120;
// The tree is looked over for the objects that keep their pictures every this many frames.
constexpr std::uint64_t GROUP_RASTER_SWEEP_EVERY = 16;
// Larger faded subtrees (far beyond any window) are drawn the old way, into a group of the clip.
constexpr std::int64_t GROUP_RASTER_MAX_PIXELS = 4096 * 4096;
// A still piece larger than this (a quarter of the budget) is drawn again instead.
constexpr std::int64_t PIECE_RASTER_MAX_PIXELS = 1 << 20;

enum class Kept : std::uint8_t { Faded, Bottom, Piece };

class GroupRasters {
public:
    struct Entry {
        std::uint64_t key = 0;
        IRect box;
        SurfacePtr surface;
        std::uint64_t lastUse = 0;
        bool complete = true;                             ///< false: the key cannot tell this look apart, never found
        std::vector<std::uint64_t> levels;                ///< faded: keys of its own drawing and each child added
        std::vector<std::pair<IRect, SurfacePtr>> parts;  ///< a piece: each part's picture, where it goes
        std::uint64_t lastFrame = 0;  ///< the window frame its object was last seen in the tree
    };
    /// The kept picture of `o` of this kind for `key`, or null; counts a hit.
    cairo_surface_t* find(const DisplayObject& o, Kept kind, std::uint64_t key, const IRect& box) {
        std::lock_guard lock(m_);
        auto it = entries_.find({&o, kind});
        if (it == entries_.end() || !it->second.complete || it->second.key != key || !(it->second.box == box))
            return nullptr;
        it->second.lastUse = ++clock_;
        it->second.lastFrame = frame_;
        ++counts(kind).first;
        return it->second.surface.get();
    }
    /// Takes the entry of `o` of this kind out (empty when there is none), to be drawn again or put back.
    Entry take(const DisplayObject& o, Kept kind) {
        std::lock_guard lock(m_);
        auto it = entries_.find({&o, kind});
        if (it == entries_.end()) return {};
        Entry out = std::move(it->second);
        bytes_ -= bytesOf(out);
        entries_.erase(it);
        return out;
    }
    /// Keeps `e` as the picture of `o` of this kind (replacing its old one); counts a build, or a
    /// hit when it is one taken out and laid down unchanged.
    void keep(const DisplayObject& o, Kept kind, Entry e, bool built = true) {
        std::lock_guard lock(m_);
        const std::size_t size = bytesOf(e);
        auto& slot = entries_[{&o, kind}];
        bytes_ -= bytesOf(slot);
        e.lastUse = ++clock_;
        e.lastFrame = frame_;
        slot = std::move(e);
        bytes_ += size;
        if (built) ++counts(kind).second;
        else ++counts(kind).first;
        // The least recently used go first; the object just drawn keeps its pictures whatever their size.
        while (bytes_ > GROUP_RASTER_BUDGET) {
            auto oldest = entries_.end();
            for (auto i = entries_.begin(); i != entries_.end(); ++i)
                if (i->first.first != &o && (oldest == entries_.end() || i->second.lastUse < oldest->second.lastUse))
                    oldest = i;
            if (oldest == entries_.end()) break;
            bytes_ -= bytesOf(oldest->second);
            entries_.erase(oldest);
        }
        stats_.bytes = bytes_;
    }
    /// A window frame begins; true when it is one that looks the tree over (sweep() follows).
    bool nextFrame() {
        std::lock_guard lock(m_);
        return ++frame_ % GROUP_RASTER_SWEEP_EVERY == 0;
    }
    /// The objects of `units` are in the window's tree: their pictures stay. Pictures of objects
    /// not seen there for GROUP_RASTER_IDLE_FRAMES go.
    template <class Units>
    void sweep(const Units& units) {
        std::lock_guard lock(m_);
        if (entries_.empty()) return;
        for (const auto& u : units)
            for (Kept kind : {Kept::Faded, Kept::Bottom, Kept::Piece})
                if (auto it = entries_.find({u.obj, kind}); it != entries_.end()) it->second.lastFrame = frame_;
        for (auto i = entries_.begin(); i != entries_.end();) {
            if (frame_ - i->second.lastFrame > GROUP_RASTER_IDLE_FRAMES) {
                bytes_ -= bytesOf(i->second);
                i = entries_.erase(i);
            } else {
                ++i;
            }
        }
        stats_.bytes = bytes_;
    }
    RasterCacheStats stats() {
        std::lock_guard lock(m_);
        return stats_;
    }
    void clear() {
        std::lock_guard lock(m_);
        entries_.clear();
        bytes_ = 0;
        stats_ = {};
    }
    static std::size_t bytesOf(cairo_surface_t* s) {
        return s ? static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
                static_cast<std::size_t>(cairo_image_surface_get_height(s))
                 : 0;
    }
    static std::size_t bytesOf(const Entry& e) {
        std::size_t n = bytesOf(e.surface.get());
        for (const auto& part : e.parts) n += bytesOf(part.second.get());
        return n;
    }

private:
    using Id = std::pair<const DisplayObject*, Kept>;
    struct IdHash {
        std::size_t operator()(const Id& id) const {
            return std::hash<const void*>()(id.first) ^ (static_cast<std::size_t>(id.second) * 0x9e3779b97f4a7c15ull);
        }
    };
    /// Hits and builds of one kind.
    std::pair<std::uint64_t&, std::uint64_t&> counts(Kept kind) {
        switch (kind) {
        case Kept::Faded:
            return {stats_.hits, stats_.builds};
        case Kept::Bottom:
            return {stats_.bottomHits, stats_.bottomBuilds};
        default:
            return {stats_.pieceHits, stats_.pieceBuilds};
        }
    }
    std::mutex m_;
    std::unordered_map<Id, Entry, IdHash> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    std::uint64_t frame_ = 0;
    RasterCacheStats stats_;
};

GroupRasters& groupRasters() {
    static GroupRasters rasters;
    return rasters;
}

/// Whole device pixels around `ink` (grown by two for antialiasing), or empty when out of reach.
IRect rasterBox(const Rect& ink, std::int64_t maxPixels) {
    if (ink.empty || !std::isfinite(ink.x) || !std::isfinite(ink.y) || !std::isfinite(ink.w) || !std::isfinite(ink.h))
        return {};
    const double bx0 = std::floor(ink.x) - 2, by0 = std::floor(ink.y) - 2;
    const double bx1 = std::ceil(ink.right()) + 2, by1 = std::ceil(ink.bottom()) + 2;
    if ((bx1 - bx0) * (by1 - by0) > static_cast<double>(maxPixels)) return {};
    return {static_cast<int>(bx0), static_cast<int>(by0), static_cast<int>(bx1), static_cast<int>(by1)};
}

/// `old`'s surface when it is `box`'s size, cleared; else a new one (null when it cannot be made).
SurfacePtr clearedSurface(SurfacePtr old, const IRect& box) {
    const int w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (old && cairo_image_surface_get_width(old.get()) == w && cairo_image_surface_get_height(old.get()) == h) {
        CairoPtr rc(cairo_create(old.get()));
        cairo_set_operator(rc.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(rc.get());
        return old;
    }
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

/// A context drawing into `s`, whose pixel (0, 0) is `box`'s corner, with `local` as its matrix.
CairoPtr rasterContext(cairo_surface_t* s, const IRect& box, const cairo_matrix_t& local, cairo_antialias_t aa) {
    CairoPtr rc(cairo_create(s));
    cairo_set_antialias(rc.get(), aa);
    cairo_matrix_t inRaster = local;
    inRaster.x0 -= box.x0;
    inRaster.y0 -= box.y0;
    cairo_set_matrix(rc.get(), &inRaster);
    return rc;
}

/// Lays `raster`, drawn with the whole pixels (wholeX, wholeY) taken out, down on `cr` at `alpha`.
void layDown(cairo_t* cr, cairo_surface_t* raster, double x, double y, double alpha = 1) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, raster, x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (alpha < 1) cairo_paint_with_alpha(cr, alpha);
    else cairo_paint(cr);
    cairo_restore(cr);
}

/// Keys of what `o` draws at `local`: its own drawing, then with each shown child added, as far
/// as they can be known. `ends[k]` is where in the child list the k-th level stops.
void levelKeys(const DisplayObject& o, const cairo_matrix_t& local, std::uint64_t seed,
               std::vector<std::uint64_t>& keys, std::vector<std::size_t>& ends) {
    std::uint64_t h = mix(seed, local);
    if (drawsItself(o)) {
        std::uint64_t own = 0;
        Unit::Kind kind;
        if (!contentKey(o, own, kind)) return;
        h = mix(h, own);
    }
    keys.push_back(h);
    ends.push_back(0);
    for (std::size_t i = 0, n = o.numChildren(); i < n; ++i) {
        const DisplayObject& c = *o.childAt(i);
        if (!shown(c)) continue;
        cairo_matrix_t cm = placed(c, local);
        if (!drawable(cm)) continue;
        if (!subtreeKey(c, cm, h)) return;
        keys.push_back(h);
        ends.push_back(i + 1);
    }
}

/// Draws `o`'s own drawing and its children into `fresh` (cleared, `box` at `local`). The
/// children at the bottom that look as they did when it was last drawn come from a kept picture
/// of them, laid on the cleared picture (which gives exactly their pixels); that picture is made
/// the second time they are seen the same. Returns the levels to keep for next time.
std::vector<std::uint64_t> drawFadedContents(cairo_surface_t* fresh, const DisplayObject& o, const IRect& box,
                                             const cairo_matrix_t& local, cairo_antialias_t aa,
                                             const std::vector<std::uint64_t>& before) {
    std::vector<std::uint64_t> levels;
    std::vector<std::size_t> ends;
    levelKeys(o, local, mix(std::uint64_t{0xb0}, static_cast<std::uint64_t>(aa)), levels, ends);
    std::size_t same = 0;  // levels that look as before
    while (same < levels.size() && same < before.size() && levels[same] == before[same]) ++same;
    const std::size_t n = o.numChildren();
    GroupRasters::Entry bottom = groupRasters().take(o, Kept::Bottom);
    CairoPtr rc = rasterContext(fresh, box, local, aa);
    std::size_t from = 0;  // the first child still to draw
    // A bottom with at least one child in it, and something above it that changed.
    if (same >= 2 && ends[same - 1] < n) {
        const std::uint64_t key = mix(levels[same - 1], std::uint64_t{same});
        if (bottom.surface && bottom.complete && bottom.key == key) {
            layDown(rc.get(), bottom.surface.get(), bottom.box.x0 - box.x0, bottom.box.y0 - box.y0);
            groupRasters().keep(o, Kept::Bottom, std::move(bottom), false);
        } else {
            o.paint(rc.get());
            for (std::size_t i = 0; i < ends[same - 1]; ++i) drawObject(rc.get(), *o.childAt(i));
            cairo_surface_flush(fresh);
            SurfacePtr copy = clearedSurface(std::move(bottom.surface), box);
            if (copy) {
                CairoPtr cc(cairo_create(copy.get()));
                cairo_set_operator(cc.get(), CAIRO_OPERATOR_SOURCE);
                cairo_set_source_surface(cc.get(), fresh, 0, 0);
                cairo_paint(cc.get());
                cc.reset();
                cairo_surface_flush(copy.get());
                groupRasters().keep(o, Kept::Bottom, {key, box, std::move(copy)});
            }
        }
        from = ends[same - 1];
    } else {
        o.paint(rc.get());
    }
    for (std::size_t i = from; i < n; ++i) drawObject(rc.get(), *o.childAt(i));
    rc.reset();
    cairo_surface_flush(fresh);
    return levels;
}

/// Draws `o`, whose device matrix is `m`, at its alpha on `cr`, from its kept picture. The
/// picture is drawn with the matrix's whole pixels taken out and laid down at them, so it is the
/// same however the object got there and whatever the clip: the window and a drawing from
/// nothing give the same pixels. False when it is too large for a picture of its own.
bool drawFadedFromRaster(cairo_t* cr, const DisplayObject& o, const cairo_matrix_t& m) {
    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    cairo_matrix_t local = m;
    local.x0 -= wholeX;
    local.y0 -= wholeY;
    Rect ink;
    inkBounds(o, local, ink);
    if (ink.empty) return true;
    const IRect box = rasterBox(ink, GROUP_RASTER_MAX_PIXELS);
    if (box.empty()) return false;
    const cairo_antialias_t aa = cairo_get_antialias(cr);

    // The alpha is laid down, not drawn: it is left out of the key.
    std::uint64_t key = mix(mix(0, static_cast<std::uint64_t>(aa)), reinterpret_cast<std::uintptr_t>(&o));
    const bool known = contentsKey(o, local, key);
    if (cairo_surface_t* raster = known ? groupRasters().find(o, Kept::Faded, key, box) : nullptr) {
        layDown(cr, raster, wholeX + box.x0, wholeY + box.y0, o.alpha());
        return true;
    }
    GroupRasters::Entry e = groupRasters().take(o, Kept::Faded);
    SurfacePtr fresh = clearedSurface(std::move(e.surface), box);
    if (!fresh) return false;
    std::vector<std::uint64_t> levels = drawFadedContents(fresh.get(), o, box, local, aa, e.levels);
    layDown(cr, fresh.get(), wholeX + box.x0, wholeY + box.y0, o.alpha());
    // Subtrees whose look cannot be told apart from one frame to the next are drawn every time;
    // what is known of their bottom is kept.
    groupRasters().keep(o, Kept::Faded, {key, box, std::move(fresh), 0, known, std::move(levels)});
    return true;
}

/// Draws the still shape or text `o` (device matrix `m`, content key `content`) on `cr` from
/// kept pictures of it. False when it is not kept so (too large, or an outlined text).
///
/// A shape is kept as a picture per part (each item's fill, then its stroke), laid down one
/// over the other as paint() draws them: a part alone on a cleared picture, laid over what is
/// below, gives exactly the pixels drawing it there gives, where one picture of overlapping
/// see-through parts would not (rounded once more on the way). Text without an outline is one part.
///
/// An edge gets slightly different coverage where the side of the picture it is drawn in cuts
/// it (see drawRect), so the pictures end where the window's sides do: the piece is cut there
/// as it is when drawn on the window. Rows are exact; a picture's top and bottom do not matter.
bool drawPieceFromRaster(cairo_t* cr, const DisplayObject& o, const cairo_matrix_t& m, std::uint64_t content,
                         const IRect& window) {
    const auto* shape = typeid(o) == typeid(Shape) ? static_cast<const Shape*>(&o) : nullptr;
    if (!shape && static_cast<const TextField&>(o).style().outline > 0) return false;
    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    if (std::abs(wholeX) > 1e8 || std::abs(wholeY) > 1e8) return false;
    cairo_matrix_t local = m;
    local.x0 -= wholeX;
    local.y0 -= wholeY;
    const int shiftX = static_cast<int>(wholeX), shiftY = static_cast<int>(wholeY);
    auto cut = [&](IRect box) {
        box.x0 = std::max(box.x0, window.x0 - shiftX);
        box.x1 = std::min(box.x1, window.x1 - shiftX);
        return box.empty() ? IRect{} : box;
    };
    const IRect box = cut(rasterBox(deviceRect(o.contentBounds(), overhang(o), local), PIECE_RASTER_MAX_PIXELS));
    if (box.empty()) return false;
    const cairo_antialias_t aa = cairo_get_antialias(cr);
    const std::uint64_t key = mix(mix(mix(std::uint64_t{0x9e}, static_cast<std::uint64_t>(aa)), content), local);
    GroupRasters& store = groupRasters();
    GroupRasters::Entry e = store.take(o, Kept::Piece);
    const bool found = e.complete && e.key == key && e.box == box;
    if (!found) {
        e = {key, box};
        const std::size_t count = shape ? shape->parts() : 1;
        SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
        CairoPtr pc(cairo_create(probe.get()));
        cairo_set_matrix(pc.get(), &local);
        for (std::size_t k = 0; k < count; ++k) {
            const IRect partBox =
                shape ? cut(rasterBox(shape->partExtents(pc.get(), k), PIECE_RASTER_MAX_PIXELS)) : box;
            if (partBox.empty()) continue;
            SurfacePtr s = clearedSurface(nullptr, partBox);
            if (!s) return false;
            {
                CairoPtr rc = rasterContext(s.get(), partBox, local, aa);
                if (shape) shape->paintPart(rc.get(), k);
                else o.paint(rc.get());
            }
            cairo_surface_flush(s.get());
            e.parts.emplace_back(partBox, std::move(s));
        }
    }
    double cx0, cy0, cx1, cy1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_restore(cr);
    for (const auto& [partBox, s] : e.parts) {
        const double px = shiftX + partBox.x0, py = shiftY + partBox.y0;
        if (px >= cx1 || py >= cy1 || px + (partBox.x1 - partBox.x0) <= cx0 || py + (partBox.y1 - partBox.y0) <= cy0)
            continue;
        layDown(cr, s.get(), px, py);
    }
    store.keep(o, Kept::Piece, std::move(e), !found);
    return true;
}

void drawObject(cairo_t* cr, const DisplayObject& o) {
    if (!shown(o)) return;
    cairo_matrix_t parent;
    cairo_get_matrix(cr, &parent);
    cairo_matrix_t m = placed(o, parent);
    if (!drawable(m)) return;

    const bool group = o.alpha() < 1;
    if (group && drawFadedFromRaster(cr, o, m)) return;
    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    if (group) {
        // The group surface is as large as the clip: clip it to what the object draws first.
        Rect ink;
        inkBounds(o, m, ink);
        if (ink.empty) {
            cairo_restore(cr);
            return;
        }
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, std::floor(ink.x) - 2, std::floor(ink.y) - 2, std::ceil(ink.w) + 5, std::ceil(ink.h) + 5);
        cairo_clip(cr);
        cairo_set_matrix(cr, &m);
        cairo_push_group(cr);
    }
    o.paint(cr);
    for (std::size_t i = 0, n = o.numChildren(); i < n; ++i) drawObject(cr, *o.childAt(i));
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, o.alpha());
    }
    cairo_restore(cr);
}

// --- what changed -----------------------------------------------------------------------------

// A piece joins the kept picture once it has looked the same this many frames running.
constexpr int STABLE_FRAMES = 2;
// Pieces cut out of it because one of them changed join it again only once they have held still
// this long: what a finger moved (a strip of cards slid card after card) is likely to move again,
// and cutting it out again costs its rows.
constexpr int REJOIN_FRAMES = 60;
// A shape or text above moving ones is laid down from pictures of itself once it has been
// placed alike this many frames running.
constexpr int STILL_PIECE_FRAMES = 2;
// Fewer shapes than this in a row are drawn on the calling thread (waking workers costs).
constexpr std::size_t THREADED_MIN_SHAPES = 8;
// Smaller damage than this is drawn on the calling thread (a breathing pet is worth waking the
// workers for, a fading label is not).
constexpr std::int64_t THREADED_MIN_PIXELS = 60'000;
// Drawing threads besides the caller's: a few, and fewer than the cores the process may use.
constexpr unsigned MAX_WORKERS = 3;
// Antialiasing reaches just past an object's geometry: damage is grown by this many pixels.
constexpr int DAMAGE_MARGIN = 2;
// Two damaged rectangles are drawn as one when that adds fewer pixels than this: each rectangle
// costs about this much to set up (clip, walk of the pieces, one more push to the screen).
constexpr std::int64_t MERGE_SLACK = 48 * 48;
// At most this many rectangles a frame; past it the cheapest pairs are merged.
constexpr std::size_t MAX_RECTS = 16;

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
std::uint64_t mix(std::uint64_t h, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return mix(h, bits);
}
std::uint64_t mix(std::uint64_t h, const cairo_matrix_t& m) {
    for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) h = mix(h, v);
    return h;
}

bool isContainer(const DisplayObject& o) {
    const auto& t = typeid(o);
    return t == typeid(DisplayObject) || t == typeid(Clip) || t == typeid(Stage);
}

/// How an object's own drawing is known to be unchanged: false when it cannot be known.
bool contentKey(const DisplayObject& o, std::uint64_t& key, Unit::Kind& kind) {
    const auto& t = typeid(o);
    if (t == typeid(Shape)) {
        key = static_cast<const Shape&>(o).graphics().revision();
        kind = Unit::Kind::Shape;
        return true;
    }
    kind = Unit::Kind::Leaf;
    if (t == typeid(TextField)) {
        key = static_cast<const TextField&>(o).revision();
        return true;
    }
    if (t == typeid(Picture)) {
        key = static_cast<const Picture&>(o).revision();
        return true;
    }
    if (t == typeid(RasterPicture)) {
        key = static_cast<const RasterPicture&>(o).revision();
        return true;
    }
    return false;
}

/// Whether `o` draws anything of its own.
bool drawsItself(const DisplayObject& o) {
    if (isContainer(o)) return false;
    if (typeid(o) == typeid(Shape)) return !static_cast<const Shape&>(o).graphics().items().empty();
    return !o.contentBounds().empty;
}

bool subtreeKey(const DisplayObject& o, const cairo_matrix_t& m, std::uint64_t& h) {
    h = mix(mix(h, reinterpret_cast<std::uintptr_t>(&o)), o.alpha());
    return contentsKey(o, m, h);
}

bool contentsKey(const DisplayObject& o, const cairo_matrix_t& m, std::uint64_t& h) {
    h = mix(h, m);
    if (drawsItself(o)) {
        std::uint64_t key = 0;
        Unit::Kind kind;
        if (!contentKey(o, key, kind)) return false;
        h = mix(h, key);
    }
    for (std::size_t i = 0, n = o.numChildren(); i < n; ++i) {
        const DisplayObject& c = *o.childAt(i);
        if (!shown(c)) continue;
        cairo_matrix_t cm = placed(c, m);
        if (!drawable(cm)) continue;
        if (!subtreeKey(c, cm, h)) return false;
    }
    h = mix(h, std::uint64_t{0xff});  // closes the child list, so nesting is part of the key
    return true;
}

/// The tree as a list of pieces in drawing order.
void flatten(const DisplayObject& o, const cairo_matrix_t& parent, std::vector<Unit>& out) {
    if (!shown(o)) return;
    cairo_matrix_t m = placed(o, parent);
    if (!drawable(m)) return;
    if (o.alpha() < 1) {
        Unit u;
        u.kind = Unit::Kind::Group;
        u.obj = &o;
        u.m = m;
        u.parent = parent;
        inkBounds(o, m, u.ink);
        if (u.ink.empty) return;
        u.live = !subtreeKey(o, m, u.content);
        out.push_back(u);
        return;
    }
    if (drawsItself(o)) {
        Unit u;
        u.obj = &o;
        u.m = m;
        u.parent = parent;
        u.live = !contentKey(o, u.content, u.kind);
        u.ink = deviceRect(o.contentBounds(), overhang(o), m);
        out.push_back(u);
    }
    for (std::size_t i = 0, n = o.numChildren(); i < n; ++i) flatten(*o.childAt(i), m, out);
}

/// Draws `u` on `cr`; `window` is the device rectangle the whole picture is drawn in. A still
/// piece comes from its kept pictures when `pictures` allows it.
void drawUnit(cairo_t* cr, const Unit& u, const IRect& window, bool pictures) {
    if (pictures && u.still && drawPieceFromRaster(cr, *u.obj, u.m, u.content, window)) return;
    cairo_save(cr);
    cairo_set_matrix(cr, &u.parent);
    if (u.kind == Unit::Kind::Group) {
        drawObject(cr, *u.obj);
    } else {
        cairo_set_matrix(cr, &u.m);
        u.obj->paint(cr);
    }
    cairo_restore(cr);
}

IRect unite(const IRect& a, const IRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool overlaps(const IRect& a, const IRect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

/// The pixels an ink rectangle may touch, within `clip`.
IRect pixelsOf(const Rect& r, const IRect& clip) {
    if (r.empty || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return {};
    auto lo = [](double v, int bound) {
        return static_cast<int>(std::max<double>(std::floor(v) - DAMAGE_MARGIN, bound));
    };
    auto hi = [](double v, int bound) {
        return static_cast<int>(std::min<double>(std::ceil(v) + DAMAGE_MARGIN, bound));
    };
    IRect p{lo(r.x, clip.x0), lo(r.y, clip.y0), hi(r.right(), clip.x1), hi(r.bottom(), clip.y1)};
    return p.empty() ? IRect{} : p;
}

/// A few disjoint rectangles covering every rectangle added.
class Damage {
public:
    void add(IRect r) {
        if (r.empty()) return;
        // Swallow whatever it overlaps or nearly touches; the union may now overlap others.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < rects_.size(); ++i) {
                IRect u = unite(rects_[i], r);
                if (overlaps(rects_[i], r) || u.area() <= rects_[i].area() + r.area() + MERGE_SLACK) {
                    r = u;
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                    merged = true;
                    break;
                }
            }
        }
        rects_.push_back(r);
        while (rects_.size() > MAX_RECTS) mergeCheapestPair();
    }
    [[nodiscard]] const std::vector<IRect>& rects() const { return rects_; }

private:
    void mergeCheapestPair() {
        std::size_t bi = 0, bj = 1;
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                std::int64_t waste = unite(rects_[i], rects_[j]).area() - rects_[i].area() - rects_[j].area();
                if (waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        IRect u = unite(rects_[bi], rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bj));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bi));
        add(u);
    }
    std::vector<IRect> rects_;
};

/// Positions (in `seq`) of one longest strictly increasing run of values, not necessarily adjacent.
std::vector<std::size_t> longestIncreasing(const std::vector<std::size_t>& seq) {
    std::vector<std::size_t> tails, tailAt, before(seq.size(), SIZE_MAX);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[i]);
        auto k = static_cast<std::size_t>(it - tails.begin());
        if (it == tails.end()) {
            tails.push_back(seq[i]);
            tailAt.push_back(i);
        } else {
            *it = seq[i];
            tailAt[k] = i;
        }
        if (k > 0) before[i] = tailAt[k - 1];
    }
    std::vector<std::size_t> out;
    for (std::size_t i = tailAt.empty() ? SIZE_MAX : tailAt.back(); i != SIZE_MAX; i = before[i]) out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

std::vector<int> balancedBands(const IRect& clip, const std::vector<Unit>& units, std::size_t from, std::size_t to,
                               int bands) {
    const int rows = clip.y1 - clip.y0;
    std::vector<double> work(static_cast<std::size_t>(rows) + 1, 0.0);  // as differences, summed below
    constexpr double FIXED = 2000;  // what setting up one piece costs, in pixels' worth
    for (std::size_t k = from; k < to; ++k) {
        const Rect& r = units[k].ink;
        int y0 = std::clamp(static_cast<int>(std::floor(r.y)) - clip.y0, 0, rows);
        int y1 = std::clamp(static_cast<int>(std::ceil(r.bottom())) - clip.y0, 0, rows);
        if (y1 <= y0) continue;
        double w =
            std::clamp(r.right(), double(clip.x0), double(clip.x1)) - std::clamp(r.x, double(clip.x0), double(clip.x1));
        double perRow = std::max(w, 0.0) + FIXED / (y1 - y0);
        work[static_cast<std::size_t>(y0)] += perRow;
        work[static_cast<std::size_t>(y1)] -= perRow;
    }
    double total = 0, rate = 0;
    std::vector<double> cumulative(static_cast<std::size_t>(rows) + 1, 0.0);
    for (int y = 0; y < rows; ++y) {
        rate += work[static_cast<std::size_t>(y)];
        total += rate + 1;  // every row costs a little even when empty
        cumulative[static_cast<std::size_t>(y) + 1] = total;
    }
    std::vector<int> edges{clip.y0};
    int y = 0;
    for (int b = 1; b < bands; ++b) {
        double goal = total * b / bands;
        while (y < rows && cumulative[static_cast<std::size_t>(y) + 1] < goal) ++y;
        edges.push_back(clip.y0 + y);
    }
    edges.push_back(clip.y1);
    return edges;
}

/// A few threads that draw horizontal bands of one surface at a time.
class BandPool {
public:
    BandPool() {
        unsigned hw = usableCores();
        unsigned n = hw > 1 ? std::min(hw - 1, MAX_WORKERS) : 0u;
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
    }
    ~BandPool() {
        {
            std::lock_guard lock(m_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    [[nodiscard]] int bands() const { return static_cast<int>(threads_.size()) + 1; }
    /// Runs fn(0..count-1) across the workers and the calling thread; returns when all are done.
    void run(int count, const std::function<void(int)>& fn) {
        std::uint64_t gen;
        {
            std::lock_guard lock(m_);
            job_ = &fn;
            count_ = count;
            next_ = 0;
            pending_ = count;
            gen = ++generation_;
        }
        wake_.notify_all();
        drain(gen);
        std::unique_lock lock(m_);
        done_.wait(lock, [&] { return pending_ == 0; });
        job_ = nullptr;
    }

private:
    /// Takes parts of job `gen` until none are left. A part is claimed under the lock together
    /// with the job it belongs to, so a thread that wakes late never runs a finished job.
    void drain(std::uint64_t gen) {
        for (;;) {
            const std::function<void(int)>* job;
            int part;
            {
                std::lock_guard lock(m_);
                if (generation_ != gen || !job_ || next_ >= count_) return;
                job = job_;
                part = next_++;
            }
            (*job)(part);
            std::lock_guard lock(m_);
            if (--pending_ == 0) done_.notify_all();
        }
    }
    void work() {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(m_);
                wake_.wait(lock, [&] { return quit_ || (generation_ != seen && job_); });
                if (quit_) return;
                seen = generation_;
            }
            drain(seen);
        }
    }

    std::vector<std::thread> threads_;
    std::mutex m_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    int next_ = 0;
    int pending_ = 0;
    std::uint64_t generation_ = 0;
    bool quit_ = false;
};

}  // namespace

RasterCacheStats rasterCacheStats() { return groupRasters().stats(); }

void clearRasterCache() { groupRasters().clear(); }

void renderTree(cairo_t* cr, const DisplayObject& root, int quality) {
    cairo_save(cr);
    cairo_set_antialias(cr, antialiasFor(quality));
    drawObject(cr, root);
    cairo_restore(cr);
}

bool writeScreenshot(const Stage& stage, const std::filesystem::path& file, int quality) {
    SurfacePtr surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(STAGE_WIDTH), static_cast<int>(STAGE_HEIGHT)));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    CairoPtr cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    renderTree(cr.get(), stage, quality);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
    cr.reset();
    cairo_surface_flush(surface.get());
    return cairo_surface_write_to_png(surface.get(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

// --- Renderer ------------------------------------------------------------------------------

struct Renderer::Impl {
    Stats stats;
    std::vector<PixelRect> damage;
    std::unique_ptr<BandPool> pool;

    // What the target showed after the last render, and how it was drawn.
    std::vector<Unit> prev;
    cairo_surface_t* lastTarget = nullptr;
    int targetW = 0, targetH = 0;
    IRect clip;
    cairo_matrix_t base{};
    cairo_antialias_t aa = CAIRO_ANTIALIAS_DEFAULT;
    Color background;

    // The kept picture: the background and the bottom `layerCount` pieces, which have looked the
    // same for a few frames, drawn whole into a surface the size of the target. A damaged
    // rectangle starts as a copy of it, so only the pieces above it are drawn again.
    SurfacePtr layer;
    std::size_t layerCount = 0;
    std::vector<int> stable;  ///< per piece of `prev`: frames it has looked the same running
    /// Pieces from here up were cut out of the kept picture lately and rejoin it slowly.
    std::size_t rejoinFrom = std::numeric_limits<std::size_t>::max();
    SurfacePtr scratch;       ///< rows drawn wider than a damaged rectangle (see drawRect)
    /// Pieces drawn into the kept picture from pictures of their own: those that were in it when
    /// it was dropped for the DROPS_OFTEN-th time within DROPS_WITHIN frames (the plate under a
    /// chewing pet drops it every ten frames), as it will be drawn again soon. The idle room drops
    /// it at a blink now and then: drawing it straight then costs one frame, where pictures of its
    /// pieces would hold 10 MB. Forgotten with the target, or all at once when the list grows long.
    std::unordered_set<const DisplayObject*> redrawnOften;
    static constexpr std::size_t DROPS_OFTEN = 4;
    static constexpr std::uint64_t DROPS_WITHIN = 120;
    static constexpr std::size_t MAX_REDRAWN_OFTEN = 4096;
    std::uint64_t frameNo = 0;                       ///< renders so far
    std::array<std::uint64_t, DROPS_OFTEN> drops{};  ///< the renders of the last drops, oldest first

    void dropLayer() {
        layer.reset();
        layerCount = 0;
        rejoinFrom = std::numeric_limits<std::size_t>::max();
    }

    /// The kept picture dropped and what was learnt of how often it is: the target changed.
    void forgetLayer() {
        dropLayer();
        redrawnOften.clear();
        drops = {};
    }

    /// Keeps the kept picture in step with this frame's pieces, before `prev` becomes them.
    void updateLayer(cairo_surface_t* target, const std::vector<Unit>& units) {
        std::vector<int> now(units.size(), 0);
        for (std::size_t i = 0; i < units.size() && i < prev.size() && units[i].sameAs(prev[i]); ++i)
            now[i] = stable[i] + 1;
        stable = std::move(now);
        // Something inside it changed: it is cut back to the pieces below, or drawn again from
        // nothing once things settle.
        if (layer && (layerCount > units.size() || (layerCount > 0 && stable[layerCount - 1] == 0))) {
            noteChange(units);
            cutLayer(units);
        }
        std::size_t wanted = 0;
        while (wanted < units.size() && stable[wanted] >= (wanted >= rejoinFrom ? REJOIN_FRAMES : STABLE_FRAMES))
            ++wanted;
        if (wanted > rejoinFrom) rejoinFrom = std::numeric_limits<std::size_t>::max();
        if (wanted <= layerCount) return;
        if (!layer) {
            layer.reset(cairo_image_surface_create(cairo_image_surface_get_format(target), targetW, targetH));
            if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) {
                layer.reset();
                return;
            }
            stats.rebuilt = true;
        }
        CairoPtr lc(cairo_create(layer.get()));
        cairo_rectangle(lc.get(), clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
        cairo_clip(lc.get());
        cairo_set_matrix(lc.get(), &base);
        cairo_set_antialias(lc.get(), aa);
        if (layerCount == 0) paintBackground(lc.get());
        // Pieces that became still on top of it are added without drawing it again.
        const std::size_t drawn = stats.drawn;
        // Drawn straight, not from pictures of each piece: the kept picture is their one copy, and
        // pictures of the pieces under it would not be laid down again while it lasts (in the room
        // they were most of the budget). Only where it is dropped often do its pieces come from
        // pictures (`redrawnOften`).
        drawUnits(lc.get(), layer.get(), clip, units, layerCount, wanted, clip, {}, &redrawnOften);
        stats.drawn = drawn;  // counts what is drawn on the target only
        cairo_surface_flush(layer.get());
        layerCount = wanted;
    }

    /// Counts a change inside the kept picture; when they come often, the pieces in it are marked
    /// to be drawn into it from pictures of their own (`redrawnOften`), as it is redrawn soon.
    void noteChange(const std::vector<Unit>& units) {
        if (redrawnOften.size() > MAX_REDRAWN_OFTEN) redrawnOften.clear();
        std::rotate(drops.begin(), drops.begin() + 1, drops.end());
        drops.back() = frameNo;
        if (drops.front() > 0 && frameNo - drops.front() < DROPS_WITHIN)
            for (std::size_t i = 0; i < layerCount && i < units.size(); ++i) redrawnOften.insert(units[i].obj);
    }

    /// Cuts the kept picture back to the pieces below the first one in it that changed (a strip a
    /// finger starts to slide): only the rows the pieces above them covered are drawn again, full
    /// width, as rows are exact. When those are most of the picture it is dropped instead.
    void cutLayer(const std::vector<Unit>& units) {
        std::size_t keep = 0;
        while (keep < layerCount && keep < stable.size() && stable[keep] > 0) ++keep;
        std::vector<std::pair<int, int>> rows;
        for (std::size_t i = keep; i < layerCount; ++i) {
            const IRect p = pixelsOf(prev[i].ink, clip);
            if (!p.empty()) rows.emplace_back(p.y0, p.y1);
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::pair<int, int>> spans;
        int total = 0;
        for (const auto& r : rows) {
            if (!spans.empty() && r.first <= spans.back().second) {
                total += std::max(0, r.second - spans.back().second);
                spans.back().second = std::max(spans.back().second, r.second);
            } else {
                spans.push_back(r);
                total += r.second - r.first;
            }
        }
        if (keep == 0 || total * 4 > (clip.y1 - clip.y0) * 3) {
            dropLayer();
            return;
        }
        for (const auto& [y0, y1] : spans) {
            const IRect band{clip.x0, y0, clip.x1, y1};
            CairoPtr lc(cairo_create(layer.get()));
            cairo_rectangle(lc.get(), band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0);
            cairo_clip(lc.get());
            cairo_set_matrix(lc.get(), &base);
            cairo_set_antialias(lc.get(), aa);
            paintBackground(lc.get());
            const std::size_t drawn = stats.drawn;
            drawUnits(lc.get(), layer.get(), band, units, 0, keep, band, {}, &redrawnOften);
            stats.drawn = drawn;
        }
        cairo_surface_flush(layer.get());
        layerCount = keep;
        rejoinFrom = keep;
        stats.cutRows = static_cast<std::uint64_t>(total);
    }

    /// Lays down the bottom of rectangle `r` on `cr`: the kept picture, or the background.
    void paintBase(cairo_t* cr, const IRect& r) const {
        if (!layer) {
            paintBackground(cr);
            return;
        }
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, layer.get(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    /// The pixels that differ between the last picture and `units`.
    /// Also marks the shapes and texts that only moved by whole pixels, if at all, as still.
    void findDamage(std::vector<Unit>& units, Damage& out) const {
        std::unordered_map<const DisplayObject*, std::size_t> before;
        before.reserve(prev.size());
        for (std::size_t i = 0; i < prev.size(); ++i) before.emplace(prev[i].obj, i);
        std::vector<bool> matched(prev.size(), false);
        // Pieces that look the same as before, and where they were in the old drawing order.
        std::vector<std::size_t> sameAt, sameOld;
        for (std::size_t i = 0; i < units.size(); ++i) {
            Unit& u = units[i];
            auto it = before.find(u.obj);
            if (it == before.end()) {
                out.add(pixelsOf(u.ink, clip));
                continue;
            }
            const Unit& old = prev[it->second];
            matched[it->second] = true;
            // A piece that holds still one frame only (a pose laid out every other frame) would
            // cost its pictures more than drawing it: it is kept once it has held for two.
            u.placedAlike = u.movedByWholePixels(old) ? old.placedAlike + 1 : 0;
            u.still = u.placedAlike >= STILL_PIECE_FRAMES;
            if (u.sameAs(old)) {
                sameAt.push_back(i);
                sameOld.push_back(it->second);
                continue;
            }
            out.add(pixelsOf(u.ink, clip));
            out.add(pixelsOf(old.ink, clip));
        }
        for (std::size_t j = 0; j < prev.size(); ++j)
            if (!matched[j]) out.add(pixelsOf(prev[j].ink, clip));
        // Unchanged pieces that changed places in the drawing order: those outside the longest
        // run still in the old order are drawn again where they are.
        std::vector<std::size_t> inOrder = longestIncreasing(sameOld);
        std::vector<bool> keepsOrder(sameAt.size(), false);
        for (std::size_t k : inOrder) keepsOrder[k] = true;
        for (std::size_t k = 0; k < sameAt.size(); ++k)
            if (!keepsOrder[k]) out.add(pixelsOf(units[sameAt[k]].ink, clip));
    }

    /// Brings the rectangle `r` of `target` (drawn through `cr`) up to date: the background, then
    /// the pieces of `units` that touch it.
    ///
    /// cairo's rasteriser gives an edge slightly different coverage where a clip's left or right
    /// side cuts through it than it does unclipped (rows are exact: the bands rely on that). So
    /// when a piece to draw reaches past `r`'s sides, the rows of `r` are drawn into a scratch
    /// picture wide enough for every such piece, and only `r` is copied back: the picture stays
    /// the same as one drawn whole. Pictures are rasters and do not count.
    void drawRect(cairo_t* cr, cairo_surface_t* target, const IRect& r, const std::vector<Unit>& units) {
        int left = r.x0, right = r.x1;
        for (std::size_t i = layerCount; i < units.size(); ++i) {
            const Unit& u = units[i];
            IRect p = pixelsOf(u.ink, clip);
            if (p.empty() || !overlaps(p, r) || u.still || typeid(*u.obj) == typeid(Picture)) continue;
            left = std::min(left, p.x0);
            right = std::max(right, p.x1);
        }
        if (left == r.x0 && right == r.x1) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            cairo_restore(cr);
            cairo_clip(cr);
            paintBase(cr, r);
            drawUnits(cr, target, r, units, layerCount, units.size(), r);
            return;
        }
        cairo_surface_t* wide = scratchFor(target, right - left, r.y1 - r.y0);
        if (!wide) return;
        cairo_surface_set_device_offset(wide, -left, -r.y0);
        {
            CairoPtr sc(cairo_create(wide));
            cairo_set_matrix(sc.get(), &base);
            cairo_set_antialias(sc.get(), aa);
            paintBase(sc.get(), {left, r.y0, right, r.y1});
            drawUnits(sc.get(), wide, r, units, layerCount, units.size(), {left, r.y0, right, r.y1},
                      {static_cast<double>(left), static_cast<double>(r.y0)});
        }
        cairo_surface_flush(wide);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        cairo_clip(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, wide, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    /// A scratch picture of at least w x h pixels in the target's format, kept between frames
    /// (it grows, never shrinks); null when it cannot be made.
    cairo_surface_t* scratchFor(cairo_surface_t* target, int w, int h) {
        const cairo_format_t format = cairo_image_surface_get_format(target);
        cairo_surface_t* s = scratch.get();
        if (!s || cairo_image_surface_get_format(s) != format || cairo_image_surface_get_width(s) < w ||
            cairo_image_surface_get_height(s) < h) {
            const int keepW = s ? std::max(w, cairo_image_surface_get_width(s)) : w;
            const int keepH = s ? std::max(h, cairo_image_surface_get_height(s)) : h;
            scratch.reset(cairo_image_surface_create(format, keepW, keepH));
            if (cairo_surface_status(scratch.get()) != CAIRO_STATUS_SUCCESS) {
                scratch.reset();
                return nullptr;
            }
        }
        return scratch.get();
    }

    void paintBackground(cairo_t* cr) const {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
        cairo_paint(cr);
        cairo_restore(cr);
    }

    /// Draws the pieces of `units` that touch `r` onto `cr`, whose target is the image surface
    /// `target`, whose pixel (0, 0) is device pixel `origin`. Long runs of shapes over a large
    /// rectangle are drawn in bands of `area` (all of it drawn, rows split) on the pool.
    /// Still pieces come from their kept pictures; with `onlyFor`, only the pieces in it do.
    void drawUnits(cairo_t* cr, cairo_surface_t* target, const IRect& r, const std::vector<Unit>& units,
                   std::size_t from, std::size_t to, const IRect& area, Vec2 origin = {},
                   const std::unordered_set<const DisplayObject*>* onlyFor = nullptr) {
        auto fromPictures = [onlyFor](const Unit& u) { return u.still && (!onlyFor || onlyFor->count(u.obj) > 0); };
        const bool bands = pool && pool->bands() > 1 && area.area() >= THREADED_MIN_PIXELS;
        auto touches = [&](const Unit& u) {
            IRect p = pixelsOf(u.ink, clip);
            return !p.empty() && overlaps(p, r);
        };
        std::size_t i = from;
        while (i < to) {
            std::size_t j = i;
            while (j < to && units[j].kind == Unit::Kind::Shape && !fromPictures(units[j])) ++j;
            if (bands && j - i >= THREADED_MIN_SHAPES) {
                drawBands(target, area, r, origin, units, i, j);
                i = j;
                continue;
            }
            // Short runs, and anything that is not a plain shape, on this thread.
            for (std::size_t end = std::max(j, i + 1); i < end; ++i) {
                if (touches(units[i])) {
                    drawUnit(cr, units[i], clip, fromPictures(units[i]));
                    ++stats.drawn;
                }
            }
        }
    }

    /// Draws units[from, to) that touch `select` over `area` of `target`, in bands of rows, from
    /// their paths.
    void drawBands(cairo_surface_t* target, const IRect& area, const IRect& select, Vec2 origin,
                   const std::vector<Unit>& units, std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) static_cast<const Shape*>(units[k].obj)->prepare();
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        const cairo_format_t format = cairo_image_surface_get_format(target);
        const int width = cairo_image_surface_get_width(target);
        const int bandCount = pool->bands();
        std::vector<int> edges = balancedBands(area, units, from, to, bandCount);
        std::function<void(int)> band = [&](int b) {
            int y0 = edges[static_cast<std::size_t>(b)], y1 = edges[static_cast<std::size_t>(b) + 1];
            if (y1 <= y0) return;
            // A view of just these rows of the target, addressed in device space.
            const auto row = static_cast<std::ptrdiff_t>(y0 - static_cast<int>(origin.y));
            SurfacePtr view(cairo_image_surface_create_for_data(data + row * stride, format, width, y1 - y0, stride));
            cairo_surface_set_device_offset(view.get(), -origin.x, -y0);
            CairoPtr cr(cairo_create(view.get()));
            IRect rows{area.x0, y0, area.x1, y1};
            cairo_rectangle(cr.get(), rows.x0, rows.y0, rows.x1 - rows.x0, rows.y1 - rows.y0);
            cairo_clip(cr.get());
            cairo_set_antialias(cr.get(), aa);
            for (std::size_t k = from; k < to; ++k) {
                IRect p = pixelsOf(units[k].ink, clip);
                if (!p.empty() && overlaps(p, rows) && overlaps(p, select)) drawUnit(cr.get(), units[k], clip, false);
            }
        };
        pool->run(bandCount, band);
        cairo_surface_mark_dirty(target);
        stats.threaded = true;
        stats.drawn += to - from;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::reset() {
    impl_->prev.clear();
    impl_->stable.clear();
    impl_->forgetLayer();
    impl_->lastTarget = nullptr;
}

const Renderer::Stats& Renderer::lastFrame() const { return impl_->stats; }

const std::vector<PixelRect>& Renderer::damage() const { return impl_->damage; }

void Renderer::render(cairo_t* cr, const DisplayObject& root, int quality, Color background) {
    Impl& s = *impl_;
    ++s.frameNo;
    s.stats = {};
    s.damage.clear();
    const bool sweep = groupRasters().nextFrame();
    const cairo_antialias_t aa = antialiasFor(quality);
    cairo_surface_t* target = cairo_get_target(cr);
    const int tw =
        cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE ? cairo_image_surface_get_width(target) : 0;
    const int th = tw > 0 ? cairo_image_surface_get_height(target) : 0;

    // The device rectangle being drawn (the clip, in whole pixels).
    IRect clip;
    {
        double x1, y1, x2, y2;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_restore(cr);
        clip = {static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)), static_cast<int>(std::ceil(x2)),
                static_cast<int>(std::ceil(y2))};
        if (tw > 0) clip = {std::max(0, clip.x0), std::max(0, clip.y0), std::min(tw, clip.x1), std::min(th, clip.y1)};
    }
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    const bool image = tw > 0 &&
        (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 ||
         cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24) &&
        cairo_get_group_target(cr) == target && ox == 0 && oy == 0 && sx == 1 && sy == 1;
    cairo_save(cr);
    cairo_set_antialias(cr, aa);
    if (!image) {
        // A target that may not keep its pixels: draw it all.
        cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
        cairo_paint(cr);
        renderTree(cr, root, quality);
        cairo_restore(cr);
        reset();
        s.stats.full = true;
        if (!clip.empty()) s.damage.push_back(clip);
        return;
    }

    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    std::vector<Unit> units;
    units.reserve(s.prev.size() + 16);
    flatten(root, base, units);
    s.stats.units = units.size();
    if (sweep) groupRasters().sweep(units);

    // The target still holds the last picture only if nothing about how it is drawn changed.
    const bool same = s.lastTarget == target && s.targetW == tw && s.targetH == th && s.clip == clip && s.aa == aa &&
        s.background == background &&
        std::memcmp(&s.base, &base, sizeof base) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
    s.lastTarget = target;
    s.targetW = tw;
    s.targetH = th;
    s.clip = clip;
    s.base = base;
    s.aa = aa;
    s.background = background;

    Damage dmg;
    if (same) {
        s.findDamage(units, dmg);
    } else {
        dmg.add(clip);
        s.stats.full = true;
    }
    if (!same) s.forgetLayer();
    if (!s.pool && usableCores() > 1) s.pool = std::make_unique<BandPool>();
    s.updateLayer(target, units);
    s.prev = std::move(units);
    if (dmg.rects().empty()) {
        cairo_restore(cr);
        return;
    }

    for (const IRect& r : dmg.rects()) {
        cairo_save(cr);
        s.drawRect(cr, target, r, s.prev);
        cairo_restore(cr);
        s.stats.damagedPixels += static_cast<std::uint64_t>(r.area());
    }
    cairo_restore(cr);
    s.damage = dmg.rects();
}

}  // namespace eng

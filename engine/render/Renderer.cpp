#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/display/RasterPicture.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/render/CairoPtr.hpp"

namespace eng {

namespace {

cairo_antialias_t antialiasFor(int quality) {
    switch (quality) {
    case 1: return CAIRO_ANTIALIAS_NONE;
    case 2: return CAIRO_ANTIALIAS_FAST;
    default: return CAIRO_ANTIALIAS_BEST;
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

void drawObject(cairo_t* cr, const DisplayObject& o) {
    if (!shown(o)) return;
    cairo_matrix_t parent;
    cairo_get_matrix(cr, &parent);
    cairo_matrix_t m = placed(o, parent);
    if (!drawable(m)) return;

    cairo_save(cr);
    cairo_set_matrix(cr, &m);
    const bool group = o.alpha() < 1;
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

// --- the kept picture ------------------------------------------------------------------------

// A piece is kept once it has looked the same this many frames running.
constexpr int STABLE_FRAMES = 2;
// Fewer moving shapes than this in a row are drawn on the calling thread (waking workers costs).
constexpr std::size_t THREADED_MIN_SHAPES = 8;
// Drawing threads besides the caller's. Bands of a 1280-row stage stop paying off past a dozen
// (measured with bench_render: 4 bands 6.9 ms, 8 bands 4.8 ms, 12 bands 3.4 ms, 14 bands 3.6 ms).
constexpr unsigned MAX_WORKERS = 11;

/// One drawn piece of the tree, in drawing order.
struct Unit {
    enum class Kind { Shape, Leaf, Group } kind = Kind::Leaf;
    const DisplayObject* obj = nullptr;
    cairo_matrix_t m{};       ///< the object's own device matrix
    cairo_matrix_t parent{};  ///< its parent's (a group is drawn from there)
    std::uint64_t content = 0;
    bool live = false;        ///< drawn every frame: its content cannot be told apart
    Rect ink;                 ///< device bounds

    [[nodiscard]] bool sameAs(const Unit& o) const {
        return !live && !o.live && obj == o.obj && kind == o.kind && content == o.content &&
               std::memcmp(&m, &o.m, sizeof m) == 0;
    }
};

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

/// A fingerprint of a whole subtree as drawn from `m`; false when part of it cannot be known.
bool subtreeKey(const DisplayObject& o, const cairo_matrix_t& m, std::uint64_t& h) {
    h = mix(mix(mix(h, reinterpret_cast<std::uintptr_t>(&o)), m), o.alpha());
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

void drawUnit(cairo_t* cr, const Unit& u) {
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

struct IRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    friend bool operator==(const IRect&, const IRect&) = default;
};

/// Whether the clip of `cr` is exactly the pixel rectangle `r` (so raw rows may be written there).
bool clipIsRect(cairo_t* cr, const IRect& r) {
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    bool exact = list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1;
    if (exact) {
        const cairo_rectangle_t& c = list->rectangles[0];
        // The list is in user space: map it back to device pixels.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        double x0 = c.x, y0 = c.y, x1 = c.x + c.width, y1 = c.y + c.height;
        cairo_matrix_transform_point(&m, &x0, &y0);
        cairo_matrix_transform_point(&m, &x1, &y1);
        auto near = [](double a, int b) { return std::abs(a - b) < 1e-6; };
        exact = m.xy == 0 && m.yx == 0 && near(std::min(x0, x1), r.x0) && near(std::min(y0, y1), r.y0) &&
                near(std::max(x0, x1), r.x1) && near(std::max(y0, y1), r.y1);
    }
    cairo_rectangle_list_destroy(list);
    return exact;
}

/// Copies `layer` over the whole clip of `cr`.
void copyLayer(cairo_t* cr, cairo_surface_t* layer) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

bool touches(const Rect& r, double y0, double y1, const IRect& clip) {
    // Two pixels of slack: antialiasing reaches just past the geometry.
    return !r.empty && r.y - 2 < y1 && r.bottom() + 2 > y0 && r.x - 2 < clip.x1 && r.right() + 2 > clip.x0;
}

/// Row boundaries (bands + 1 of them) that give each band about the same drawing work: each
/// piece costs its area plus a fixed amount, spread over the rows it covers.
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
        double w = std::clamp(r.right(), double(clip.x0), double(clip.x1)) - std::clamp(r.x, double(clip.x0), double(clip.x1));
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
        unsigned hw = std::thread::hardware_concurrency();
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

void renderTree(cairo_t* cr, const DisplayObject& root, int quality) {
    cairo_save(cr);
    cairo_set_antialias(cr, antialiasFor(quality));
    drawObject(cr, root);
    cairo_restore(cr);
}

bool writeScreenshot(const Stage& stage, const std::filesystem::path& file, int quality) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(STAGE_WIDTH),
                                                  static_cast<int>(STAGE_HEIGHT)));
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
    std::unique_ptr<BandPool> pool;

    // Last frame's pieces and for how many frames each has looked the same.
    std::vector<Unit> prev;
    std::vector<int> stable;

    // The kept picture: background plus layerUnits drawn into a surface the size of the target.
    SurfacePtr layer;
    std::vector<Unit> layerUnits;
    int layerW = 0, layerH = 0;
    IRect layerClip;
    cairo_antialias_t layerAa = CAIRO_ANTIALIAS_DEFAULT;
    Color layerBackground;

    void dropLayer() {
        layer.reset();
        layerUnits.clear();
    }

    /// Draws units[from, to) onto `cr`, whose target is the image surface `target` clipped to `clip`;
    /// runs of shapes are drawn in bands on the pool.
    /// `underlay`, when given, is copied in first (by the bands if they start, else by cairo).
    void drawUnits(cairo_t* cr, cairo_surface_t* target, const IRect& clip, cairo_antialias_t aa,
                   const std::vector<Unit>& units, std::size_t from, std::size_t to,
                   cairo_surface_t* underlay = nullptr) {
        std::size_t i = from;
        while (i < to || underlay) {
            std::size_t j = i;
            while (j < to && units[j].kind == Unit::Kind::Shape) ++j;
            if (j - i >= THREADED_MIN_SHAPES && pool && pool->bands() > 1) {
                drawBands(target, clip, aa, units, i, j, underlay);
                underlay = nullptr;
                i = j;
                continue;
            }
            if (underlay) {
                copyLayer(cr, underlay);
                underlay = nullptr;
                if (i >= to) break;
            }
            // Short runs, and anything that is not a plain shape, on this thread.
            std::size_t end = std::max(j, i + 1);
            for (; i < end; ++i) {
                const Unit& u = units[i];
                if (touches(u.ink, clip.y0, clip.y1, clip)) drawUnit(cr, u);
            }
        }
    }

    void drawBands(cairo_surface_t* target, const IRect& clip, cairo_antialias_t aa, const std::vector<Unit>& units,
                   std::size_t from, std::size_t to, cairo_surface_t* underlay) {
        for (std::size_t k = from; k < to; ++k) static_cast<const Shape*>(units[k].obj)->prepare();
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        const cairo_format_t format = cairo_image_surface_get_format(target);
        const int width = cairo_image_surface_get_width(target);
        if (underlay) cairo_surface_flush(underlay);
        const unsigned char* under = underlay ? cairo_image_surface_get_data(underlay) : nullptr;
        const int underStride = underlay ? cairo_image_surface_get_stride(underlay) : 0;
        const int bands = pool->bands();
        std::vector<int> edges = balancedBands(clip, units, from, to, bands);
        std::function<void(int)> band = [&](int b) {
            int y0 = edges[static_cast<std::size_t>(b)], y1 = edges[static_cast<std::size_t>(b) + 1];
            if (y1 <= y0) return;
            if (under) {
                // Each band lays down its own rows of the kept picture: no thread waits for a full copy.
                const std::size_t bytes = static_cast<std::size_t>(clip.x1 - clip.x0) * 4;
                for (int y = y0; y < y1; ++y)
                    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + clip.x0 * 4,
                                under + static_cast<std::ptrdiff_t>(y) * underStride + clip.x0 * 4, bytes);
            }
            // A view of just these rows of the target, addressed in the target's device space.
            SurfacePtr view(cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(y0) * stride, format,
                                                                width, y1 - y0, stride));
            cairo_surface_set_device_offset(view.get(), 0, -y0);
            CairoPtr cr(cairo_create(view.get()));
            cairo_rectangle(cr.get(), clip.x0, y0, clip.x1 - clip.x0, y1 - y0);
            cairo_clip(cr.get());
            cairo_set_antialias(cr.get(), aa);
            for (std::size_t k = from; k < to; ++k)
                if (touches(units[k].ink, y0, y1, clip)) drawUnit(cr.get(), units[k]);
        };
        pool->run(bands, band);
        cairo_surface_mark_dirty(target);
        stats.threaded = true;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

void Renderer::reset() {
    impl_->dropLayer();
    impl_->prev.clear();
    impl_->stable.clear();
}

const Renderer::Stats& Renderer::lastFrame() const { return impl_->stats; }

void Renderer::render(cairo_t* cr, const DisplayObject& root, int quality, Color background) {
    Impl& s = *impl_;
    s.stats = {};
    const cairo_antialias_t aa = antialiasFor(quality);
    cairo_surface_t* target = cairo_get_target(cr);
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &ox, &oy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    const bool image = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                       (cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 ||
                        cairo_image_surface_get_format(target) == CAIRO_FORMAT_RGB24) &&
                       cairo_get_group_target(cr) == target && ox == 0 && oy == 0 && sx == 1 && sy == 1;
    cairo_save(cr);
    cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
    if (!image) {
        // Nothing to keep pixels in: draw it all.
        cairo_paint(cr);
        renderTree(cr, root, quality);
        cairo_restore(cr);
        reset();
        return;
    }
    if (!s.pool) s.pool = std::make_unique<BandPool>();

    // The device rectangle being drawn (the clip, in whole pixels).
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    IRect clip;
    {
        double x1, y1, x2, y2;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        cairo_restore(cr);
        clip = {std::max(0, static_cast<int>(std::floor(x1))), std::max(0, static_cast<int>(std::floor(y1))),
                std::min(tw, static_cast<int>(std::ceil(x2))), std::min(th, static_cast<int>(std::ceil(y2)))};
    }
    cairo_set_antialias(cr, aa);

    // This frame's pieces, and how long each has stayed the same.
    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    std::vector<Unit> units;
    units.reserve(s.prev.size() + 16);
    flatten(root, base, units);
    s.stats.units = units.size();
    std::vector<int> stable(units.size(), 0);
    for (std::size_t i = 0; i < units.size() && i < s.prev.size() && units[i].sameAs(s.prev[i]); ++i)
        stable[i] = s.stable[i] + 1;
    std::size_t wanted = 0;  // the bottom pieces steady enough to keep
    while (wanted < units.size() && stable[wanted] >= STABLE_FRAMES) ++wanted;

    // How much of the kept picture still shows this frame's bottom pieces.
    bool layerFits = s.layer && s.layerW == tw && s.layerH == th && s.layerClip == clip && s.layerAa == aa &&
                     s.layerBackground == background;
    std::size_t valid = 0;
    if (layerFits) {
        while (valid < s.layerUnits.size() && valid < units.size() && units[valid].sameAs(s.layerUnits[valid])) ++valid;
        if (valid < s.layerUnits.size()) layerFits = false;  // something inside it moved
    }
    if (!layerFits) s.dropLayer();

    std::size_t kept = layerFits ? s.layerUnits.size() : 0;
    if (wanted > kept) {
        if (!s.layer) {
            s.layer.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th));
            if (cairo_surface_status(s.layer.get()) != CAIRO_STATUS_SUCCESS) s.layer.reset();
            s.layerW = tw;
            s.layerH = th;
            s.layerClip = clip;
            s.layerAa = aa;
            s.layerBackground = background;
            s.stats.rebuilt = true;
        }
        if (s.layer) {
            CairoPtr lc(cairo_create(s.layer.get()));
            cairo_rectangle(lc.get(), clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
            cairo_clip(lc.get());
            cairo_set_antialias(lc.get(), aa);
            if (s.stats.rebuilt) {
                cairo_set_operator(lc.get(), CAIRO_OPERATOR_SOURCE);
                cairo_set_source_rgba(lc.get(), background.r, background.g, background.b, background.a);
                cairo_paint(lc.get());
                cairo_set_operator(lc.get(), CAIRO_OPERATOR_OVER);
            }
            s.drawUnits(lc.get(), s.layer.get(), clip, aa, units, kept, wanted);
            s.layerUnits.assign(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(wanted));
            kept = wanted;
        } else {
            kept = 0;
        }
    }

    s.stats.kept = kept;
    if (s.layer && kept > 0) {
        // Copied row by row only where the clip is exactly the pixel rectangle; else through cairo.
        cairo_surface_t* layer = s.layer.get();
        if (!clipIsRect(cr, clip)) {
            copyLayer(cr, layer);
            layer = nullptr;
        }
        s.drawUnits(cr, target, clip, aa, units, kept, units.size(), layer);
    } else {
        cairo_paint(cr);
        s.drawUnits(cr, target, clip, aa, units, kept, units.size());
    }
    cairo_restore(cr);

    s.prev = std::move(units);
    s.stable = std::move(stable);
}

}  // namespace eng

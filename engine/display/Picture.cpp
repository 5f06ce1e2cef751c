#include "engine/display/Picture.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <librsvg/rsvg.h>

#include "engine/display/CairoPtr.hpp"

namespace eng {

namespace {

// Art is small; anything larger is not a picture we made, and is not parsed.
constexpr std::uintmax_t MAX_SVG_BYTES = 16u << 20;
// A raster side never exceeds this, whatever the zoom (a 4096 x 4096 raster is 64 MB).
constexpr double MAX_RASTER_SIDE = 4096;
// Rasters kept per document: a picture tweened through sizes keeps only its recent ones.
constexpr std::size_t MAX_RASTERS = 6;

struct GObjectFree {
    void operator()(void* p) const { g_object_unref(p); }
};

/// One parsed SVG file, shared by every picture of it, with its rasters by size.
struct Document {
    std::unique_ptr<RsvgHandle, GObjectFree> handle;
    struct Key {
        double w, h, scale;
        bool operator<(const Key& o) const { return std::tie(w, h, scale) < std::tie(o.w, o.h, o.scale); }
    };
    struct Raster {
        SurfacePtr surface;
        std::uint64_t lastUse = 0;
    };
    std::map<Key, Raster> rasters;
    std::uint64_t uses = 0;

    /// The picture drawn at w x h stage units times `scale`, rasterised on first use.
    cairo_surface_t* raster(double w, double h, double scale) {
        Key key{w, h, scale};
        auto it = rasters.find(key);
        if (it == rasters.end()) {
            if (rasters.size() >= MAX_RASTERS) {
                auto oldest = std::min_element(rasters.begin(), rasters.end(),
                                               [](auto& a, auto& b) { return a.second.lastUse < b.second.lastUse; });
                rasters.erase(oldest);
            }
            it = rasters.emplace(key, Raster{render(w, h, scale), 0}).first;
        }
        it->second.lastUse = ++uses;
        return it->second.surface.get();
    }

    SurfacePtr render(double w, double h, double scale) const {
        int pw = static_cast<int>(std::ceil(w * scale)), ph = static_cast<int>(std::ceil(h * scale));
        SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(pw, 1), std::max(ph, 1)));
        if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        CairoPtr cr(cairo_create(s.get()));
        cairo_scale(cr.get(), scale, scale);
        RsvgRectangle viewport{0, 0, w, h};
        GError* err = nullptr;
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &err)) {
            g_clear_error(&err);
            return nullptr;
        }
        cairo_surface_flush(s.get());
        return s;
    }
};

/// Open documents by file, so a board of sixty identical gems parses and rasterises one.
std::map<std::string, std::weak_ptr<Document>>& openDocuments() {
    static std::map<std::string, std::weak_ptr<Document>> docs;
    return docs;
}

std::shared_ptr<Document> loadDocument(const std::filesystem::path& file) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    std::string key = (ec ? file : canonical).string();
    auto& docs = openDocuments();
    if (auto it = docs.find(key); it != docs.end()) {
        if (auto doc = it->second.lock()) return doc;
        docs.erase(it);
    }

    auto size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > MAX_SVG_BYTES) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return nullptr;

    // Parsed from memory (the size is checked) with the file as base, so an artist's relative
    // references resolve the way librsvg allows them: inside the art folder only.
    std::unique_ptr<GInputStream, GObjectFree> stream(
        g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
    std::unique_ptr<GFile, GObjectFree> base(g_file_new_for_path(key.c_str()));
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
    if (!h) {
        g_clear_error(&err);
        return nullptr;
    }
    auto doc = std::make_shared<Document>();
    doc->handle.reset(h);
    docs[key] = doc;
    return doc;
}

/// The zoom from user space to device pixels, rounded up to eighths so small zoom changes reuse a raster.
double deviceScale(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double s = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    return std::max(std::ceil(s * 8 - 1e-6) / 8, 0.125);
}

std::atomic<std::uint64_t> g_pictureIds{0};

}  // namespace

PictureCacheStats pictureCacheStats() {
    PictureCacheStats out;
    for (const auto& [file, weak] : openDocuments()) {
        const auto doc = weak.lock();
        if (!doc) continue;
        ++out.documents;
        for (const auto& [key, raster] : doc->rasters) {
            ++out.rasters;
            if (cairo_surface_t* s = raster.surface.get())
                out.bytes += static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
                    static_cast<std::size_t>(cairo_image_surface_get_height(s));
        }
    }
    return out;
}

struct Picture::Cache {
    std::shared_ptr<Document> doc;
};

Picture::Picture(std::string name, std::filesystem::path file, double width, double height)
    : DisplayObject(std::move(name)),
      file_(std::move(file)),
      w_(width),
      h_(height),
      revision_(++g_pictureIds),
      cache_(std::make_unique<Cache>()) {
    if (!file_.empty()) cache_->doc = loadDocument(file_);
}

Picture::~Picture() = default;

bool Picture::loaded() const { return cache_->doc != nullptr; }

void Picture::paint(cairo_t* cr) const {
    if (!cache_->doc || !(w_ > 0) || !(h_ > 0)) return;
    double scale = deviceScale(cr);
    // Keep the raster within bounds; past that the picture is drawn a little soft, never huge.
    scale = std::min(scale, std::floor(MAX_RASTER_SIDE / std::max(w_, h_) * 8) / 8);
    if (scale <= 0) return;
    cairo_surface_t* raster = cache_->doc->raster(w_, h_, scale);
    if (!raster) return;
    cairo_save(cr);
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, raster, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE ? CAIRO_FILTER_FAST
                                                                             : CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(raster), cairo_image_surface_get_height(raster));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace eng

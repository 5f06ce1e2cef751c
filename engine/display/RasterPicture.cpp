#include "engine/display/RasterPicture.hpp"

#include <atomic>

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

namespace eng {

struct RasterPicture::Pixels {
    cairo_surface_t* surface = nullptr;
    ~Pixels() {
        if (surface) cairo_surface_destroy(surface);
    }
};

namespace {
std::atomic<std::uint64_t> g_rasterIds{0};
}

RasterPicture::RasterPicture(std::string name, std::unique_ptr<Pixels> px, int w, int h)
    : DisplayObject(std::move(name)), px_(std::move(px)), w_(w), h_(h),
      revision_((std::uint64_t{1} << 63) | ++g_rasterIds) {}

RasterPicture::~RasterPicture() = default;

std::unique_ptr<RasterPicture> RasterPicture::decode(std::string name, std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return nullptr;
    if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > MAX_SIDE || loaded->h > MAX_SIDE) {
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    const int w = argb->w, h = argb->h;
    auto px = std::make_unique<Pixels>();
    px->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(px->surface) != CAIRO_STATUS_SUCCESS) {
        SDL_FreeSurface(argb);
        return nullptr;
    }
    cairo_surface_flush(px->surface);
    unsigned char* dst = cairo_image_surface_get_data(px->surface);
    const int dstride = cairo_image_surface_get_stride(px->surface);
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(argb->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
        auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstride);
        for (int x = 0; x < w; ++x) {
            // cairo wants premultiplied alpha.
            const std::uint32_t p = src[x];
            const std::uint32_t a = p >> 24;
            auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[x] = (a << 24) | (mul((p >> 16) & 0xff) << 16) | (mul((p >> 8) & 0xff) << 8) | mul(p & 0xff);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    cairo_surface_mark_dirty(px->surface);
    return std::unique_ptr<RasterPicture>(new RasterPicture(std::move(name), std::move(px), w, h));
}

void RasterPicture::paint(cairo_t* cr) const {
    if (!px_ || !px_->surface) return;
    cairo_save(cr);
    cairo_set_source_surface(cr, px_->surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace eng

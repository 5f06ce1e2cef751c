#include "engine/display/RasterPicture.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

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

// The pictures taken are PNG and JPEG. Their size is read from the header before anything is
// decoded: a small file may claim any size, and a decoder makes the pixels it claims before it
// finds the file too short.
struct Header {
    bool png;  ///< or a JPEG
    std::uint32_t w = 0, h = 0;
};

std::uint32_t bigEndian(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::optional<Header> readHeader(std::string_view b) {
    constexpr std::string_view png("\x89PNG\r\n\x1a\n", 8);
    // A PNG starts with its IHDR chunk: length 13, the name, the width and the height.
    if (b.substr(0, 8) == png) {
        if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
        return Header{true, bigEndian(b, 16, 4), bigEndian(b, 20, 4)};
    }
    if (b.size() < 4 || b.substr(0, 2) != "\xff\xd8") return std::nullopt;
    // A JPEG's segments up to its frame header, which holds the height and the width.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xff) return std::nullopt;
        const auto marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return std::nullopt;  // the end, or the data with no frame before
        const std::size_t length = bigEndian(b, at + 2, 2);
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 7 || at + 9 > b.size()) return std::nullopt;
            return Header{false, bigEndian(b, at + 7, 2), bigEndian(b, at + 5, 2)};
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

RasterPicture::RasterPicture(std::string name, std::unique_ptr<Pixels> px, int w, int h)
    : DisplayObject(std::move(name)),
      px_(std::move(px)),
      w_(w),
      h_(h),
      revision_((std::uint64_t{1} << 63) | ++g_rasterIds) {}

RasterPicture::~RasterPicture() = default;

RasterPicture::Decoded::Decoded(std::unique_ptr<Pixels> px, int w, int h) : px_(std::move(px)), w_(w), h_(h) {}
RasterPicture::Decoded::Decoded(Decoded&&) noexcept = default;
RasterPicture::Decoded& RasterPicture::Decoded::operator=(Decoded&&) noexcept = default;
RasterPicture::Decoded::~Decoded() = default;

std::unique_ptr<RasterPicture> RasterPicture::of(std::string name, Decoded pixels) {
    return std::unique_ptr<RasterPicture>(
        new RasterPicture(std::move(name), std::move(pixels.px_), pixels.w_, pixels.h_));
}

std::unique_ptr<RasterPicture> RasterPicture::decode(std::string name, std::string_view bytes) {
    auto pixels = decodePixels(bytes);
    return pixels ? of(std::move(name), std::move(*pixels)) : nullptr;
}

std::unique_ptr<RasterPicture::Decoded> RasterPicture::decodePixels(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    const std::optional<Header> header = readHeader(bytes);
    constexpr auto side = static_cast<std::uint32_t>(MAX_SIDE);
    if (!header || header->w < 1 || header->h < 1 || header->w > side || header->h > side) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // Only the decoder of the format the header was read for (SDL_image's own choice would try
    // every format it knows).
    SDL_Surface* loaded = header->png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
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
    return std::unique_ptr<Decoded>(new Decoded(std::move(px), w, h));
}

void RasterPicture::paint(cairo_t* cr) const {
    if (!px_ || !px_->surface) return;
    cairo_save(cr);
    cairo_set_source_surface(cr, px_->surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace eng

// Feeds arbitrary bytes to the picture decoder as a fetched picture of the promotion panel: it
// must refuse what is not a picture or is larger than a picture may be, and a picture it accepts
// must have its size within the limits and draw without crashing.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/display/RasterPicture.hpp"
#include "engine/render/Renderer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    auto picture = eng::RasterPicture::decode("picture", std::string_view(reinterpret_cast<const char*>(data), size));
    if (!picture) return 0;
    const int w = picture->pixelWidth(), h = picture->pixelHeight();
    if (w < 1 || h < 1 || w > eng::RasterPicture::MAX_SIDE || h > eng::RasterPicture::MAX_SIDE) std::abort();
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 64.0 / w, 64.0 / h);
    eng::renderTree(cr, *picture, 3);
    cairo_destroy(cr);
    return 0;
}

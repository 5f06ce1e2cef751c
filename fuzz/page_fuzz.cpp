// Feeds arbitrary bytes to the page view as a fetched page (the privacy page may come from the
// web): it must read any text into plain blocks, lay out what fits in its rectangle and draw it
// without crashing, whatever the tags, entities or bytes that are not UTF-8.
#include <cairo.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/runtime/Runtime.hpp"
#include "engine/web/WebView.hpp"
#include "engine/render/Renderer.hpp"

namespace {

constexpr double kViewW = 400, kViewH = 520;

/// What the reader promises of every block: text squeezed to single spaces, an address on links only.
void checkBlock(const eng::PageBlock& b) {
    if (b.text.empty() || b.text.front() == ' ' || b.text.back() == ' ') std::abort();
    char last = 0;
    for (char c : b.text) {
        if (c != ' ' && std::isspace(static_cast<unsigned char>(c))) std::abort();
        if (c == ' ' && last == ' ') std::abort();
        last = c;
    }
    if (b.kind != eng::PageBlock::Kind::Link && !b.href.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static eng::Runtime rt;
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 130);
    const std::string_view html(reinterpret_cast<const char*>(data), size);

    eng::WebView view;
    view.setViewRect(0, 0, kViewW, kViewH);
    view.show(html);
    for (const eng::PageBlock& b : view.blocks()) checkBlock(b);
    // Every block is kept, in pieces; only what fits is laid out, inside the view, wherever the
    // page is scrolled to.
    if (view.pieceCount() < view.blocks().size()) std::abort();
    for (int step = 0; step < 3; ++step) {
        if (view.children().size() > view.pieceCount()) std::abort();
        if (!view.blocks().empty() && view.children().empty()) std::abort();
        for (const auto& child : view.children())
            if (child->y() < 0 || child->y() > kViewH) std::abort();
        view.scrollBy(step == 2 ? -1000 : 1);
    }

    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 0.25, 0.25);
    eng::renderTree(cr, view, 3);
    cairo_destroy(cr);
    return 0;
}

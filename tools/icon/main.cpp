// iconpng: draws an SVG picture into a square PNG of the given size, for the desktop's icon
// theme, which wants fixed sizes beside the scalable one.
//   iconpng IN.svg SIZE OUT.png
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconpng IN.svg SIZE OUT.png\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "iconpng: size %s is not between 16 and 1024\n", argv[2]);
        return 2;
    }
    GError* err = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &err);
    if (!svg) {
        std::fprintf(stderr, "iconpng: cannot read %s: %s\n", argv[1], err ? err->message : "unknown error");
        g_clear_error(&err);
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(size), double(size)};
    int code = 0;
    if (!rsvg_handle_render_document(svg, cr, &viewport, &err)) {
        std::fprintf(stderr, "iconpng: cannot draw %s: %s\n", argv[1], err ? err->message : "unknown error");
        g_clear_error(&err);
        code = 1;
    } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "iconpng: cannot write %s\n", argv[3]);
        code = 1;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(svg);
    return code;
}

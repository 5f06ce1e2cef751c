#pragma once
// Owning handles for cairo objects, so a cache can never leak or double-free one.
#include <memory>

#include <cairo.h>

namespace eng {

struct CairoPatternFree {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
struct CairoSurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoPatternFree>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceFree>;
using CairoPtr = std::unique_ptr<cairo_t, CairoFree>;

}  // namespace eng

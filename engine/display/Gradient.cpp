#include "engine/display/Gradient.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BURROW_GRADIENT_AVX2 1
#endif

#include "engine/display/CairoPtr.hpp"

namespace eng {

namespace {

#ifdef BURROW_GRADIENT_AVX2
/// The radial row of GradientFill::radialRow eight pixels at a time, on processors that have
/// them: the same single-precision steps in the same order (no fused multiply-adds), so the
/// same colours as four at a time. Returns how many pixels it did (a multiple of eight).
__attribute__((target("avx2"))) int radialRowAvx2(std::uint32_t* out, int w, const std::uint32_t* table, int steps,
                                                  float pdx, float pdy, float sx, float sy, float dxf, float dyf,
                                                  float drf, float r0f, float r0drf, float r0sqf, float af,
                                                  float invaf) {
    const __m256 dx = _mm256_set1_ps(dxf), dy = _mm256_set1_ps(dyf), dr = _mm256_set1_ps(drf), r0 = _mm256_set1_ps(r0f);
    const __m256 r0dr = _mm256_set1_ps(r0drf), r0sq = _mm256_set1_ps(r0sqf);
    const __m256 a = _mm256_set1_ps(af), inva = _mm256_set1_ps(invaf);
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1), half = _mm256_set1_ps(0.5f);
    const __m256 scale = _mm256_set1_ps(static_cast<float>(steps - 1));
    const __m256 lanes = _mm256_set_ps(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256 vpdx = _mm256_set1_ps(pdx), vpdy = _mm256_set1_ps(pdy), vsx = _mm256_set1_ps(sx),
                 vsy = _mm256_set1_ps(sy);
    const __m256i none = _mm256_set1_epi32(steps);
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        const __m256 n = _mm256_add_ps(_mm256_set1_ps(static_cast<float>(i)), lanes);
        const __m256 px = _mm256_add_ps(vpdx, _mm256_mul_ps(n, vsx));
        const __m256 py = _mm256_add_ps(vpdy, _mm256_mul_ps(n, vsy));
        const __m256 b = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(px, dx), _mm256_mul_ps(py, dy)), r0dr);
        const __m256 c = _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(px, px), _mm256_mul_ps(py, py)), r0sq);
        const __m256 discr = _mm256_sub_ps(_mm256_mul_ps(b, b), _mm256_mul_ps(a, c));
        const __m256 root = _mm256_sqrt_ps(_mm256_max_ps(discr, zero));
        const __m256 t0 = _mm256_mul_ps(_mm256_add_ps(b, root), inva), t1 = _mm256_mul_ps(_mm256_sub_ps(b, root), inva);
        const __m256 ok0 = _mm256_cmp_ps(_mm256_add_ps(r0, _mm256_mul_ps(t0, dr)), zero, _CMP_GE_OQ);
        const __m256 ok1 = _mm256_cmp_ps(_mm256_add_ps(r0, _mm256_mul_ps(t1, dr)), zero, _CMP_GE_OQ);
        const __m256 t = _mm256_blendv_ps(t1, t0, ok0);
        const __m256 ok = _mm256_and_ps(_mm256_cmp_ps(discr, zero, _CMP_GE_OQ), _mm256_or_ps(ok0, ok1));
        const __m256 at = _mm256_add_ps(_mm256_mul_ps(_mm256_min_ps(_mm256_max_ps(t, zero), one), scale), half);
        const __m256i idx = _mm256_blendv_epi8(none, _mm256_cvttps_epi32(at), _mm256_castps_si256(ok));
        const __m256i colours = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), idx, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), colours);
    }
    return i;
}

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// Larger fills than this (a picture bigger than any window) are left to cairo's pattern.
constexpr std::int64_t MAX_PIXELS = 4096 * 4096;
// The most pixels worked out at once (a quarter of a megabyte of scratch per drawing thread).
constexpr int BAND_PIXELS = 64 * 1024;

std::uint32_t premultiplied(double a, double r, double g, double b) {
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
    const double a255 = std::clamp(a, 0.0, 1.0) * 255;
    return byte(a255) << 24 | byte(a255 * r) << 16 | byte(a255 * g) << 8 | byte(a255 * b);
}

/// The scratch picture a fill's colours are worked out in, one per drawing thread.
std::vector<std::uint32_t>& scratch(std::size_t pixels) {
    thread_local std::vector<std::uint32_t> buffer;
    if (buffer.size() < pixels) buffer.resize(pixels);
    return buffer;
}

}  // namespace

GradientFill::GradientFill(const Paint& p) {
    if (p.kind != Paint::Kind::Linear && p.kind != Paint::Kind::Radial) return;
    radial_ = p.kind == Paint::Kind::Radial;
    x0_ = p.x0;
    y0_ = p.y0;
    r0_ = p.r0;
    dx_ = p.x1 - p.x0;
    dy_ = p.y1 - p.y0;
    dr_ = p.r1 - p.r0;
    if (radial_) {
        a_ = dx_ * dx_ + dy_ * dy_ - dr_ * dr_;
        // Circles that are (nearly) one: cairo has rules of its own for those.
        if ((std::abs(dx_) < 1e-9 && std::abs(dy_) < 1e-9 && std::abs(dr_) < 1e-9) || !std::isfinite(a_)) return;
    } else {
        a_ = dx_ * dx_ + dy_ * dy_;
        if (!(a_ > 1e-12) || !std::isfinite(a_)) return;
    }

    // The stops in order of offset, as cairo keeps them (equal offsets in the order given).
    std::vector<GradientStop> stops = p.stops;
    if (stops.empty()) stops.push_back({0, p.color});
    for (auto& s : stops) s.offset = std::clamp(s.offset, 0.0, 1.0);
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    std::size_t k = 0;
    for (int i = 0; i < STEPS; ++i) {
        const double t = static_cast<double>(i) / (STEPS - 1);
        while (k + 1 < stops.size() && stops[k + 1].offset <= t) ++k;
        const GradientStop& l = stops[k];
        const GradientStop& r = k + 1 < stops.size() ? stops[k + 1] : stops[k];
        const double span = r.offset - l.offset;
        const double f = t <= l.offset || span <= 0 ? 0 : std::min((t - l.offset) / span, 1.0);
        auto mixed = [&](double a, double b) { return a + (b - a) * f; };
        // Colours are mixed as given and then premultiplied, as pixman does.
        table_[static_cast<std::size_t>(i)] = premultiplied(mixed(l.color.a, r.color.a), mixed(l.color.r, r.color.r),
                                                            mixed(l.color.g, r.color.g), mixed(l.color.b, r.color.b));
    }
    usable_ = true;
}

std::uint32_t GradientFill::radialAt(double pdx, double pdy) const {
    // The largest t whose circle (radius r0 + t dr >= 0) passes through the point.
    const double b = pdx * dx_ + pdy * dy_ + r0_ * dr_;
    const double c = pdx * pdx + pdy * pdy - r0_ * r0_;
    double t;
    if (a_ == 0) {
        if (b == 0) return 0;
        t = c / (2 * b);
        if (r0_ + t * dr_ < 0) return 0;
    } else {
        const double discr = b * b - a_ * c;
        if (discr < 0) return 0;
        const double root = std::sqrt(discr);
        t = (b + root) / a_;
        if (r0_ + t * dr_ < 0) {
            t = (b - root) / a_;
            if (r0_ + t * dr_ < 0) return 0;
        }
    }
    return table_[static_cast<std::size_t>(std::clamp(t, 0.0, 1.0) * (STEPS - 1) + 0.5)];
}

void GradientFill::radialRow(std::uint32_t* out, int w, double pdx, double pdy, double sx, double sy) const {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in single precision (art coordinates are small): both roots are
    // worked out and the valid one picked without branches.
    if (a_ != 0) {
#ifdef BURROW_GRADIENT_AVX2
        if (hasAvx2())
            i = radialRowAvx2(out, w, table_.data(), STEPS, static_cast<float>(pdx), static_cast<float>(pdy),
                              static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(dx_),
                              static_cast<float>(dy_), static_cast<float>(dr_), static_cast<float>(r0_),
                              static_cast<float>(r0_ * dr_), static_cast<float>(r0_ * r0_), static_cast<float>(a_),
                              static_cast<float>(1 / a_));
#endif
        const __m128 dx = _mm_set1_ps(static_cast<float>(dx_)), dy = _mm_set1_ps(static_cast<float>(dy_));
        const __m128 dr = _mm_set1_ps(static_cast<float>(dr_)), r0 = _mm_set1_ps(static_cast<float>(r0_));
        const __m128 r0dr = _mm_set1_ps(static_cast<float>(r0_ * dr_)),
                     r0sq = _mm_set1_ps(static_cast<float>(r0_ * r0_));
        const __m128 a = _mm_set1_ps(static_cast<float>(a_)), inva = _mm_set1_ps(static_cast<float>(1 / a_));
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), scale = _mm_set1_ps(STEPS - 1),
                     half = _mm_set1_ps(0.5f);
        const __m128 lanes = _mm_set_ps(3, 2, 1, 0);
        alignas(16) std::int32_t index[4];
        for (; i + 4 <= w; i += 4) {
            const __m128 n = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), lanes);
            const __m128 px =
                _mm_add_ps(_mm_set1_ps(static_cast<float>(pdx)), _mm_mul_ps(n, _mm_set1_ps(static_cast<float>(sx))));
            const __m128 py =
                _mm_add_ps(_mm_set1_ps(static_cast<float>(pdy)), _mm_mul_ps(n, _mm_set1_ps(static_cast<float>(sy))));
            const __m128 b = _mm_add_ps(_mm_add_ps(_mm_mul_ps(px, dx), _mm_mul_ps(py, dy)), r0dr);
            const __m128 c = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py)), r0sq);
            const __m128 discr = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, c));
            const __m128 root = _mm_sqrt_ps(_mm_max_ps(discr, zero));
            const __m128 t0 = _mm_mul_ps(_mm_add_ps(b, root), inva), t1 = _mm_mul_ps(_mm_sub_ps(b, root), inva);
            const __m128 ok0 = _mm_cmpge_ps(_mm_add_ps(r0, _mm_mul_ps(t0, dr)), zero);
            const __m128 ok1 = _mm_cmpge_ps(_mm_add_ps(r0, _mm_mul_ps(t1, dr)), zero);
            const __m128 t = _mm_or_ps(_mm_and_ps(ok0, t0), _mm_andnot_ps(ok0, t1));
            const __m128 ok = _mm_and_ps(_mm_cmpge_ps(discr, zero), _mm_or_ps(ok0, ok1));
            const __m128 at = _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(t, zero), one), scale), half);
            // Points on no circle look up the transparent entry past the end.
            const __m128i idx = _mm_cvttps_epi32(at);
            const __m128i none = _mm_set1_epi32(STEPS);
            const __m128i okMask = _mm_castps_si128(ok);
            _mm_store_si128(reinterpret_cast<__m128i*>(index),
                            _mm_or_si128(_mm_and_si128(okMask, idx), _mm_andnot_si128(okMask, none)));
            for (int k = 0; k < 4; ++k) out[i + k] = table_[static_cast<std::size_t>(index[k])];
        }
    }
#endif
    for (; i < w; ++i) out[i] = radialAt(pdx + i * sx, pdy + i * sy);
}

void GradientFill::fill(cairo_t* cr, bool preserve) const {
    cairo_matrix_t toUser;
    cairo_get_matrix(cr, &toUser);
    if (cairo_matrix_invert(&toUser) != CAIRO_STATUS_SUCCESS) {
        if (!preserve) cairo_new_path(cr);
        return;
    }
    // The device pixels the fill can touch: the path's box within the clip.
    double px0, py0, px1, py1, cx0, cy0, cx1, cy1;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_path_extents(cr, &px0, &py0, &px1, &py1);
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const double fx0 = std::floor(std::max(px0, cx0)), fy0 = std::floor(std::max(py0, cy0));
    const double fx1 = std::ceil(std::min(px1, cx1)), fy1 = std::ceil(std::min(py1, cy1));
    if (!(fx1 > fx0) || !(fy1 > fy0) || (fx1 - fx0) * (fy1 - fy0) > static_cast<double>(MAX_PIXELS)) {
        cairo_restore(cr);
        if (!preserve) cairo_new_path(cr);
        return;
    }
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const int w = static_cast<int>(fx1 - fx0), h = static_cast<int>(fy1 - fy0);
    // Large fills go in bands of whole rows (a clip's top and bottom change no coverage), so the
    // scratch picture stays small.
    const int bandRows = std::clamp(BAND_PIXELS / w, 1, h);
    std::vector<std::uint32_t>& buffer = scratch(static_cast<std::size_t>(w) * static_cast<std::size_t>(bandRows));
    const double last = STEPS - 1;
    // A clip is made from the current path, so the fill's path is kept aside for the bands.
    std::unique_ptr<cairo_path_t, void (*)(cairo_path_t*)> path(bandRows < h ? cairo_copy_path(cr) : nullptr,
                                                                cairo_path_destroy);
    for (int top = 0; top < h; top += bandRows) {
        const int rows = std::min(bandRows, h - top);
        // Each pixel takes the gradient's colour at its centre, in user space.
        for (int row = 0; row < rows; ++row) {
            double ux = x0 + 0.5, uy = y0 + top + row + 0.5;
            cairo_matrix_transform_point(&toUser, &ux, &uy);
            const double sx = toUser.xx, sy = toUser.yx;  // one pixel to the right, in user space
            std::uint32_t* out = buffer.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
            double pdx = ux - x0_, pdy = uy - y0_;
            if (!radial_) {
                double t = (pdx * dx_ + pdy * dy_) / a_;
                const double dt = (sx * dx_ + sy * dy_) / a_;
                for (int i = 0; i < w; ++i, t += dt)
                    out[i] = table_[static_cast<std::size_t>(std::clamp(t, 0.0, 1.0) * last + 0.5)];
                continue;
            }
            radialRow(out, w, pdx, pdy, sx, sy);
        }
        SurfacePtr colours(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(buffer.data()),
                                                               CAIRO_FORMAT_ARGB32, w, rows, w * 4));
        cairo_save(cr);
        if (path) {
            cairo_new_path(cr);
            cairo_rectangle(cr, x0 - 8, y0 + top, w + 16, rows);  // sides well outside the fill
            cairo_clip(cr);
            cairo_append_path(cr, path.get());
        }
        cairo_set_source_surface(cr, colours.get(), x0, y0 + top);
        cairo_fill_preserve(cr);
        cairo_restore(cr);  // drops the source and the band's clip, so nothing holds the scratch picture
        cairo_surface_finish(colours.get());
    }
    cairo_restore(cr);
    if (!preserve) cairo_new_path(cr);
}

}  // namespace eng

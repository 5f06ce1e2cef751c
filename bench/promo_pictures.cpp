// What a fetched promotion picture costs the game thread: decoded there whole (as it was), against
// only wrapping the pixels the fetch worker decoded. A 2048 px PNG, the largest a list may name.
// Run it on one core: taskset -c 0 build/bench_promo_pictures
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <string>

#include "engine/display/RasterPicture.hpp"

namespace {

/// A 2048 x 2048 PNG of soft colour, as a promotion picture might be.
const std::string& bigPng() {
    static const std::string bytes = [] {
        constexpr int side = eng::RasterPicture::MAX_SIDE;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
        cairo_t* cr = cairo_create(s);
        cairo_pattern_t* g = cairo_pattern_create_radial(side / 3.0, side / 3.0, 10, side / 2.0, side / 2.0, side);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.8, 0.3);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.4, 0.9);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_destroy(cr);
        std::string out;
        cairo_surface_write_to_png_stream(
            s,
            [](void* user, const unsigned char* data, unsigned int n) {
                static_cast<std::string*>(user)->append(reinterpret_cast<const char*>(data), n);
                return CAIRO_STATUS_SUCCESS;
            },
            &out);
        cairo_surface_destroy(s);
        return out;
    }();
    return bytes;
}

// The picture made is let go of outside the timing: the panel keeps it.
void BM_DecodedOnTheGameThread(benchmark::State& state) {
    for (auto _ : state) {
        auto picture = eng::RasterPicture::decode("picture", bigPng());
        benchmark::DoNotOptimize(picture.get());
        state.PauseTiming();
        picture.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bigPng().size());
}
BENCHMARK(BM_DecodedOnTheGameThread)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LandedFromTheWorker(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto pixels = eng::RasterPicture::decodePixels(bigPng());
        state.ResumeTiming();
        auto picture = eng::RasterPicture::of("picture", std::move(*pixels));
        benchmark::DoNotOptimize(picture.get());
        state.PauseTiming();
        picture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LandedFromTheWorker)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

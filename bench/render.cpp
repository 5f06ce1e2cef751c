// Drawing a busy screen: 300 still shapes and 64 moving clips of 3 shapes, 800 x 1280, per quality;
// and outlined gradient blobs, as the pet is drawn.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"

using namespace eng;

namespace {

// A linear gradient runs along the diagonal from (x, y) to (x + size, y + size). A radial one
// keeps both centres at (x, y) and spreads out to radius size.
Paint gradient(std::mt19937& rng, double x, double y, double size) {
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xffffff);
    Paint p;
    p.kind = rng() % 2 ? Paint::Kind::Linear : Paint::Kind::Radial;
    p.x0 = x;
    p.y0 = y;
    p.x1 = x + (p.kind == Paint::Kind::Linear ? size : 0);
    p.y1 = y + (p.kind == Paint::Kind::Linear ? size : 0);
    p.r1 = size;
    p.stops = {{0, Color::rgb(colour(rng))}, {1, Color::rgb(colour(rng))}};
    return p;
}

/// One of the kinds of art a screen is made of: rounded panels, round things, curvy gradient blobs.
std::unique_ptr<Shape> randomShape(std::mt19937& rng, double size) {
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xffffff);
    std::uniform_real_distribution<double> unit(0, 1);
    auto s = std::make_unique<Shape>();
    Graphics& g = s->graphics();
    switch (rng() % 3) {
    case 0:
        g.lineStyle(3, Color::rgb(colour(rng)));
        g.beginFill(Color::rgb(colour(rng)));
        g.drawRoundRect(-size / 2, -size / 3, size, size * 2 / 3, size / 8);
        g.endFill();
        break;
    case 1:
        g.beginFill(Color::rgb(colour(rng), 0.9));
        g.drawEllipse(0, 0, size / 2, size / 3);
        g.endFill();
        break;
    default:
        g.lineStyle(2, Color::rgb(colour(rng)));
        g.beginFill(gradient(rng, -size / 2, -size / 2, size));
        g.moveTo(-size / 2, 0);
        for (int i = 0; i < 4; ++i) {
            double a = (i + 1) * 3.14159265 / 2, r = size / 2 * (0.6 + 0.4 * unit(rng));
            g.cubicCurveTo(-size / 2 * std::sin(a), -size / 2, size / 2, size / 2 * std::cos(a), -r * std::cos(a),
                           r * std::sin(a));
        }
        g.endFill();
        break;
    }
    return s;
}

// The scene that the benchmarks here draw. The stage owns the shapes and clips; the clips vector
// only borrows pointers, so it is good only while rt lives and the clips stay on the stage.
// Nothing ticks the runtime, so the times cover moving and drawing alone.
struct Scene {
    Runtime rt;
    std::vector<Clip*> clips;

    Scene() {
        // The fixed seed builds the same scene each time in one build, so the qualities are
        // compared on the same art. An added or reordered draw changes everything after it.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> x(0, STAGE_WIDTH), y(0, STAGE_HEIGHT), size(40, 180);
        Stage& st = rt.stage();
        for (int i = 0; i < 300; ++i) {
            auto* s = st.add(randomShape(rng, size(rng)));
            s->setPosition(x(rng), y(rng));
            s->setRotation(static_cast<double>(rng() % 360));
        }
        for (int i = 0; i < 64; ++i) {
            auto* c = st.add(std::make_unique<Clip>());
            c->setPosition(x(rng), y(rng));
            for (int k = 0; k < 3; ++k) {
                auto* s = c->add(randomShape(rng, size(rng) / 2));
                // The three shapes sit at (-30, 0), (0, 20) and (30, 0) around the clip's origin.
                s->setPosition(k * 30.0 - 30, (k % 2) * 20.0);
            }
            clips.push_back(c);
        }
    }

    void move(int frame) {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            Clip* c = clips[i];
            // Clips advance 3 to 7 units a frame by index and wrap to the left edge at
            // STAGE_WIDTH. This adds to the last position, while the rotation below is worked out
            // afresh from the frame number.
            c->setX(std::fmod(c->x() + 3 + static_cast<double>(i % 5), STAGE_WIDTH));
            c->setRotation(frame * 2.0 + static_cast<double>(i));
        }
    }
};

const char* label(int quality) {
    return quality == 1 ? "antialias none" : quality == 2 ? "antialias fast" : "antialias best";
}

/// What the window does every frame: the Renderer keeps the still shapes and draws the clips.
void BM_WindowFrame(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    Scene scene;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    // Made outside the loop so that what it keeps lasts from frame to frame; one made per frame
    // would have to draw the still shapes again each time.
    Renderer renderer;
    int frame = 0;
    for (auto _ : state) {
        scene.move(frame++);
        CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), scene.rt.stage(), quality);
        // Finishes any pending drawing to the surface while the frame is still being timed.
        cairo_surface_flush(surface.get());
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.get()));
    state.SetLabel(label(quality));
}
BENCHMARK(BM_WindowFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

/// The worst frame for the window: the bottom shape moves, so the kept picture is drawn again.
void BM_WindowFrameBottomShapeMoves(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    Scene scene;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    Renderer renderer;
    // Children count from the bottom, and Scene adds its still shapes before the clips, so this is
    // a still shape lying under everything else.
    DisplayObject* bottom = scene.rt.stage().childAt(0);
    int frame = 0;
    for (auto _ : state) {
        scene.move(frame++);
        // frame has already been stepped, so the first move is +1 and the next -1: the shape
        // changes on every frame but never drifts from its place.
        bottom->setX(bottom->x() + (frame % 2 ? 1 : -1));
        CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), scene.rt.stage(), quality);
        cairo_surface_flush(surface.get());
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.get()));
    state.SetLabel(label(quality));
}
BENCHMARK(BM_WindowFrameBottomShapeMoves)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

/// Still pieces over moving ones, as a tub's front over the washing pet: 300 of them laid down
/// from their kept pictures every frame, the store looked over for idle ones as it goes.
void BM_WindowFrameStillPiecesOverMovingOnes(benchmark::State& state) {
    Scene scene;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(0, STAGE_WIDTH), y(0, STAGE_HEIGHT), size(30, 90);
    for (int i = 0; i < 300; ++i) {
        auto* s = scene.rt.stage().add(randomShape(rng, size(rng)));
        s->setPosition(x(rng), y(rng));
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    Renderer renderer;
    clearRasterCache();
    int frame = 0;
    for (auto _ : state) {
        scene.move(frame++);
        CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), scene.rt.stage(), 3);
        cairo_surface_flush(surface.get());
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.get()));
    state.counters["kept_MB"] = static_cast<double>(rasterCacheStats().bytes) / (1024.0 * 1024.0);
    state.counters["piece_hits_per_frame"] =
        static_cast<double>(rasterCacheStats().pieceHits) / static_cast<double>(std::max(frame, 1));
}
BENCHMARK(BM_WindowFrameStillPiecesOverMovingOnes)->Unit(benchmark::kMillisecond);

/// Everything drawn from nothing on one thread, as a screenshot is.
void BM_FullRedraw(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    Scene scene;
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    CairoPtr cr(cairo_create(surface.get()));
    int frame = 0;
    for (auto _ : state) {
        scene.move(frame++);
        // The surface is reused, so without this white coat the last frame's clips would show
        // through wherever nothing covers them.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        renderTree(cr.get(), scene.rt.stage(), quality);
        cairo_surface_flush(surface.get());
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.get()));
    state.SetLabel(label(quality));
}
BENCHMARK(BM_FullRedraw)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

/// Soft gradient blobs outlined 4 pixels wide, as the pet's parts are, turned a little each
/// frame, drawn from nothing at quality 3. With an opaque outline the fills' edges lie under it and
/// are not antialiased; with one barely see-through (the same geometry) they are.
void BM_OutlinedBlobs(benchmark::State& state) {
    const bool opaque = state.range(0) == 1;
    Runtime rt;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(60, STAGE_WIDTH - 60), y(60, STAGE_HEIGHT - 60), size(60, 200);
    std::vector<Shape*> blobs;
    for (int i = 0; i < 80; ++i) {
        auto s = std::make_unique<Shape>();
        Graphics& g = s->graphics();
        const double r = size(rng) / 2;
        g.lineStyle(4, Color::rgb(0x7b5366, opaque ? 1 : 0.99));
        g.beginFill(gradient(rng, -r / 2, -r / 2, r * 1.6));
        g.drawEllipse(0, 0, r, r * 0.8);
        g.endFill();
        s->setPosition(x(rng), y(rng));
        blobs.push_back(rt.stage().add(std::move(s)));
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    CairoPtr cr(cairo_create(surface.get()));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < blobs.size(); ++i) blobs[i]->setRotation(std::sin(frame * 0.1 + i) * 8);
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        renderTree(cr.get(), rt.stage(), 3);
        cairo_surface_flush(surface.get());
    }
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.get()));
    state.SetLabel(opaque ? "opaque outlines" : "see-through outlines");
}
BENCHMARK(BM_OutlinedBlobs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

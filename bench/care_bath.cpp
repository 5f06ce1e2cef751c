// The busiest care moment: in the bath, the foam on the bunny and the shower held over it, the
// water falling and the bunny washing its head, drawn at 800 x 1280 at quality 3 as the window
// draws every frame. Reports the 50th and 95th percentile of a frame (tick and draw), in wall time
// and in the CPU time of all the drawing threads together.
// Run it on one core as a phone would give it: taskset -c 0 build/bench_care_bath
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/support/GameScene.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/display/Stage.hpp"
#include "engine/render/Renderer.hpp"
#include "game/shell/MainClass.hpp"
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"

namespace {

/// CPU time of the whole process (every drawing thread) in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct BathScene : bench::GameScene {
    BathScene() {
        game::Data::currentCharacterLevel() = 1;
        // To the first rinse: the gel, the foam worked in, then the shower held over the bunny.
        play("wait 4\ntap goto_RoomScreen\nwait 1\ntap need_BATHMENU\nwait 1\ntap goto_BATH\nwait 1\n"
             "tap button_dragAnim_1\nwait 1.5\npress button_sponge\nmove 400 640\nticks 210\nrelease\nwait 1\n"
             "press button_shower\nmove 400 560\nticks 30\n");
    }
};

void BM_BathFoamAndShower(benchmark::State& state) {
    BathScene scene;
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> frames, cpu;
    int held = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuMs();
        scene.rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), scene.rt.stage(), 3);
        cairo_surface_flush(surface.get());
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(cpuMs() - c0);
        // Keep the rinse going: before it ends, lift the shower, foam the bunny again, press again.
        if (++held == 150) {
            state.PauseTiming();
            scene.play("release\nticks 20\n");
            if (auto* screen = scene.game->root().currentScreen()) {
                if (auto* foam = screen->childByName("item_2")) foam->setAlpha(1);
                if (auto* mask = screen->findPath("loading_bar/mask_bar")) mask->setScaleY(0);
            }
            scene.play("press button_shower\nmove 400 560\n");
            held = 0;
            state.ResumeTiming();
        }
    }
    auto pct = [](std::vector<double>& v, double p) {
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
    };
    state.counters["p50_ms"] = pct(frames, 0.5);
    state.counters["p95_ms"] = pct(frames, 0.95);
    // On a machine shared with other work, the CPU the frame took is the steadier figure.
    state.counters["cpu_p95_ms"] = pct(cpu, 0.95);
    // Memory held by the renderer's kept pictures (faded subtrees, still pieces), within their budget.
    state.counters["kept_MB"] = static_cast<double>(eng::rasterCacheStats().bytes) / 1e6;
    state.SetLabel("800x1280, quality 3");
}
BENCHMARK(BM_BathFoamAndShower)->Unit(benchmark::kMillisecond)->Iterations(600);

/// The same moment drawn whole on one thread, as a screenshot is: no kept picture, no helpers.
void BM_BathFoamAndShowerOneThread(benchmark::State& state) {
    BathScene scene;
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::CairoPtr cr(cairo_create(surface.get()));
    for (auto _ : state) {
        scene.rt.tick();
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        eng::renderTree(cr.get(), scene.rt.stage(), 3);
        cairo_surface_flush(surface.get());
    }
    state.SetLabel("800x1280, quality 3");
}
BENCHMARK(BM_BathFoamAndShowerOneThread)->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace

BENCHMARK_MAIN();

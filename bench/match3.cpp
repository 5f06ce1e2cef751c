// The match-3 level at its busiest, as the window draws it at 800 x 1280: a multicolour swapped
// with a gem of the colour that fills a third of the board, its rays to every one of them, the
// flying copies to the target, the bursts, then the refill and its cascades; again every 4 s.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/support/GameScene.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "game/match3/Match3.hpp"
#include "game/shell/MainClass.hpp"

namespace {

struct Level : bench::GameScene {
    // Level 7: no tutorial, 25 moves.
    Level()
        : GameScene(Start{"match3",
                          R"({"currentCharacterLevel": 2, "XP": 0.5, "currentMatchLevel": 7, "actualMatchLevel": 7})",
                          1}) {
        play("wait 4\n");
        game->root().currentScreen()->gotoScreenLabel("Match3");
        play("wait 4\n");
    }
    game::Match3* screen() { return dynamic_cast<game::Match3*>(game->root().currentScreen()); }
};

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

/// A board where colour 1 stands on every third cell, a multicolour at (4,4) beside a 1.
game::Match3Model::Grid busyBoard() {
    game::Match3Model::Grid g{};
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c)
            g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r + c) % 3 == 0 ? 1 : 2 + (r * 3 + c) % 5;
    g[4][4] = game::Match3Model::MULTICOLOR;
    g[4][5] = 1;
    return g;
}

void BM_Match3BusiestFrame(benchmark::State& state) {
    Level l;
    auto& input = l.rt.input();
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> ms, cpu;  // wall, and processor time of all threads (the renderer draws bands on workers)
    int frame = 0, swaps = 0;
    for (auto _ : state) {
        const int t = frame++ % 240;
        game::Match3* m = l.screen();
        if (m && t == 0 && m->inputEnabled()) {
            m->model().setGrid(busyBoard());
            m->model().setMovesLeft(20);
            m->model().setTargetColour(1);
            m->model().setTargetLeft(500);  // never won: the loop goes on
            m->showBoard();
            const eng::Vec2 at{m->cellClip({4, 4})->x(), m->cellClip({4, 4})->y()};
            input.pointerMove(at);
            input.pointerDown(at, l.rt.gameMs());
            input.pointerMove({at.x + 60, at.y});
            input.pointerUp({at.x + 60, at.y}, l.rt.gameMs());
            ++swaps;
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = processCpuMs();
        l.rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), l.rt.stage(), 3);
        cairo_surface_flush(surface.get());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(processCpuMs() - cpu0);
    }
    state.counters["swaps"] = swaps;
    auto percentile = [](std::vector<double>& v, std::size_t pct) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * pct / 100)];
    };
    state.counters["p50_ms"] = percentile(ms, 50);
    state.counters["p95_ms"] = percentile(ms, 95);
    state.counters["cpu_p50_ms"] = percentile(cpu, 50);
    state.counters["cpu_p95_ms"] = percentile(cpu, 95);
}
BENCHMARK(BM_Match3BusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

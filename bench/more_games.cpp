// The more-games panel's busiest moment: the strip of eleven bundled pictures sliding from page
// to page over the title, drawn at 800 x 1280 at quality 3 as the window draws every frame.
// Reports the 50th and 95th percentile of a frame (tick and draw).
// Run it on one core as a phone would give it: taskset -c 0 build/bench_more_games
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"

namespace fs = std::filesystem;

namespace {

void BM_MoreGamesSliding(benchmark::State& state) {
    eng::Runtime rt;
    rt.library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
    rt.library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
    eng::LocalRewardedVideo video(rt.stage(), true);
    game::Game theGame(rt, video);
    eng::HeadlessHost host(rt);
    auto play = [&](const std::string& script) {
        eng::ScriptRunner runner(host, "bench");
        std::ostringstream err;
        if (runner.run(eng::parseScript(script, "bench"), err) != 0) throw std::runtime_error(err.str());
    };
    play("wait 4\ntap moreGamesButton\nwait 1\n");
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> frames;
    int since = 0;
    bool second = false;
    for (auto _ : state) {
        if (since++ % 40 == 0) {
            state.PauseTiming();
            play(second ? "tap ad_mc2/right_arrow\n" : "tap ad_mc2/left_arrow\n");
            second = !second;
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), rt.stage(), 3);
        cairo_surface_flush(surface.get());
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    auto pct = [&](double p) { return frames[static_cast<std::size_t>(p * static_cast<double>(frames.size() - 1))]; };
    state.counters["p50_ms"] = pct(0.5);
    state.counters["p95_ms"] = pct(0.95);
    state.SetLabel("800x1280, quality 3");
}
BENCHMARK(BM_MoreGamesSliding)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

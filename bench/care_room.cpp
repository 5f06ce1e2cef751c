// The room's busiest moment: the bunny petted again and again in the furnished room, with its
// hearts, the petting wiggle and the star burst over it, drawn at 800 x 1280 at quality 3 as the
// window draws every frame. Reports the 50th and 95th percentile of a frame (tick and draw).
// Run it on one core as a phone would give it: taskset -c 0 build/bench_care_room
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
#include "game/care/CaringScreen.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace fs = std::filesystem;

namespace {

struct RoomScene {
    eng::Runtime rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;

    explicit RoomScene(std::vector<int> furnishing) {
        rt.library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
        rt.library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        video = std::make_unique<eng::LocalRewardedVideo>(rt.stage(), true);
        game = std::make_unique<game::Game>(rt, *video);
        host = std::make_unique<eng::HeadlessHost>(rt);
        game::Data::currentCharacterLevel = 1;
        game::Data::decoPositionArray[1] = std::move(furnishing);
        play("wait 4\ntap goto_RoomScreen\nwait 1.5\n");
    }
    void play(const std::string& script) {
        eng::ScriptRunner runner(*host, "bench");
        std::ostringstream err;
        if (runner.run(eng::parseScript(script, "bench"), err) != 0) throw std::runtime_error(err.str());
    }
    /// A stroke across the tummy: the wiggle and the hearts; and the star burst over the bunny.
    void pet() {
        game::Needs::happinessValue = 0.5;
        play("press bpart_chest_2\nmove +60 +0\nticks 1\nmove +60 +0\nrelease\n");
        game::CaringScreen::playStars(game::Data::global_baby());
    }
};

/// Argument 0: the plain first items; 1: the busiest wallpaper (hearts), floor (checks) and toys.
void BM_RoomPetting(benchmark::State& state) {
    RoomScene scene(state.range(0) ? std::vector<int>{0, 3, 2, 4, 3, 4} : std::vector<int>{0, 1, 1, 1, 1, 1});
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> frames;
    int since = 0;
    for (auto _ : state) {
        if (since++ % 50 == 0) {
            state.PauseTiming();
            scene.pet();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        scene.rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), scene.rt.stage(), 3);
        cairo_surface_flush(surface.get());
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(frames.begin(), frames.end());
    auto pct = [&](double p) { return frames[static_cast<std::size_t>(p * static_cast<double>(frames.size() - 1))]; };
    state.counters["p50_ms"] = pct(0.5);
    state.counters["p95_ms"] = pct(0.95);
    state.SetLabel("800x1280, quality 3");
}
BENCHMARK(BM_RoomPetting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

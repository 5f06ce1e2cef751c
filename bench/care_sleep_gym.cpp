// The bedroom and the gym at their busiest: the pet breathing asleep in bed under the night with
// the countdown ticking, and an exercise held on its zone (the pet looping, the bar filling),
// drawn at 800 x 1280 at quality 3 as the window draws every frame. Reports the 50th and 95th
// percentile of a frame (tick and draw).
// Run it on one core as a phone would give it: taskset -c 0 build/bench_care_sleep_gym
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
#include "game/care/Gym.hpp"
#include "game/shell/MainClass.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace fs = std::filesystem;

namespace {

struct Scene {
    eng::Runtime rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;

    Scene() {
        rt.library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
        rt.library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        video = std::make_unique<eng::LocalRewardedVideo>(rt.stage(), true);
        game = std::make_unique<game::Game>(rt, *video);
        host = std::make_unique<eng::HeadlessHost>(rt);
        game::Data::currentCharacterLevel = 1;
        game::Data::XP = 0.5;
        play("wait 4\ntap goto_RoomScreen\nwait 1.5\n");
    }
    void play(const std::string& script) {
        eng::ScriptRunner runner(*host, "bench");
        std::ostringstream err;
        if (runner.run(eng::parseScript(script, "bench"), err) != 0) throw std::runtime_error(err.str());
    }
};

/// Ticks and draws frames, re-arming the moment with `again` every 300 frames (not timed).
template <typename Again>
void measure(benchmark::State& state, Scene& scene, Again again) {
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> frames;
    int since = 0;
    for (auto _ : state) {
        if (since++ % 300 == 0) {
            state.PauseTiming();
            again();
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

void BM_BedroomAsleep(benchmark::State& state) {
    Scene scene;
    game::Needs::energyValue = 0;
    scene.play("tap need_BED\nwait 1.5\ntap category_5/lamp\nwait 1\n");
    // A full count is 300 s: start it again before it runs out.
    measure(state, scene, [&] {
        game::Needs::energyValue = 0;
        game::Needs::resetSleepTimer();
        game::Needs::sleepTimer->start();
    });
}
BENCHMARK(BM_BedroomAsleep)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_GymExercise(benchmark::State& state) {
    Scene scene;
    scene.play("tap goto_MapScreen\nwait 1.5\ntap goto_GYM\nwait 1.5\n");
    // Jumping jacks held on their zone; an exercise takes 334 frames, so it is started afresh.
    measure(state, scene, [&] {
        scene.play("release\nticks 1\n");
        if (auto* gym = dynamic_cast<game::Gym*>(scene.game->root().currentScreen())) gym->openMenu();
        scene.play("tap start_Aerobic_1\nticks 1\npress zone\nticks 1\n");
    });
}
BENCHMARK(BM_GymExercise)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

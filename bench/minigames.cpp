// The mini-games at their busiest, ticked and drawn frame by frame as the window does, 800 x 1280,
// quality 3: balloons at the fastest spawn rate, and fruit with a wave in the air and the full
// finger trail. Reports the median and the 95th percentile of a frame.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <vector>

#include "bench/support/GameScene.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/display/Stage.hpp"
#include "engine/render/Renderer.hpp"
#include "game/minigames/Baloons.hpp"
#include "game/minigames/FruitNinja.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"

namespace {

/// The real game in a scratch folder, in the room, driven by script lines.
struct GameBench : bench::GameScene {
    GameBench() : GameScene(Start{"mg", "", 5}) { play("wait 3.5\ntap goto_RoomScreen\nwait 1.5\n"); }
    void open(const std::string& tile) {
        if (auto* menu = game->root().overlay("minigames_panel")) menu->setVisible(true);
        rt.tick();
        play("tap " + tile + "\nwait 1\n");
    }
    template <typename T>
    T& screen() {
        return dynamic_cast<T&>(*game->root().currentScreen());
    }
};

/// Ticks and draws `state`'s frames, calling `before` ahead of each tick; reports p50 and p95.
template <typename Fn>
void frames(benchmark::State& state, GameBench& g, Fn before) {
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        before(frame++);
        g.rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), g.rt.stage(), 3);
        cairo_surface_flush(surface.get());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    // Memory held by the renderer's kept pictures (faded subtrees, still pieces), within their budget.
    state.counters["kept_MB"] = static_cast<double>(eng::rasterCacheStats().bytes) / 1e6;
}

void BM_BalloonsAtTheFastestSpawnRate(benchmark::State& state) {
    GameBench g;
    g.open("goto_BalloonGame_3");
    // Forty balloons in: the waits are at their shortest; no bombs and life kept up, so the
    // game goes on.
    auto& game = g.screen<game::Baloons>();
    for (int t = 0; t < 60 * 40; ++t) {
        game::Data::bombChance() = 0;
        if (game.life() < 50) game.setLife(100);
        g.rt.tick();
    }
    std::size_t most = 0;
    frames(state, g, [&](int frame) {
        game::Data::bombChance() = 0;
        game::Data::minDelay() = 0.5;
        game::Data::maxDelay() = 1.2;
        if (game.life() < 50) game.setLife(100);
        // A tap every few frames: a layer off, a burst on top.
        if (frame % 12 == 0) g.play("press 400 700\nrelease\n");
        most = std::max(most, game.find("actionLayer")->numChildren());
    });
    state.counters["balloons_max"] = static_cast<double>(most);
}
BENCHMARK(BM_BalloonsAtTheFastestSpawnRate)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_FruitWithAWaveAndTheFullTrail(benchmark::State& state) {
    GameBench g;
    g.open("goto_FruitNinja_1");
    auto& game = g.screen<game::FruitNinja>();
    for (int t = 0; t < 60 * 20; ++t) {
        game::Data::bombChance() = 0;
        if (game.life() < 50) game.setLife(100);
        g.rt.tick();
    }
    g.play("press 100 700\n");
    std::size_t most = 0;
    frames(state, g, [&](int frame) {
        game::Data::bombChance() = 0;
        game::Data::waveChance() = 80;
        if (game.life() < 50) game.setLife(100);
        if (frame % 90 == 0) game.throwGroup(1 + frame / 90 % 8, 0);  // a wave from below
        // The finger circles without lifting, so all ten points of the trail are apart.
        const double a = frame * 0.35;
        g.play("move " + std::to_string(400 + 260 * std::cos(a)) + " " + std::to_string(760 + 300 * std::sin(a)) +
               "\n");
        most = std::max(most, game.find("actionLayer")->numChildren());
    });
    state.counters["objects_max"] = static_cast<double>(most);
}
BENCHMARK(BM_FruitWithAWaveAndTheFullTrail)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

// The kitchen at its busiest, as the window draws it at 800 x 1280: a food dragged up to the
// bunny's mouth, the chewing face, and the bite too many coming back up, over and over.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/GameScene.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Renderer.hpp"
#include "game/care/Food.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"

namespace {

struct Kitchen : bench::GameScene {
    Kitchen()
        : GameScene(
              Start{"food",
                    R"({"currentCharacterLevel": 2, "foodQuantityArray": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100000]})",
                    1}) {
        play("wait 4\ntap goto_RoomScreen\nwait 1.5\ntap need_FOOD\nwait 1.5\n");
    }
};

/// One frame of the loop: the finger's next step, one tick, one window draw.
void BM_KitchenBusiestFrame(benchmark::State& state) {
    Kitchen k;
    auto& input = k.rt.input();
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> ms;
    int frame = 0;
    double sick = 0;
    for (auto _ : state) {
        // A bite every 5 s: 20 frames of dragging from the plate up to the mouth, then the
        // chewing and, full as the bunny is, the bite coming back up.
        const int t = frame++ % 300;
        game::Needs::hungerValue() = 1;
        if (t == 0) {
            input.pointerMove({400, 1000});
            input.pointerDown({400, 1000}, k.rt.gameMs());
        } else if (t <= 20) {
            input.pointerMove({400 + (t % 4) * 6.0, 1000 - t * 18.0});
        } else if (t == 21) {
            input.pointerUp(input.pointer(), k.rt.gameMs());
        }
        const auto start = std::chrono::steady_clock::now();
        k.rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), k.rt.stage(), 3);
        cairo_surface_flush(surface.get());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Counted to show the loop reaches the bite too many.
        if (auto* food = dynamic_cast<game::Food*>(k.game->root().currentScreen()))
            if (food->state() == game::Food::State::ThrowingUp) ++sick;
    }
    state.counters["throw_up_frames"] = sick;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
}
BENCHMARK(BM_KitchenBusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

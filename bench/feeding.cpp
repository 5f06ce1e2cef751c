// The kitchen at its busiest, as the window draws it at 800 x 1280: a food dragged up to the
// bunny's mouth, the chewing face, and the bite too many coming back up, over and over.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"
#include "game/care/Food.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainClass.hpp"
#include "game/state/Data.hpp"

namespace fs = std::filesystem;

namespace {

struct Kitchen {
    fs::path dir = fs::temp_directory_path() / ("burrow-bench-food-" + std::to_string(::getpid()));
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;

    Kitchen() {
        fs::create_directories(dir);
        std::ofstream(dir / "pomvela.json")
            << R"({"currentCharacterLevel": 2, "foodQuantityArray": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100000]})";
        eng::RuntimeConfig cfg;
        cfg.dataDir = dir;
        cfg.seed = 1;
        rt = std::make_unique<eng::Runtime>(std::move(cfg));
        rt->library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
        rt->library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        video = std::make_unique<eng::LocalRewardedVideo>(rt->stage(), true);
        game = std::make_unique<game::Game>(*rt, *video);
        host = std::make_unique<eng::HeadlessHost>(*rt);
        play("wait 4\ntap goto_RoomScreen\nwait 1.5\ntap need_FOOD\nwait 1.5\n");
    }
    ~Kitchen() {
        game.reset();
        video.reset();
        host.reset();
        rt.reset();
        fs::remove_all(dir);
    }
    void play(const std::string& text) {
        eng::ScriptRunner runner(*host, "bench");
        std::ostringstream err;
        runner.run(eng::parseScript(text, "bench"), err);
    }
};

/// One frame of the loop: the finger's next step, one tick, one window draw.
void BM_KitchenBusiestFrame(benchmark::State& state) {
    Kitchen k;
    auto& input = k.rt->input();
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> ms;
    int frame = 0;
    double sick = 0;
    for (auto _ : state) {
        // A bite every 5 s: 20 frames of dragging from the plate up to the mouth, then the
        // chewing and, full as the bunny is, the bite coming back up.
        const int t = frame++ % 300;
        game::Needs::hungerValue = 1;
        if (t == 0) {
            input.pointerMove({400, 1000});
            input.pointerDown({400, 1000}, k.rt->gameMs());
        } else if (t <= 20) {
            input.pointerMove({400 + (t % 4) * 6.0, 1000 - t * 18.0});
        } else if (t == 21) {
            input.pointerUp(input.pointer(), k.rt->gameMs());
        }
        const auto start = std::chrono::steady_clock::now();
        k.rt->tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), k.rt->stage(), 3);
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

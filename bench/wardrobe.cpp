// The wardrobe at its busiest, as the window draws it at 800 x 1280: a finger sliding the clothes
// strip to the next card again and again, each new card tried on the bunny (re-dressed, saved)
// while the strip settles.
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
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Library.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"
#include "game/shell/MainClass.hpp"
#include "game/wardrobe/BunnyDecoration.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kToWardrobe = "wait 4\ntap goto_RoomScreen\nwait 1.5\ntap goto_MapScreen\nwait 1.5\n"
                                    "tap goto_MALL\nwait 1.5\ntap goto_DRESSUP_tween\nwait 1.5\ntap frame_2\n";
constexpr const char* kToKitchenFloor = "wait 4\ntap goto_RoomScreen\nwait 1.5\ntap shop\nwait 0.3\n"
                                        "tap goto_ROOMDECORATION_tween\nwait 1.5\ntap ROOMDECORATION/right\n"
                                        "tap frame_2\nwait 0.5\n";

/// The real game in a scratch folder, taken to a shop's strip by `way`.
struct Dressing {
    fs::path dir = fs::temp_directory_path() / ("burrow-bench-wardrobe-" + std::to_string(::getpid()));
    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;

    explicit Dressing(const char* way) {
        fs::create_directories(dir);
        std::ofstream(dir / "pomvela.json") << R"({"currentCharacterLevel": 2, "XP": 0.5})";
        eng::RuntimeConfig cfg;
        cfg.dataDir = dir;
        cfg.seed = 1;
        rt = std::make_unique<eng::Runtime>(std::move(cfg));
        const fs::path assets = fs::path(BURROW_SOURCE_DIR) / "assets";
        rt->library().setArtDirectory(assets / "art");
        rt->library().loadDirectory(assets / "scenes");
        video = std::make_unique<eng::LocalRewardedVideo>(rt->stage(), true);
        game = std::make_unique<game::Game>(*rt, *video);
        host = std::make_unique<eng::HeadlessHost>(*rt);
        eng::ScriptRunner runner(*host, "bench");
        std::ostringstream err;
        runner.run(eng::parseScript(way, "bench"), err);
    }
    ~Dressing() {
        game.reset();
        video.reset();
        host.reset();
        rt.reset();
        fs::remove_all(dir);
    }
};

/// Tick and draw times of each frame, in order; `finger(frame)` moves the pointer first.
template <typename Finger>
std::vector<double> frameTimes(Dressing& d, benchmark::State& state, Finger finger) {
    std::vector<double> frames;
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    eng::Renderer renderer;
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        finger(frame++);
        const auto start = std::chrono::steady_clock::now();
        d.rt->tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        renderer.render(cr.get(), d.rt->stage(), 3);
        cairo_surface_flush(surface.get());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    frames = ms;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["p50_ms"] = ms[ms.size() / 2];
        state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    // Memory held by the renderer's kept pictures (faded subtrees, still pieces), within their budget.
    state.counters["kept_MB"] = static_cast<double>(eng::rasterCacheStats().bytes) / 1e6;
    return frames;
}

/// Every 30 frames: 12 frames of a finger sliding the strip 180 units to the left, lifted, and
/// the strip settling under the next card. Counts the cards slid.
void slideStrip(Dressing& d, benchmark::State& state, double& cards) {
    auto& input = d.rt->input();
    const std::vector<double> ms = frameTimes(d, state, [&](int frame) {
        const int t = frame % 30;
        if (t == 0) {
            input.pointerMove({330, 1116});
            input.pointerDown({330, 1116}, d.rt->gameMs());
        } else if (t <= 12) {
            input.pointerMove({330 - t * 15.0, 1116});
        } else if (t == 13) {
            input.pointerUp(input.pointer(), d.rt->gameMs());
            ++cards;
        }
    });
    // The frame the strip starts to move (what lay still under the finger leaves the kept
    // picture of the screen's bottom), on average.
    double start = 0;
    int starts = 0;
    for (std::size_t i = 1; i < ms.size(); i += 30, ++starts) start += ms[i];
    if (starts > 0) state.counters["slide_start_ms"] = start / starts;
}

/// One frame: the finger's next step along the strip, one tick, one window draw.
void BM_WardrobeStripSlideFrame(benchmark::State& state) {
    Dressing d(kToWardrobe);
    double cards = 0;
    slideStrip(d, state, cards);
    auto* wardrobe = dynamic_cast<game::BunnyDecoration*>(d.game->root().currentScreen());
    state.counters["cards_slid"] = cards;
    state.counters["shown_card"] = wardrobe ? wardrobe->shownItem() : -1;
}
BENCHMARK(BM_WardrobeStripSlideFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

/// The same screen with no finger: the bunny breathing is all that moves.
void BM_WardrobeIdleFrame(benchmark::State& state) {
    Dressing d(kToWardrobe);
    frameTimes(d, state, [](int) {});
}
BENCHMARK(BM_WardrobeIdleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

/// The kitchen's floors slid by under the finger, each tried in the room (the whole floor).
void BM_DecorationStripSlideFrame(benchmark::State& state) {
    Dressing d(kToKitchenFloor);
    double cards = 0;
    slideStrip(d, state, cards);
    state.counters["cards_slid"] = cards;
}
BENCHMARK(BM_DecorationStripSlideFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();

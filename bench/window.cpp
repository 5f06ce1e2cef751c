// The window's frames on the real game: the room with the idle pet, petting, and a still screen.
// Frames are drawn as the window draws them (720 x 1152, the stage at 0.9, quality 3).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/backend/SdlHost.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Library.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"

namespace fs = std::filesystem;
using namespace eng;

namespace {

constexpr int WINDOW_W = 720, WINDOW_H = 1152;

/// The real game in the room, headless, with its own save folder.
struct Room {
    fs::path dir = fs::temp_directory_path() / ("burrow-bench-" + std::to_string(::getpid()));
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<LocalRewardedVideo> video;
    std::unique_ptr<game::Game> theGame;
    std::unique_ptr<HeadlessHost> host;

    Room() {
        fs::create_directories(dir);
        RuntimeConfig cfg;
        cfg.dataDir = dir;
        cfg.seed = 3;
        cfg.sound = makeRecordingSoundBackend(fs::path(BURROW_BINARY_DIR) / "sounds");
        rt = std::make_unique<Runtime>(std::move(cfg));
        rt->library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
        rt->library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        video = std::make_unique<LocalRewardedVideo>(rt->stage(), true);
        theGame = std::make_unique<game::Game>(*rt, *video);
        host = std::make_unique<HeadlessHost>(*rt);
        play("wait 3.5\ntap goto_RoomScreen\nwait 2\n");
    }
    ~Room() {
        theGame.reset();
        video.reset();
        host.reset();
        rt.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void play(const std::string& text) {
        ScriptRunner runner(*host, "bench");
        for (const auto& c : parseScript(text, "bench")) runner.execute(c);
    }
};

/// Draws one window frame of `stage` as the window does.
void drawFrame(Renderer& renderer, cairo_surface_t* surface, Stage& stage) {
    CairoPtr cr(cairo_create(surface));
    cairo_rectangle(cr.get(), 0, 0, WINDOW_W, WINDOW_H);
    cairo_clip(cr.get());
    cairo_scale(cr.get(), WINDOW_W / STAGE_WIDTH, WINDOW_H / STAGE_HEIGHT);
    renderer.render(cr.get(), stage, 3);
    cairo_surface_flush(surface);
}

/// Ticks and window frames; reports the frame draw p50 / p95 and the share of the window redrawn.
void runFrames(benchmark::State& state, Room& room, const std::function<void(int)>& beforeTick) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, WINDOW_W, WINDOW_H));
    Renderer renderer;
    drawFrame(renderer, surface.get(), room.rt->stage());
    std::vector<double> ms;
    double redrawn = 0;
    int frame = 0;
    for (auto _ : state) {
        beforeTick(frame++);
        room.rt->tick();
        auto t0 = std::chrono::steady_clock::now();
        drawFrame(renderer, surface.get(), room.rt->stage());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        redrawn += static_cast<double>(renderer.lastFrame().damagedPixels);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["draw_p50_ms"] = ms[ms.size() / 2];
    state.counters["draw_p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["redrawn_pct"] = 100 * redrawn / (static_cast<double>(ms.size()) * WINDOW_W * WINDOW_H);
}

/// The room with the idle pet breathing: a tick and a window frame.
void BM_RoomFrame(benchmark::State& state) {
    Room room;
    runFrames(state, room, [](int) {});
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

/// Stroking the pet's tummy back and forth: the petting animation and the heart burst.
void BM_PettingFrame(benchmark::State& state) {
    Room room;
    Input& in = room.rt->input();
    DisplayObject* chest = findControl(room.rt->stage(), "bpart_chest_2");
    const Vec2 at = chest ? chest->bounds(nullptr).centre() : Vec2{400, 700};
    runFrames(state, room, [&](int f) {
        const int phase = f % 20;
        if (phase == 0) in.pointerDown(at, room.rt->gameMs());
        else if (phase < 9) in.pointerMove({at.x + (phase % 2 ? 50 : -50), at.y});
        else if (phase == 9) in.pointerUp({at.x, at.y}, room.rt->gameMs());
    });
}
BENCHMARK(BM_PettingFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

/// A second of a real window showing a screen where nothing moves: the room's art, stopped.
/// Uses the display in DISPLAY when there is one (tools/measure-window.py runs it under Xvfb),
/// else SDL's off-screen driver.
void BM_StillWindowSecond(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    Runtime rt;
    rt.library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
    rt.library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>(rt, 3);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (const char* symbol : {"RoomScreen", "Baby"}) {
        auto* c = rt.stage().add(std::make_unique<Clip>(rt.library(), symbol));
        if (std::string(symbol) == "Baby") c->setPosition(400, 900);
    }
    host->runTicks(2);
    // Every timeline stopped where it is.
    std::function<void(DisplayObject&)> stopAll = [&](DisplayObject& o) {
        if (auto* c = dynamic_cast<Clip*>(&o)) c->stop();
        for (auto* child : o.children()) stopAll(*child);
    };
    stopAll(rt.stage());
    host->runTicks(10);
    const auto before = host->stats().totals();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        timespec c0{}, c1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        auto t0 = std::chrono::steady_clock::now();
        host->runTicks(60);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += static_cast<double>(c1.tv_sec - c0.tv_sec) + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-9;
    }
    state.counters["cores"] = cpu / wall;
    state.counters["frames_drawn"] = static_cast<double>(host->stats().totals().frames - before.frames);
    state.counters["pushes"] = static_cast<double>(host->stats().totals().pushes - before.pushes);
}
BENCHMARK(BM_StillWindowSecond)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

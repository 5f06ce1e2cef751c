// Start-up to the first frame drawn, and the peak memory of a whole scripted run.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Library.hpp"
#include "engine/ads/RewardedVideo.hpp"
#include "game/Game.hpp"

namespace fs = std::filesystem;

namespace {

/// Everything the executable does before its first frame: runtime, art, game, one draw.
void BM_StartupToFirstFrame(benchmark::State& state) {
    // The surface is made once, outside the loop, so the timing leaves out its allocation and
    // later iterations draw over the same pixels.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280);
    for (auto _ : state) {
        // The runtime, video and game are built afresh in each iteration. They are destroyed in
        // reverse order at the end of the body, game first and runtime last, and that teardown
        // counts in the measured time.
        eng::Runtime rt;
        rt.library().setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
        rt.library().loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        eng::LocalRewardedVideo video(rt.stage(), true);
        game::Game theGame(rt, video);
        rt.tick();
        cairo_t* cr = cairo_create(surface);
        eng::renderTree(cr, rt.stage(), 3);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(rt.stage().numChildren());
    }
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The art alone: every scene file read, parsed and checked into symbols; and the memory the
/// loaded library holds (in use once reading is over).
void BM_ArtLoaded(benchmark::State& state) {
    double heldMb = 0;
    for (auto _ : state) {
        const auto before = mallinfo2();
        eng::Library library;
        library.loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        const auto after = mallinfo2();
        heldMb = static_cast<double>(after.uordblks + after.hblkhd) / (1024.0 * 1024.0) -
            static_cast<double>(before.uordblks + before.hblkhd) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(library.size());
    }
    state.counters["library_MB"] = heldMb;
}
BENCHMARK(BM_ArtLoaded)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The loaded art copied whole, as each headless game of the tests starts from the one read once.
void BM_ArtCopied(benchmark::State& state) {
    eng::Library library;
    library.loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
    for (auto _ : state) {
        eng::Library copy = library;
        benchmark::DoNotOptimize(copy.size());
    }
}
BENCHMARK(BM_ArtCopied)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Peak resident memory of the real executable playing a minute of the game headless.
void BM_PeakMemoryOfTheGame(benchmark::State& state) {
    const fs::path exe = fs::path(BURROW_BINARY_DIR) / "burrow";
    const fs::path dir = fs::temp_directory_path() / ("burrow-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The waits add up to 4 + 30 + 30 = 64 seconds. The temporary stream closes at the end of this
    // statement, so the script is complete on disk before the fork.
    std::ofstream(dir / "run.txt") << "wait 4\ntap goto_RoomScreen\nwait 30\nscreenshot " << (dir / "s.png").string()
                                   << "\nwait 30\nquit\n";
    long peakKb = 0;
    for (auto _ : state) {
        pid_t pid = fork();
        if (pid == 0) {
            const std::string data = dir.string(), script = (dir / "run.txt").string();
            execl(exe.c_str(), "burrow", "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
                  static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stream buffers
            // copied from the parent, and 127 makes the status check below report an error.
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // wait4 gives the usage of this one child, so the benchmark process's own memory stays out
        // of the figure.
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the game run failed");
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200. The counter is the highest of the
    // runs, not their average.
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemoryOfTheGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The more-games panel's busiest moment: the strip of eleven bundled pictures sliding from page
// to page over the title, drawn at 800 x 1280 at quality 3 as the window draws every frame.
// Reports the 50th and 95th percentile of a frame (tick and draw).
// Run it on one core as a phone would give it: taskset -c 0 build/bench_more_games
#include <string>

#include "bench/support/GameScene.hpp"

namespace {

void BM_MoreGamesSliding(benchmark::State& state) {
    bench::GameScene scene;
    scene.play("wait 4\ntap moreGamesButton\nwait 1\n");
    bench::WindowFrames frames;
    int since = 0;
    bool second = false;
    for (auto _ : state) {
        if (since++ % 40 == 0) {
            state.PauseTiming();
            scene.play(second ? "tap ad_mc2/right_arrow\n" : "tap ad_mc2/left_arrow\n");
            second = !second;
            state.ResumeTiming();
        }
        frames.frame(scene.rt);
    }
    frames.report(state);
}
BENCHMARK(BM_MoreGamesSliding)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

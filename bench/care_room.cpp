// The room's busiest moment: the bunny petted again and again in the furnished room, with its
// hearts, the petting wiggle and the star burst over it, drawn at 800 x 1280 at quality 3 as the
// window draws every frame. Reports the 50th and 95th percentile of a frame (tick and draw).
// BM_RoomIdlePose: the idle room with the pet's pose laid out every frame or every other.
// Run it on one core as a phone would give it: taskset -c 0 build/bench_care_room
#include <vector>

#include "bench/support/GameScene.hpp"
#include "game/care/CaringScreen.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace {

struct RoomScene : bench::GameScene {
    explicit RoomScene(std::vector<int> furnishing) {
        game::Data::currentCharacterLevel() = 1;
        game::Data::decoPositionArray()[1] = std::move(furnishing);
        play("wait 4\ntap goto_RoomScreen\nwait 1.5\n");
    }
    /// A stroke across the tummy: the wiggle and the hearts; and the star burst over the bunny.
    void pet() {
        game::Needs::happinessValue() = 0.5;
        play("press bpart_chest_2\nmove +60 +0\nticks 1\nmove +60 +0\nrelease\n");
        game::CaringScreen::playStars(game::Data::global_baby());
    }
};

/// Argument 0: the plain first items; 1: the busiest wallpaper (hearts), floor (checks) and toys.
void BM_RoomPetting(benchmark::State& state) {
    RoomScene scene(state.range(0) ? std::vector<int>{0, 3, 2, 4, 3, 4} : std::vector<int>{0, 1, 1, 1, 1, 1});
    bench::WindowFrames frames;
    int since = 0;
    for (auto _ : state) {
        if (since++ % 50 == 0) {
            state.PauseTiming();
            scene.pet();
            state.ResumeTiming();
        }
        frames.frame(scene.rt);
    }
    frames.report(state);
}
BENCHMARK(BM_RoomPetting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(600);

/// The idle room, the pet breathing (and breaking its idle now and then), its pose laid out every
/// `range(0)` frames: 1 every frame, 2 the game's (30 a second).
void BM_RoomIdlePose(benchmark::State& state) {
    RoomScene scene({0, 1, 1, 1, 1, 1});
    game::Data::global_baby()->setPlacementEvery(static_cast<int>(state.range(0)));
    bench::WindowFrames frames;
    for (auto _ : state) frames.frame(scene.rt);
    frames.report(state);
}
BENCHMARK(BM_RoomIdlePose)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();

// The bedroom and the gym at their busiest: the pet breathing asleep in bed under the night with
// the countdown ticking, and an exercise held on its zone (the pet looping, the bar filling),
// drawn at 800 x 1280 at quality 3 as the window draws every frame. Reports the 50th and 95th
// percentile of a frame (tick and draw).
// Run it on one core as a phone would give it: taskset -c 0 build/bench_care_sleep_gym
#include "bench/support/GameScene.hpp"
#include "game/care/Gym.hpp"
#include "game/shell/MainClass.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace {

struct SleepGymScene : bench::GameScene {
    SleepGymScene() {
        game::Data::currentCharacterLevel() = 1;
        game::Data::XP() = 0.5;
        play("wait 4\ntap goto_RoomScreen\nwait 1.5\n");
    }
};

/// Ticks and draws frames, re-arming the moment with `again` every 300 frames (not timed).
template <typename Again>
void measure(benchmark::State& state, SleepGymScene& scene, Again again) {
    bench::WindowFrames frames;
    int since = 0;
    for (auto _ : state) {
        if (since++ % 300 == 0) {
            state.PauseTiming();
            again();
            state.ResumeTiming();
        }
        frames.frame(scene.rt);
    }
    frames.report(state);
}

void BM_BedroomAsleep(benchmark::State& state) {
    SleepGymScene scene;
    game::Needs::energyValue() = 0;
    scene.play("tap need_BED\nwait 1.5\ntap category_5/lamp\nwait 1\n");
    // A full count is 300 s: start it again before it runs out.
    measure(state, scene, [&] {
        game::Needs::energyValue() = 0;
        game::Needs::resetSleepTimer();
        game::Needs::sleepTimer()->start();
    });
}
BENCHMARK(BM_BedroomAsleep)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_GymExercise(benchmark::State& state) {
    SleepGymScene scene;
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

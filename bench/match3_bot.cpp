// The greedy bot through every match-3 level, 20 seeds each, on the board model alone: how long
// the whole difficulty survey takes on one core.
#include <benchmark/benchmark.h>

#include "Bot.hpp"

namespace {

void AllLevelsTwentySeeds(benchmark::State& state) {
    int wins = 0;
    for (auto _ : state) {
        const auto rows = m3bot::survey(1, 171, 20);
        wins = 0;
        for (const auto& r : rows) wins += r.wins;
        benchmark::DoNotOptimize(wins);
    }
    state.counters["games"] = 171 * 20;
    state.counters["won"] = wins;
}
BENCHMARK(AllLevelsTwentySeeds)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

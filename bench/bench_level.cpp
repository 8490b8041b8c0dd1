// One attempt at the busiest level of the first map (two dogs, two hives, six bees), played headless with
// its recorded solution from the level scene's load to the result: the time of the attempt and per fixed
// step. Run it under callgrind to split the game's own work from Box2D's.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "level_play.h"

namespace {

constexpr int kLevel = 10;

void BM_LevelAttempt(benchmark::State& state) {
    nlohmann::json solution = pv::test::LevelFile(kLevel)["solutions"][0];
    double steps = 0;
    for (auto _ : state) {
        int fixedSteps = 0;
        pv::test::Outcome o = pv::test::PlayLevel(kLevel, solution, 1, 0, 30, [&](pv::World& w) {
            fixedSteps = static_cast<int>(w.time().time / w.time().fixedDeltaTime + 0.5);
        });
        if (!o.result) state.SkipWithError("the attempt gave no result");
        steps = fixedSteps;
    }
    state.counters["fixed_steps"] = steps;
    state.counters["per_fixed_step"] =
        benchmark::Counter(steps * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelAttempt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

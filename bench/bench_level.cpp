// One attempt at the busiest level of the first map (two dogs, two hives, six bees), played headless with
// its recorded solution from the level scene's load to the result: the time of the attempt and per fixed
// step. Run it under callgrind to split the game's own work from Box2D's. Also: one frame of that level in
// full play (HUD, dogs, hives, bees, the line) drawn offscreen on the software renderer at 540 × 960, and
// the menu's start screen (labels, buttons, the dog rig) the same way. The same two figures for a level with
// every hazard at once, in that level's place.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/bootstrap.h"
#include "level_play.h"
#include "platform/render/render_module.h"

namespace {

constexpr int kLevel = 10;

// One attempt at level 10's place, played with `map` in it ("" for the level itself).
void Attempt(benchmark::State& state, const std::string& map, const nlohmann::json& solution) {
    double steps = 0;
    for (auto _ : state) {
        int fixedSteps = 0;
        pv::test::Outcome o = pv::test::PlayMap(kLevel, map, solution, 1, 0, 30, [&](pv::World& w) {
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

// Six seconds in, the line has fallen and the bees are out.
void Frame(benchmark::State& state, const std::string& map, const nlohmann::json& solution) {
    bool measured = false;
    pv::test::PlayMap(kLevel, map, solution, 1, 0, 30, [&](pv::World& w) {
        if (measured || w.time().time < 6) return;
        measured = true;
        auto* render = w.GetModule<pv::RenderModule>();
        render->RenderOffscreen(540, 960);  // warm the raster caches
        for (auto _ : state)
            benchmark::DoNotOptimize(render->RenderOffscreen(540, 960));
    });
    if (!measured) state.SkipWithError("the attempt ended before six seconds");
}

void BM_LevelAttempt(benchmark::State& state) {
    Attempt(state, "", pv::test::LevelFile(kLevel)["solutions"][0]);
}
BENCHMARK(BM_LevelAttempt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LevelFrame(benchmark::State& state) {
    Frame(state, "", pv::test::LevelFile(kLevel)["solutions"][0]);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every hazard at once (bomb, crocodile, spider, burning wood, water, crumbling stone, push machine,
// teleport, laser) beside the same two hives of bees, in the busiest level's place: its figures sit next to
// the two above.
constexpr const char* kAllHazards = "levels/bench/all_hazards";

void BM_HazardsAttempt(benchmark::State& state) {
    Attempt(state, kAllHazards, pv::test::DataFile("levels/bench/all_hazards.json")["solutions"][0]);
}
BENCHMARK(BM_HazardsAttempt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HazardsFrame(benchmark::State& state) {
    Frame(state, kAllHazards, pv::test::DataFile("levels/bench/all_hazards.json")["solutions"][0]);
}
BENCHMARK(BM_HazardsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MenuFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("pv_bench_menu_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    pv::PlatformConfig config;
    config.headless = true;
    config.dataDir = PV_DATA_DIR;
    config.saveDir = dir;
    std::string error;
    auto world = pv::CreateGameWorld(config, error);
    if (!world || !world->LoadSceneNow("LoadingScene")) {
        state.SkipWithError(error.empty() ? "no menu scene" : error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i)
        world->Step(1.0 / 60);
    auto* render = world->GetModule<pv::RenderModule>();
    render->RenderOffscreen(540, 960);
    for (auto _ : state)
        benchmark::DoNotOptimize(render->RenderOffscreen(540, 960));
    world.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// One attempt at the busiest level of the first map (two dogs, two hives, six bees), played headless with
// its recorded solution from the level scene's load to the result: the time of the attempt and per fixed
// step. Run it under callgrind to split the game's own work from Box2D's. Also: one frame of that level in
// full play (HUD, dogs, hives, bees, the line) drawn offscreen on the software renderer at 540 × 960, and
// the menu's start screen (labels, buttons, the dog rig) the same way.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "app/attempts.h"
#include "app/bootstrap.h"
#include "app/trials.h"
#include "level_play.h"
#include "platform/render/render_module.h"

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

// The solver's rate: attempts per second on one core, each a trial of a stroke played from the level's
// snapshot just before the stroke and stopped at a certain verdict. The strokes are a fixed spread of lids,
// roofs and walls around the dogs, some winning, most losing, as in a search.
void BM_SnapshotAttempts(benchmark::State& state) {
    pv::LevelRunOptions options;
    options.level.level = kLevel;
    options.dataDir = PV_DATA_DIR;
    pv::SnapshotAttempts attempts(options, 0.6);
    std::vector<pv::Script> strokes;
    for (int i = 0; i < 8; ++i) {
        float x = -3.0f + 0.8f * static_cast<float>(i), y = -3.4f - 0.1f * static_cast<float>(i % 3);
        std::vector<pv::Vec2> points = i % 3 == 0   ? std::vector<pv::Vec2>{{x - 1.2f, y}, {x + 1.2f, y}}
                                       : i % 3 == 1 ? std::vector<pv::Vec2>{{x - 1.5f, -5.9f}, {x, y}, {x + 1.5f, -5.9f}}
                                                    : std::vector<pv::Vec2>{{x, -5.9f}, {x, y}};
        double length = pv::PolylineLength(points);
        pv::Script script;
        std::string error;
        pv::ParseScript(pv::StrokeScript(points, 0.6, pv::StrokeDuration(length)), script, error);
        strokes.push_back(script);
    }
    // One seed per batch, as the solver batches them: the snapshot is built once per seed.
    int wins = 0, played = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        for (const pv::Script& s : strokes) {
            pv::AttemptResult r = attempts.Play(seed, s);
            wins += r.won;
            ++played;
        }
        ++seed;
    }
    state.counters["attempts_per_s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
    state.counters["won_share"] = played ? static_cast<double>(wins) / played : 0;
}
BENCHMARK(BM_SnapshotAttempts)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

// Six seconds in, the line has fallen and the bees are out.
void BM_LevelFrame(benchmark::State& state) {
    nlohmann::json solution = pv::test::LevelFile(kLevel)["solutions"][0];
    bool measured = false;
    pv::test::PlayLevel(kLevel, solution, 1, 0, 30, [&](pv::World& w) {
        if (measured || w.time().time < 6) return;
        measured = true;
        auto* render = w.GetModule<pv::RenderModule>();
        render->RenderOffscreen(540, 960);  // warm the raster caches
        for (auto _ : state)
            benchmark::DoNotOptimize(render->RenderOffscreen(540, 960));
    });
    if (!measured) state.SkipWithError("the attempt ended before six seconds");
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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

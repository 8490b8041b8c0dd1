// Every hazard at once (bomb, crocodile, spider, burning wood, water, crumbling stone, push machine,
// teleport, laser) beside two hives of bees, against the busiest normal level (010: two dogs, two hives, six
// bees). Each level is played in level 010's place through the one level entry with its solution; once play
// has run for a while, frames are timed one by one: the world's step and the draw on the software target at
// 540 x 960, and the step alone. After the benchmarks it prints each median and the hazards' ratio to the
// busiest level's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/level_run.h"
#include "app/script.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"

namespace {

constexpr int kLevel = 10;
constexpr int kWidth = 540, kHeight = 960;
constexpr const char* kAllHazards = "levels/bench/all_hazards";
// Play starts a little after a second; by three the line lies, the bees are out and every hazard is busy.
constexpr double kMeasureFrom = 3.0;
constexpr int kFrames = 240;

nlohmann::json SolutionOf(const std::string& file) {
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / file);
    nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    return level.is_object() && level.contains("solutions") ? level["solutions"][0] : nlohmann::json();
}

// Median milliseconds per frame, by benchmark name.
std::map<std::string, double>& medians() {
    static std::map<std::string, double> m;
    return m;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Frames(benchmark::State& state, const std::string& key, const std::string& map,
            const nlohmann::json& solution, bool draw) {
    pv::Script script;
    std::string error;
    if (!pv::ParseScript(solution, script, error, pv::kHeadlessFrame)) {
        state.SkipWithError(error.c_str());
        return;
    }
    pv::LevelRunOptions options;
    options.level.level = kLevel;
    options.level.map = map;
    options.dataDir = PV_DATA_DIR;
    options.until = "";
    options.maxSeconds = 60;
    pv::LevelSession session(options, std::move(script));
    if (!session.Begin()) {
        state.SkipWithError(session.result().error.c_str());
        return;
    }
    while (session.world().sceneName() != "GamePlay" || session.world().time().time < kMeasureFrom)
        session.Frame();
    auto* render = session.world().GetModule<pv::RenderModule>();
    if (draw) render->RenderOffscreen(kWidth, kHeight);  // warm the raster caches
    std::vector<double> ms;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        session.Frame();
        if (draw) benchmark::DoNotOptimize(render->RenderOffscreen(kWidth, kHeight));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    if (session.result().result && !session.result().won)
        state.SkipWithError("the level was lost while it was measured");
    medians()[key] = Median(ms);
}

void BM_BusiestFrame(benchmark::State& state) {
    Frames(state, "busiest frame", "", SolutionOf("levels/normal/010.json"), true);
}
void BM_HazardsFrame(benchmark::State& state) {
    Frames(state, "hazards frame", kAllHazards, SolutionOf(std::string(kAllHazards) + ".json"), true);
}
void BM_BusiestStep(benchmark::State& state) {
    Frames(state, "busiest step", "", SolutionOf("levels/normal/010.json"), false);
}
void BM_HazardsStep(benchmark::State& state) {
    Frames(state, "hazards step", kAllHazards, SolutionOf(std::string(kAllHazards) + ".json"), false);
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_HazardsFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_BusiestStep)->Unit(benchmark::kMillisecond)->Iterations(kFrames);
BENCHMARK(BM_HazardsStep)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void Ratio(const char* what, const std::string& busiest, const std::string& hazards) {
    auto& m = medians();
    if (!m.count(busiest) || !m.count(hazards) || m[busiest] <= 0) return;
    std::printf("%s: busiest level %.3f ms, every hazard %.3f ms, ratio %.2f\n", what, m[busiest], m[hazards],
                m[hazards] / m[busiest]);
}

}  // namespace

int main(int argc, char** argv) {
    // Warnings and errors still show; the game's information lines would bury the table.
    pv::SetLogLevel("warn");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ratio("frame (step and draw), median", "busiest frame", "hazards frame");
    Ratio("step alone, median", "busiest step", "hazards step");
    return 0;
}

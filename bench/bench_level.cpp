// Start-up and play of the busiest normal level (two dogs, two hives, six bees), headless, the way a player
// meets them: the start to the menu scene, in-process and as a whole process; one attempt at the level with
// its recorded solution, timed from the level's request to its result (the start is made before the clock
// runs), in-process through the one level entry and as a whole process; the frames of a scripted run menu -> level -> win drawn on the
// software target at 540 x 960, one by one; and single frames of the level in play and of the menu.
//
// After the benchmarks it prints the figures in plain lines ("start to menu: X ms", ...). Under callgrind,
// BM_LevelFrameInstructions collects only its 60 frames, so the total divided by 60 is the instruction
// count of one level frame: /0 the world's step alone (a headless frame), /1 the step and the draw:
//   valgrind --tool=callgrind --collect-atstart=no ./bench_level --benchmark_filter=Instructions/0
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/attempts.h"
#include "app/bootstrap.h"
#include "app/bridge.h"
#include "app/level_run.h"
#include "app/script.h"
#include "app/trials.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "progress/pref_manager.h"
#include "screens/ui_win.h"

namespace {

constexpr int kLevel = 10;
constexpr double kFrame = 1.0 / 60;
constexpr int kProcessRuns = 10;
constexpr int kWidth = 540, kHeight = 960;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// CPU time of this process (all its threads) in ms: on a shared machine, the figure that does not
// depend on how many other processes want the cores.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

std::filesystem::path TempDir(const std::string& what) {
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("pv_bench_" + what + "_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

nlohmann::json Solution() {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", kLevel);
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / "levels" / "normal" / name);
    nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    return level.is_object() ? level["solutions"][0] : nlohmann::json();
}

// What the benchmarks found, printed at the end.
struct Figures {
    std::vector<double> startMs, startCpuMs, startProcessMs, startProcessCpuMs;
    std::vector<double> attemptX, attemptCpuX, attemptProcessX, attemptProcessCpuX;
    std::vector<double> frames;  // render time of every frame of the scripted run after the first
    double firstFrameMs = -1;
    int frameCount = 0;
    std::vector<std::string> frameScenes;
};

Figures& figures() {
    static Figures f;
    return f;
}

// A game world with a save folder of its own, driven frame by frame like the headless runner.
class Session {
public:
    Session() : dir_(TempDir("save")) {
        pv::PlatformConfig config;
        config.headless = true;
        config.seed = 1;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = dir_;
        std::string error;
        world_ = pv::CreateGameWorld(config, error);
        if (!world_) return;
        world_->events().AddListener([this](const std::string& kind, const pv::EventLog::Fields& line) {
            if (clock_) clock_->OnEvent(kind, line, world_->time().unscaledTime);
            if (kind == "level_result" && resultAt_ < 0) resultAt_ = world_->time().unscaledTime;
        });
    }
    ~Session() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    pv::World* world() { return world_.get(); }

    bool StartScene() { return world_ && world_->LoadSceneNow("Start"); }
    bool InMenu() const { return world_->sceneName() == "LoadingScene"; }

    // The first scene, stepped until the menu scene has loaded.
    bool ReachMenu() {
        if (!StartScene()) return false;
        for (int i = 0; i < 600 && !InMenu(); ++i)
            Step();
        return InMenu();
    }

    // Feeds the script's due steps, then steps one frame.
    void Step() {
        if (clock_) {
            std::string error;
            for (const pv::ScriptStep* s : clock_->Due(world_->time().unscaledTime))
                pv::ApplyScriptStep(*world_, *s, error);
        }
        world_->Step(kFrame);
    }

    void Play(const pv::Script& script) { clock_ = std::make_unique<pv::ScriptClock>(script); }
    bool HasResult() const { return resultAt_ >= 0; }
    // The win popup is showing (it opens once the interstitial after the result has closed).
    bool WinShowing() {
        auto* win = world_->FindObjectOfType<pv::UIWin>();
        return win && win->gameObject()->activeInHierarchy();
    }
    double resultAt() const { return resultAt_; }

    // From the menu: selects the level and loads the level scene, as the map's level tile does.
    void RequestLevel() {
        pv::PrefManager::pref->CurrentMode = pv::ModePlay::Normal;
        pv::PrefManager::pref->SetSelectedLevel(kLevel, pv::ModePlay::Normal);
        world_->LoadScene("GamePlay");
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<pv::World> world_;
    std::unique_ptr<pv::ScriptClock> clock_;
    double resultAt_ = -1;
};

bool ParseSolution(pv::Script& script, std::string& error) {
    return pv::ParseScript(Solution(), script, error, kFrame);
}

// ---- start-up

void BM_StartToMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto t = Clock::now();
        const double cpu = CpuMs();
        auto s = std::make_unique<Session>();
        if (!s->ReachMenu()) {
            state.SkipWithError("the menu scene never loaded");
            return;
        }
        figures().startCpuMs.push_back(CpuMs() - cpu);
        figures().startMs.push_back(MsSince(t));
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}

int RunProcess(const std::string& args, double& wallMs, double& cpuMs) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    auto t = Clock::now();
    std::string command = "'" PV_BINARY "' " + args;
    int rc = std::system(command.c_str());
    wallMs = MsSince(t);
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& v) { return v.tv_sec * 1e3 + v.tv_usec / 1e3; };
    cpuMs = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
    return rc;
}

void BM_StartToMenuProcess(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = TempDir("process");
        state.ResumeTiming();
        double wall = 0, cpu = 0;
        int rc = RunProcess("--headless --log-level off --profile '" + dir.string() +
                                "' --until scene_loaded:LoadingScene > /dev/null",
                            wall, cpu);
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        if (rc != 0) {
            state.SkipWithError("the game exited with an error");
            return;
        }
        figures().startProcessMs.push_back(wall);
        figures().startProcessCpuMs.push_back(cpu);
        state.ResumeTiming();
    }
}

// ---- one attempt

// Through the one in-process level entry: the world and the first scene are made before the clock runs;
// the clock covers the level's request, its scene load and the play to the result.
void BM_LevelAttempt(benchmark::State& state) {
    pv::Script script;
    std::string error;
    if (!ParseSolution(script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    pv::LevelRunOptions options;
    options.level.level = kLevel;
    options.dataDir = PV_DATA_DIR;
    double fixedSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<pv::LevelSession>(options, script);
        if (!session->Begin()) {
            state.SkipWithError(session->result().error.c_str());
            return;
        }
        const double from = session->now();
        const double fixedFrom = session->world().time().fixedTime;
        state.ResumeTiming();
        auto t = Clock::now();
        const double cpu = CpuMs();
        while (!session->Done())
            session->Frame();
        const double wall = MsSince(t) / 1e3;
        const double cpuSeconds = (CpuMs() - cpu) / 1e3;
        state.PauseTiming();
        if (!session->result().result) {
            state.SkipWithError("the attempt gave no result");
            return;
        }
        fixedSteps = (session->world().time().fixedTime - fixedFrom) / session->world().time().fixedDeltaTime;
        figures().attemptX.push_back((session->now() - from) / wall);
        figures().attemptCpuX.push_back((session->now() - from) / cpuSeconds);
        session.reset();
        state.ResumeTiming();
    }
    state.counters["fixed_steps"] = fixedSteps;
    state.counters["per_fixed_step"] = benchmark::Counter(fixedSteps * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate |
                                                              benchmark::Counter::kInvert);
}

void BM_LevelAttemptProcess(benchmark::State& state) {
    auto scriptDir = TempDir("script");
    auto scriptPath = scriptDir / "solution.json";
    std::ofstream(scriptPath) << Solution().dump();
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = TempDir("process");
        auto out = dir / "events.jsonl";
        state.ResumeTiming();
        double wall = 0, cpu = 0;
        char level[32];
        std::snprintf(level, sizeof level, "normal:%d", kLevel);
        int rc = RunProcess("--headless --log-level off --profile '" + dir.string() + "' --start-level " +
                                level + " --script '" + scriptPath.string() + "' --until level_result > '" +
                                out.string() + "'",
                            wall, cpu);
        state.PauseTiming();
        // The run's game time is the frame clock of its result line.
        std::ifstream in(out);
        std::string line;
        double resultAt = -1;
        while (resultAt < 0 && std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("kind", "") == "level_result") resultAt = j.value("t", 0.0);
        }
        std::filesystem::remove_all(dir);
        if (rc != 0 || resultAt < 0) {
            state.SkipWithError("the game run gave no result");
            break;
        }
        figures().attemptProcessX.push_back(resultAt / (wall / 1e3));
        figures().attemptProcessCpuX.push_back(resultAt / (cpu / 1e3));
        state.ResumeTiming();
    }
    std::filesystem::remove_all(scriptDir);
}

// The solver's rate: attempts per second on one core, each a trial of a stroke played from the level's
// snapshot just before the stroke and stopped at a certain verdict. The strokes are a fixed spread of lids,
// roofs and walls around the dogs, which lose as most strokes of a search do, and the level's recorded
// solution, which wins and so plays the whole countdown.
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
    pv::Script solution;
    std::string error;
    if (!pv::ParseScript(Solution(), solution, error)) state.SkipWithError("the level has no solution");
    strokes.push_back(solution);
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

// ---- frames

// Every frame of menu -> level -> win, each stepped and then drawn on the software target; the draw is
// timed. The first frame (the first scene's loading screen, with the first rasters and fonts) is kept apart.
// The run ends three seconds after the win popup opened (after the interstitial that follows the result,
// which a headless run closes by itself), so the popup's animations are in it.
void BM_ScriptedRunFrames(benchmark::State& state) {
    pv::Script script;
    std::string error;
    if (!ParseSolution(script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        Session s;
        if (!s.StartScene()) {
            state.SkipWithError("no first scene");
            return;
        }
        s.Play(script);
        auto* render = s.world()->GetModule<pv::RenderModule>();
        std::vector<double> frames;
        std::vector<std::string> scenes;
        double menuAt = -1, firstMs = -1, winAt = -1;
        bool requested = false;
        for (int i = 0; i < 60 * 40; ++i) {
            double now = s.world()->time().unscaledTime;
            if (menuAt < 0 && s.InMenu()) menuAt = now;
            // A second of the menu, then the level as its tile would start it; three seconds after the
            // win popup opened its stars, pulses and coins have played.
            if (!requested && menuAt >= 0 && now >= menuAt + 1) {
                s.RequestLevel();
                requested = true;
            }
            if (winAt < 0 && s.HasResult() && s.WinShowing()) winAt = now;
            if (winAt >= 0 && now >= winAt + 3) break;
            if (s.HasResult() && now >= s.resultAt() + 15) break;
            s.Step();
            auto t = Clock::now();
            benchmark::DoNotOptimize(render->RenderOffscreen(kWidth, kHeight));
            double ms = MsSince(t);
            if (firstMs < 0) {
                firstMs = ms;
            } else {
                frames.push_back(ms);
                scenes.push_back(s.world()->sceneName());
            }
        }
        if (!s.HasResult() || winAt < 0) {
            state.SkipWithError(s.HasResult() ? "the win popup never opened" : "the level was not won");
            return;
        }
        state.PauseTiming();
        figures().frames = frames;
        figures().firstFrameMs = firstMs;
        figures().frameCount = static_cast<int>(frames.size()) + 1;
        figures().frameScenes = scenes;
        state.counters["worst_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
        state.counters["median_ms"] = Median(frames);
        state.ResumeTiming();
    }
}

// Plays the level until six seconds in (the line has fallen and the bees are out), then calls `measure`.
template <class Fn>
void AtSixSeconds(benchmark::State& state, Fn measure) {
    pv::Script script;
    std::string error;
    if (!ParseSolution(script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Session s;
    if (!s.ReachMenu()) {
        state.SkipWithError("the menu scene never loaded");
        return;
    }
    s.Play(script);
    s.RequestLevel();
    double levelAt = -1;
    for (int i = 0; i < 60 * 30; ++i) {
        s.Step();
        if (levelAt < 0 && s.world()->sceneName() == "GamePlay") levelAt = s.world()->time().unscaledTime;
        if (levelAt >= 0 && s.world()->time().unscaledTime >= levelAt + 6) break;
    }
    if (levelAt < 0 || s.HasResult()) {
        state.SkipWithError("the attempt ended before six seconds");
        return;
    }
    measure(s);
}

void BM_LevelFrame(benchmark::State& state) {
    AtSixSeconds(state, [&](Session& s) {
        auto* render = s.world()->GetModule<pv::RenderModule>();
        render->RenderOffscreen(kWidth, kHeight);
        for (auto _ : state)
            benchmark::DoNotOptimize(render->RenderOffscreen(kWidth, kHeight));
    });
}

// Frames of the level in play: the world's step (input, fixed steps, updates, UI), with the draw for
// argument 1.
void BM_LevelFrameInstructions(benchmark::State& state) {
    constexpr int kFrames = 60;
    const bool draw = state.range(0) != 0;
    AtSixSeconds(state, [&](Session& s) {
        auto* render = s.world()->GetModule<pv::RenderModule>();
        render->RenderOffscreen(kWidth, kHeight);
        for (auto _ : state) {
            CALLGRIND_TOGGLE_COLLECT;
            for (int i = 0; i < kFrames; ++i) {
                s.Step();
                if (draw) benchmark::DoNotOptimize(render->RenderOffscreen(kWidth, kHeight));
            }
            CALLGRIND_TOGGLE_COLLECT;
        }
        state.counters["frames"] = kFrames;
    });
}

void BM_MenuFrame(benchmark::State& state) {
    Session s;
    if (!s.ReachMenu()) {
        state.SkipWithError("the menu scene never loaded");
        return;
    }
    for (int i = 0; i < 120; ++i)
        s.Step();
    auto* render = s.world()->GetModule<pv::RenderModule>();
    render->RenderOffscreen(kWidth, kHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(render->RenderOffscreen(kWidth, kHeight));
}

BENCHMARK(BM_StartToMenu)->Unit(benchmark::kMillisecond)->Iterations(kProcessRuns);
BENCHMARK(BM_StartToMenuProcess)->Unit(benchmark::kMillisecond)->Iterations(kProcessRuns);
BENCHMARK(BM_LevelAttempt)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelAttemptProcess)->Unit(benchmark::kMillisecond)->Iterations(kProcessRuns);
BENCHMARK(BM_ScriptedRunFrames)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameInstructions)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void PrintFigures() {
    const Figures& f = figures();
    if (!f.startProcessMs.empty())
        std::printf("start to menu: %.1f ms of process time (CPU, whole process, median of %zu; wall clock %.1f ms)\n",
                    Median(f.startProcessCpuMs), f.startProcessMs.size(), Median(f.startProcessMs));
    if (!f.startMs.empty())
        std::printf("start to menu in-process: %.1f ms CPU (median of %zu; wall clock %.1f ms)\n", Median(f.startCpuMs),
                    f.startMs.size(), Median(f.startMs));
    if (!f.attemptX.empty())
        std::printf("level %d attempt in-process: %.0fx real time (wall clock; %.0fx by CPU time; median of %zu)\n",
                    kLevel, Median(f.attemptX), Median(f.attemptCpuX), f.attemptX.size());
    if (!f.attemptProcessX.empty())
        std::printf("level %d attempt as a whole process: %.0fx real time (wall clock; %.0fx by CPU time; median "
                    "of %zu)\n",
                    kLevel, Median(f.attemptProcessX), Median(f.attemptProcessCpuX), f.attemptProcessX.size());
    if (!f.frames.empty()) {
        std::printf("worst frame: %.2f ms, median %.2f ms (%d frames menu -> level -> win at %dx%d; first frame "
                    "%.2f ms)\n",
                    *std::max_element(f.frames.begin(), f.frames.end()), Median(f.frames), f.frameCount, kWidth,
                    kHeight, f.firstFrameMs);
        // Frame numbers count from 1, the first frame included.
        std::string slow;
        for (size_t i = 0; i < f.frames.size(); ++i)
            if (f.frames[i] > 8) {
                char item[96];
                std::snprintf(item, sizeof item, " %zu (%s) %.1f ms;", i + 2, f.frameScenes[i].c_str(), f.frames[i]);
                slow += item;
            }
        std::printf("frames over 8 ms:%s\n", slow.empty() ? " none" : slow.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Warnings and errors still show; the game's information lines would bury the table.
    pv::SetLogLevel("warn");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintFigures();
    return 0;
}

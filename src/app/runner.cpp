// The run loop. Headless runs step a fixed 1/60 s frame clock, so a seed and a script replay exactly.
#include "app/runner.h"

#include <chrono>
#include <functional>
#include <memory>
#include <iostream>
#include <thread>

#include "app/bootstrap.h"
#include "app/bridge.h"
#include "app/level_run.h"
#include "app/script.h"
#include "app/start_level.h"
#include "platform/core/log.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/frame_loop.h"
#endif

namespace pv {

namespace {
// Drives a run from start to exit code. RunGame reads the script and the start level, then either
// hands a headless level to a LevelSession or builds a world for the whole game, whose event
// listener feeds the script clock and the stop flag. Either way the per-frame work and the ending
// become two closures for RunFrames. They hold their state through shared pointers, because they
// can outlive the function that made them.
constexpr double kDefaultHeadlessLimit = 600.0;

// Plays a run's frames: `frame` until it returns false, then `finish`, whose result is the exit code. In a
// browser every frame returns to the page, so this returns at once and the page learns the code at the end.
int RunFrames(bool headless, std::function<bool()> frame, std::function<int()> finish) {
#if defined(__EMSCRIPTEN__)
    web::StartFrameLoop(headless, std::move(frame), std::move(finish));
    return 0;
#else
    (void)headless;
    while (frame()) {
    }
    return finish();
#endif
}

// A headless run straight into a level is a level run: the same entry the tests and the solver use.
int RunHeadlessLevel(const PlatformConfig& config, const RunOptions& options, Script script,
                     const StartLevelRequest& request) {
    LevelRunOptions run;
    run.level = request;
    run.seed = config.seed;
    run.dataDir = config.dataDir;
    run.saveDir = config.saveDir;
    run.settings = config.settings;
    run.screenshotPath = config.screenshotPath;
    run.windowWidth = config.windowWidth;
    run.windowHeight = config.windowHeight;
    run.until = options.until;
    run.maxSeconds = options.maxSeconds > 0 ? options.maxSeconds : kDefaultHeadlessLimit;
    run.sink = &std::cout;
    // LevelSession cannot be copied, while std::function needs copyable closures, so both closures
    // share one session.
    auto session = std::make_shared<LevelSession>(run, std::move(script));
    LogInfo(Format("run seed {}", config.seed));
    if (!session->Begin()) {
        std::cerr << "pelvoran: " << session->result().error << "\n";
        return 1;
    }
    auto frame = [session] {
        // Testing before stepping means that a finished session gets no further frame.
        if (session->Done()) return false;
        session->Frame();
        return true;
    };
    auto finish = [session, shot = config.screenshotPath] {
        std::string error;
        if (!shot.empty() && !SaveRunScreenshot(session->world(), shot, error)) {
            LogError("screenshot: " + error);
            return 1;
        }
        return 0;
    };
    return RunFrames(true, frame, finish);
}

// What a run of the whole game keeps between frames.
struct GameRun {
    // The clock keeps a reference to the script member, not to the parameter, so script must stay
    // declared before clock. Copying or moving a GameRun would leave the new clock bound to the
    // old script.
    explicit GameRun(Script s) : script(std::move(s)), clock(script) {}
    Script script;
    ScriptClock clock;
    std::unique_ptr<World> world;
    bool stop = false;
    double limit = 0;
    std::chrono::steady_clock::time_point last;
};
}  // namespace

int RunGame(const PlatformConfig& config, const RunOptions& options) {
    Script script;
    std::string error;
    // Strokes are expanded at the headless frame length, so in a headless run each frame gets one
    // move of a stroke.
    if (!options.scriptPath.empty() && !LoadScriptFile(options.scriptPath, script, error, kHeadlessFrame)) {
        std::cerr << "pelvoran: " << error << "\n";
        return 2;
    }
    StartLevelRequest startLevel;
    if (!options.startLevel.empty() && !ParseStartLevel(options.startLevel, startLevel, error)) {
        std::cerr << "pelvoran: " << error << "\n";
        return 2;
    }

    // Naming a scene keeps even a headless start level on the whole-game path below.
    if (config.headless && !options.startLevel.empty() && options.scene.empty())
        return RunHeadlessLevel(config, options, std::move(script), startLevel);

    auto run = std::make_shared<GameRun>(std::move(script));
    run->world = CreateGameWorld(config, error);
    if (!run->world) {
        std::cerr << "pelvoran: " << error << "\n";
        return 1;
    }
    World* world = run->world.get();
    if (config.headless) world->events().SetSink(&std::cout);
    SetLogEvents(&world->events());
    LogInfo(Format("run seed {}", config.seed));

    GameRun* r = run.get();
    // Added before the first scene loads, so lines from that load can already anchor the script or
    // match `until`. The raw pointer avoids a cycle: the run owns the world, and the world keeps
    // this listener.
    world->events().AddListener([r, until = options.until](const std::string& kind, const EventLog::Fields& line) {
        // This only raises a flag; the current frame still completes and the next call of the
        // frame closure ends the run.
        if (!until.empty() && EventMatches(until, kind, line)) r->stop = true;
        r->clock.OnEvent(kind, line, r->world->time().unscaledTime);
    });
    if (!options.startLevel.empty()) InstallStartLevel(*world, startLevel);

    std::string firstScene = options.scene.empty() ? "Start" : options.scene;
    if (!world->LoadSceneNow(firstScene)) {
        // The world dies with this return, so the log must let go of its events first.
        SetLogEvents(nullptr);
        return 1;
    }

    run->limit =
        options.maxSeconds > 0 ? options.maxSeconds : (config.headless ? kDefaultHeadlessLimit : 0.0);
    // Taken after the scene load, so loading time does not count towards the first frame.
    run->last = std::chrono::steady_clock::now();
    auto frame = [run, headless = config.headless] {
        World& w = *run->world;
        if (run->stop) return false;
        double now = w.time().unscaledTime;
        // The slack absorbs rounding in the summed frame times; a sum just short of the limit
        // would otherwise cost one more frame.
        if (run->limit > 0 && now + 1e-9 >= run->limit) return false;
        std::string error;
        // Input goes in before the world steps, so it acts in the same frame. A step that cannot
        // be applied is logged and the run goes on.
        for (const ScriptStep* step : run->clock.Due(now))
            if (!ApplyScriptStep(w, *step, error)) LogWarn("script: " + error);
        if (headless) {
            w.Step(kHeadlessFrame);
            return true;
        }
        auto t = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(t - run->last).count();
        run->last = t;
        // After a stall, such as a two-second pause, the game advances by a quarter of a second at
        // most.
        w.Step(std::min(dt, 0.25));
        if (WindowQuitRequested(w)) return false;
#if !defined(__EMSCRIPTEN__)
        // In a browser the page paces the frames.
        double target = 1.0 / std::max(1, w.time().targetFrameRate);
        // Only the rest of the frame is slept: at a target of 60 a frame has 16.7 ms, so 5 ms of
        // work leaves 11.7 ms.
        auto spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        if (spent < target) std::this_thread::sleep_for(std::chrono::duration<double>(target - spent));
#endif
        return true;
    };
    auto finish = [run, shot = config.screenshotPath] {
        int exitCode = 0;
        std::string error;
        if (!shot.empty() && !SaveRunScreenshot(*run->world, shot, error)) {
            LogError("screenshot: " + error);
            exitCode = 1;
        }
        SetLogEvents(nullptr);
        return exitCode;
    };
    return RunFrames(config.headless, frame, finish);
}

}  // namespace pv

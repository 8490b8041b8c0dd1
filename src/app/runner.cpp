// The run loop. Headless runs step a fixed 1/60 s frame clock, so a seed and a script replay exactly.
#include "app/runner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/bootstrap.h"
#include "app/bridge.h"
#include "app/level_run.h"
#include "app/script.h"
#include "app/start_level.h"
#include "platform/core/log.h"

namespace pv {

namespace {
constexpr double kDefaultHeadlessLimit = 600.0;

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
    LevelSession session(run, std::move(script));
    LogInfo(Format("run seed {}", config.seed));
    if (!session.Begin()) {
        std::cerr << "pelvoran: " << session.result().error << "\n";
        return 1;
    }
    while (!session.Done())
        session.Frame();
    std::string error;
    if (!config.screenshotPath.empty() && !SaveRunScreenshot(session.world(), config.screenshotPath, error)) {
        LogError("screenshot: " + error);
        return 1;
    }
    return 0;
}
}  // namespace

int RunGame(const PlatformConfig& config, const RunOptions& options) {
    Script script;
    std::string error;
    if (!options.scriptPath.empty() && !LoadScriptFile(options.scriptPath, script, error, kHeadlessFrame)) {
        std::cerr << "pelvoran: " << error << "\n";
        return 2;
    }
    StartLevelRequest startLevel;
    if (!options.startLevel.empty() && !ParseStartLevel(options.startLevel, startLevel, error)) {
        std::cerr << "pelvoran: " << error << "\n";
        return 2;
    }

    if (config.headless && !options.startLevel.empty() && options.scene.empty())
        return RunHeadlessLevel(config, options, std::move(script), startLevel);

    auto world = CreateGameWorld(config, error);
    if (!world) {
        std::cerr << "pelvoran: " << error << "\n";
        return 1;
    }
    if (config.headless) world->events().SetSink(&std::cout);
    SetLogEvents(&world->events());
    LogInfo(Format("run seed {}", config.seed));

    bool stop = false;
    ScriptClock clock(script);
    world->events().AddListener([&](const std::string& kind, const EventLog::Fields& line) {
        if (!options.until.empty() && EventMatches(options.until, kind, line)) stop = true;
        clock.OnEvent(kind, line, world->time().unscaledTime);
    });
    if (!options.startLevel.empty()) InstallStartLevel(*world, startLevel);

    std::string firstScene = options.scene.empty() ? "Start" : options.scene;
    if (!world->LoadSceneNow(firstScene)) {
        SetLogEvents(nullptr);
        return 1;
    }

    double limit =
        options.maxSeconds > 0 ? options.maxSeconds : (config.headless ? kDefaultHeadlessLimit : 0.0);
    int exitCode = 0;
    auto last = std::chrono::steady_clock::now();
    while (!stop) {
        double now = world->time().unscaledTime;
        if (limit > 0 && now + 1e-9 >= limit) break;
        for (const ScriptStep* step : clock.Due(now))
            if (!ApplyScriptStep(*world, *step, error)) LogWarn("script: " + error);
        if (config.headless) {
            world->Step(kHeadlessFrame);
        } else {
            auto t = std::chrono::steady_clock::now();
            double dt = std::chrono::duration<double>(t - last).count();
            last = t;
            world->Step(std::min(dt, 0.25));
            if (WindowQuitRequested(*world)) break;
            double frame = 1.0 / std::max(1, world->time().targetFrameRate);
            auto spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
            if (spent < frame) std::this_thread::sleep_for(std::chrono::duration<double>(frame - spent));
        }
    }
    if (!config.screenshotPath.empty() && !SaveRunScreenshot(*world, config.screenshotPath, error)) {
        LogError("screenshot: " + error);
        exitCode = 1;
    }
    SetLogEvents(nullptr);
    return exitCode;
}

}  // namespace pv

// The one way to play a level in-process: level, script and seed in, event lines and the result out.
// The headless runner's --start-level, the level tests, the benchmarks and the solver all play through it,
// so one script draws one line everywhere.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "app/start_level.h"
#include "platform/core/world.h"

namespace pv {

inline constexpr double kHeadlessFrame = 1.0 / 60.0;

struct LevelRunOptions {
    StartLevelRequest level;
    uint64_t seed = 1;
    std::filesystem::path dataDir;  // empty: the data found next to the program
    std::filesystem::path saveDir;  // empty: a fresh profile kept in memory
    nlohmann::json settings = nlohmann::json::object();
    std::string screenshotPath;  // render offscreen so the last frame can be saved
    int windowWidth = 540;
    int windowHeight = 960;
    std::string until = "level_result";  // stop at the end of the frame with this event; empty: never
    double tail = 0;                     // keep playing this long after `until` matched
    double maxSeconds = 30;              // frame-clock limit of the run
    // Stop as soon as the result can no longer change (a loss whose reload comes before the countdown's
    // end); the lines then stop short of the result line, the result fields are filled all the same.
    bool stopAtVerdict = false;
    bool keepLines = false;        // keep every event line in the result
    std::ostream* sink = nullptr;  // also write every line here as it happens
    std::function<void(World&)> eachFrame;
};

struct LevelRunResult {
    bool result = false;  // the verdict is known (a level_result line, or a certain loss)
    bool won = false;
    bool early = false;  // stopped at a certain loss before the result line
    int stars = 0;
    double length = 0;
    int frames = 0;  // frames stepped
    std::vector<nlohmann::ordered_json> lines;
    std::string error;  // first failure: world, scene or a script step that could not be applied
};

// A level run that can be stepped frame by frame; RunLevel steps it to the end. Stepping it partway and
// then handing it another script (ReplaceScript) is how the solver reuses the level's first frames.
class LevelSession {
public:
    LevelSession(LevelRunOptions options, Script script);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // Builds the world and loads the first scene; false with result().error set when it cannot.
    bool Begin();
    // One frame: the script steps that are due, then the world's step.
    void Frame();
    bool Done() const;
    // Swaps the script; its phases anchor on the lines seen so far. Steps already due play next frame.
    void ReplaceScript(Script script);

    World& world() { return *world_; }
    double now() const;
    // Frame-clock time at which the script's first phase anchored; negative until it has.
    double anchor() const { return anchor_; }
    const LevelRunResult& result() const { return result_; }
    LevelRunResult TakeResult();

private:
    void OnLine(const std::string& kind, const EventLog::Fields& line);
    bool VerdictCertain() const;

    LevelRunOptions options_;
    Script script_;
    std::unique_ptr<ScriptClock> clock_;
    std::unique_ptr<World> world_;
    std::vector<std::pair<EventLog::Fields, double>> seen_;  // every line with its frame-clock time
    LevelRunResult result_;
    double anchor_ = -1;
    double matchedAt_ = -1;
    bool failed_ = false;
};

LevelRunResult RunLevel(const LevelRunOptions& options, const Script& script);
// The same from a script in its JSON form; a malformed script is reported in `error`.
LevelRunResult RunLevel(const LevelRunOptions& options, const nlohmann::json& script);

}  // namespace pv

// Level runs: the first scene, the start-level request through the profile's scene loader, the script,
// frame by frame on the fixed headless clock, exactly as the binary's --start-level does.
#include "app/level_run.h"

#include "app/bootstrap.h"
#include "app/bridge.h"
#include "level/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace pv {

namespace {
// The lose sequence shows its mark for a second before it reports; a countdown that ends inside that
// second still wins, so a loss is only certain with more time than that left.
constexpr float kLoseSequenceMargin = 1.25f;
}  // namespace

// Runs one level in a headless world, from the first scene to a verdict, a matched event or a time
// limit. Begin builds the world and must succeed before Frame is called; Frame then repeats until
// Done, and TakeResult hands over the outcome, which is the sequence RunLevel follows. Each frame
// applies the due script steps and advances the world, whose events come back through OnLine. That
// method sets the script's anchor, feeds the script clock and records the result.
LevelSession::LevelSession(LevelRunOptions options, Script script)
    : options_(std::move(options)), script_(std::move(script)) {
    clock_ = std::make_unique<ScriptClock>(script_);
}

// The log is detached from the world's events first, so it is not left pointing into a destroyed
// world.
LevelSession::~LevelSession() {
    SetLogEvents(nullptr);
    world_.reset();
}

bool LevelSession::Begin() {
    PlatformConfig config;
    config.headless = true;
    config.seed = options_.seed;
    config.dataDir = FindDataDir(options_.dataDir.string());
    config.saveDir = options_.saveDir;
    config.settings = options_.settings;
    config.screenshotPath = options_.screenshotPath;
    config.windowWidth = options_.windowWidth;
    config.windowHeight = options_.windowHeight;
    world_ = CreateGameWorld(config, result_.error);
    if (!world_) {
        failed_ = true;
        return false;
    }
    world_->events().SetSink(options_.sink);
    // Attached before the first scene loads, so that events raised during loading can reach the
    // anchor and the script clock.
    world_->events().AddListener(
        [this](const std::string& kind, const EventLog::Fields& line) { OnLine(kind, line); });
    SetLogEvents(&world_->events());
    InstallStartLevel(*world_, options_.level);
    if (!world_->LoadSceneNow("Start")) {
        result_.error = "cannot load the first scene";
        failed_ = true;
        return false;
    }
    return true;
}

double LevelSession::now() const {
    return world_ ? world_->time().unscaledTime : 0;
}

void LevelSession::OnLine(const std::string& kind, const EventLog::Fields& line) {
    double t = world_->time().unscaledTime;
    // Kept with its time so that ReplaceScript can replay the past to another script.
    seen_.emplace_back(line, t);
    if (options_.keepLines) result_.lines.push_back(line);
    // An empty condition anchors the script at the first event of the run.
    if (anchor_ < 0 && (script_.after.empty() || EventMatches(script_.after, kind, line))) anchor_ = t;
    clock_->OnEvent(kind, line, t);
    // The first verdict stands, including one that Frame has already called early.
    if (kind == "level_result" && !result_.result) {
        result_.result = true;
        result_.won = line.value("won", false);
        result_.stars = line.value("stars", 0);
        result_.length = line.value("length", 0.0);
    }
    if (matchedAt_ < 0 && !options_.until.empty() && EventMatches(options_.until, kind, line)) matchedAt_ = t;
}

// Replays the recorded events at their original times, so the new script is anchored as if it had
// been there from the start. If the scene loaded at 3.0 and the swap comes at 3.5, the anchor is
// 3.0. The result and the matched time are kept.
void LevelSession::ReplaceScript(Script script) {
    script_ = std::move(script);
    clock_ = std::make_unique<ScriptClock>(script_);
    anchor_ = -1;
    for (const auto& [line, t] : seen_) {
        std::string kind = line.value("kind", "");
        if (anchor_ < 0 && (script_.after.empty() || EventMatches(script_.after, kind, line))) anchor_ = t;
        clock_->OnEvent(kind, line, t);
    }
}

void LevelSession::Frame() {
    double t = now();
    // Steps go in before the world advances, so this frame already sees their input.
    for (const ScriptStep* step : clock_->Due(t)) {
        std::string error;
        if (!ApplyScriptStep(*world_, *step, error)) {
            LogWarn("script: " + error);
            // Keeps the first error only; a failed step does not stop the run.
            if (result_.error.empty()) result_.error = error;
        }
    }
    world_->Step(kHeadlessFrame);
    ++result_.frames;
    if (options_.eachFrame) options_.eachFrame(*world_);
    // Checked after the step, so a result reported in this very frame takes precedence over the
    // early one.
    if (!result_.result && options_.stopAtVerdict && VerdictCertain()) {
        result_.result = true;
        result_.early = true;
        result_.won = false;
        result_.stars = 0;
        result_.length = GameController::gcon ? GameController::gcon->lineLength : 0;
    }
}

// While losing, 1.3 seconds on the countdown makes the loss certain, but with 1.2 left the run
// plays on. Without a game controller nothing is certain.
bool LevelSession::VerdictCertain() const {
    const GameController* g = GameController::gcon;
    return g && g->playing && !g->victory && g->losing() && g->timeLeft > kLoseSequenceMargin;
}

bool LevelSession::Done() const {
    if (failed_ || !world_) return true;
    // An early verdict ends the run at once, without the tail.
    if (result_.early) return true;
    double t = now();
    // A limit of zero or less means no limit.
    if (options_.maxSeconds > 0 && t + 1e-9 >= options_.maxSeconds) return true;
    // An event matched at 10 with a tail of 2 ends the run at 12.
    return matchedAt_ >= 0 && t + 1e-9 >= matchedAt_ + options_.tail;
}

// Moves the result out, so call it once, after the last frame.
LevelRunResult LevelSession::TakeResult() {
    return std::move(result_);
}

// When Begin fails no frame is run, and the result carries its error.
LevelRunResult RunLevel(const LevelRunOptions& options, const Script& script) {
    LevelSession session(options, script);
    if (session.Begin())
        while (!session.Done())
            session.Frame();
    return session.TakeResult();
}

LevelRunResult RunLevel(const LevelRunOptions& options, const nlohmann::json& script) {
    Script parsed;
    LevelRunResult out;
    // A script that does not parse returns its error before any world is built.
    if (!ParseScript(script, parsed, out.error, kHeadlessFrame)) return out;
    return RunLevel(options, parsed);
}

}  // namespace pv

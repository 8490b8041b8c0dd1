// Input scripts for headless runs: timed pointer, tap and key steps, read from JSON.
//
// A script is an array of steps, or {"after": "COND", "steps": [...]} where the times count from the
// first event line matching COND (same syntax as --until, e.g. "scene_loaded:GamePlay").
// Any step may carry its own "after": it starts a new phase, and it and the steps after it count their
// times from the next event matching that condition that comes after the previous phase's anchor. So one
// script can go through several scene loads, even of the same scene: phases anchor in file order, one
// event anchors at most one phase, and a phase whose event never comes leaves its steps (and every later
// phase's) unplayed. Steps are ordered by time within their phase; phases may overlap in time.
//   {"at": s, "pointer": "down"|"move"|"up", "world": [x, y]}   or "screen": [x, y] in 1080 × 1920 pixels
//   {"at": s, "stroke": [[x, y], ...], "duration": s}            world points; down, a move a frame, up
//   {"at": s, "tap": "object/path"}                              press and release on that UI control
//   {"at": s, "key": "name", "down": true|false}
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace pv {

struct ScriptStep {
    enum class Kind { PointerDown, PointerMove, PointerUp, Tap, Key };
    double at = 0;  // seconds after the anchor of the step's phase
    Kind kind = Kind::PointerMove;
    bool world = true;  // point in world units, else in reference screen pixels
    Vec2 point;
    std::string target;  // tap path or key name
    bool down = false;   // key state
    size_t phase = 0;    // 0: the script's first phase; n: counts from laterAfter[n - 1]
};

struct Script {
    std::string after;              // anchor of the first phase; empty: times count from the start of the run
    std::vector<ScriptStep> steps;  // sorted by phase, then by time (stable)
    std::vector<std::string> laterAfter;  // anchors of phases 1, 2, ... (steps that carried "after")

    size_t PhaseCount() const { return laterAfter.size() + 1; }
};

// Plays a script against a run: feed it every event line and ask it, each frame, which steps are due.
class ScriptClock {
public:
    explicit ScriptClock(const Script& script);
    // An event line at run time `now`; anchors the next waiting phase if it matches.
    void OnEvent(const std::string& kind, const nlohmann::ordered_json& line, double now);
    // Steps due at `now`, in phase then time order; each step is handed out once.
    std::vector<const ScriptStep*> Due(double now);
    bool Finished() const { return remaining_ == 0; }

private:
    const Script& script_;
    std::vector<double> origin_;  // per phase; negative until anchored
    std::vector<size_t> next_;    // per phase: index into script_.steps of its next step
    std::vector<size_t> end_;     // per phase: one past its last step
    size_t waiting_ = 0;          // first phase not yet anchored
    size_t remaining_ = 0;
};

// Parses a script; false with a message naming the step on any malformed entry.
bool ParseScript(const nlohmann::json& doc, Script& out, std::string& error, double frameSeconds = 1.0 / 60);
bool LoadScriptFile(const std::string& path, Script& out, std::string& error, double frameSeconds = 1.0 / 60);

// "kind" or "kind:name": does an event line match?
bool EventMatches(const std::string& condition, const std::string& kind, const nlohmann::ordered_json& line);

}  // namespace pv

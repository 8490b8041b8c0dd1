// Input scripts for headless runs: timed pointer, tap and key steps, read from JSON.
//
// A script is an array of steps, or {"after": "COND", "steps": [...]} where the times count from the
// first event line matching COND (same syntax as --until, e.g. "scene_loaded:GamePlay").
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
    double at = 0;
    Kind kind = Kind::PointerMove;
    bool world = true;  // point in world units, else in reference screen pixels
    Vec2 point;
    std::string target;  // tap path or key name
    bool down = false;   // key state
};

struct Script {
    std::string after;  // empty: times count from the start of the run
    std::vector<ScriptStep> steps;  // sorted by time, stable
};

// Parses a script; false with a message naming the step on any malformed entry.
bool ParseScript(const nlohmann::json& doc, Script& out, std::string& error, double frameSeconds = 1.0 / 60);
bool LoadScriptFile(const std::string& path, Script& out, std::string& error, double frameSeconds = 1.0 / 60);

// "kind" or "kind:name": does an event line match?
bool EventMatches(const std::string& condition, const std::string& kind, const nlohmann::ordered_json& line);

}  // namespace pv

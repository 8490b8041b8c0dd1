// Plays one normal level in-process through the entry the headless runner's --start-level uses.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/level_run.h"
#include "app/trials.h"
#include "progress/pref_manager.h"

namespace pv::test {

// How many trials a level proof plays: ten, or fewer when PV_PROOF_SEEDS says so. The sanitizer run sets
// it lower: there the point is to drive every level's code paths under the checkers, and the odds are
// proven by the optimised run.
inline int ProofTrials() {
    const char* v = std::getenv("PV_PROOF_SEEDS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? std::min(n, 10) : 10;
}

// Whether the environment variable `env` ("3" or "1,4"), which narrows a run to some levels while tuning
// them, lets level `level` play; unset or empty lets every level play.
inline bool LevelSelected(const char* env, int level) {
    const char* only = std::getenv(env);
    if (!only || !*only) return true;
    std::string list = std::string(",") + only + ",";
    return list.find("," + std::to_string(level) + ",") != std::string::npos;
}

// The proofs play trials from here on: trials 1-10 are the ones the levels were tuned on.
inline constexpr int kProofFirstTrial = 11;

// PV_LEVELS_VERBOSE prints every trial of the proofs.
inline bool ProofVerbose() {
    return std::getenv("PV_LEVELS_VERBOSE") != nullptr;
}

struct Outcome {
    bool result = false;  // a level_result line was seen
    bool won = false;
    int stars = 0;
    double length = 0;
    std::vector<std::string> scenes;   // scene loads after the level scene's first load
    std::vector<std::string> tracked;  // analytics event names
    std::map<std::string, int> kinds;  // how many lines of each kind the run printed
    std::string error;
};

// Plays level `level` of `mode` with `script` (the --script format) under `seed` through the game's one
// level entry; stops `tail` seconds after the result, or at `maxSeconds` of frame clock.
// `map`, when given, is the template played in the level's place ("levels/bench/all_hazards"): it plays
// with the numbers of the place it stands in for.
inline Outcome PlayLevelOf(ModePlay mode, int level, const nlohmann::json& scriptJson, uint64_t seed,
                           double tail = 0, double maxSeconds = 30,
                           const std::function<void(World&)>& eachFrame = {}, const std::string& map = "") {
    LevelRunOptions options;
    options.level.mode = static_cast<int>(mode);
    options.level.level = level;
    options.level.map = map;
    options.seed = seed;
    options.dataDir = PV_DATA_DIR;
    options.tail = tail;
    options.maxSeconds = maxSeconds;
    options.keepLines = true;
    options.eachFrame = eachFrame;
    LevelRunResult run = RunLevel(options, scriptJson);
    Outcome out;
    out.result = run.result;
    out.won = run.won;
    out.stars = run.stars;
    out.length = run.length;
    out.error = run.error;
    bool inLevel = false;
    for (const auto& line : run.lines) {
        std::string kind = line.value("kind", "");
        if (kind == "scene_loaded" && line.value("name", "") == "GamePlay") inLevel = true;
        if (kind == "scene_loaded" && inLevel) out.scenes.push_back(line.value("name", ""));
        if (kind == "analytics") out.tracked.push_back(line.value("name", ""));
        ++out.kinds[kind];
    }
    return out;
}

// Wins and losses of one script over `trials` proof trials of a hard or boss level.
struct ModeTally {
    int won = 0, lost = 0;
    double shortest = 1e9;
};

inline const char* ModeName(ModePlay mode) {
    return mode == ModePlay::Normal ? "normal" : mode == ModePlay::Hard ? "hard" : "boss";
}

// Plays `script` on level `level` of `mode` under the proof trials; a run with no result counts as neither.
inline ModeTally ReplayTrials(ModePlay mode, int level, const nlohmann::json& script, int trials, const char* what) {
    ModeTally t;
    for (int k = kProofFirstTrial; k < kProofFirstTrial + trials; ++k) {
        Trial trial = TrialNumber(k);
        Outcome o = PlayLevelOf(mode, level, ApplyTrial(script, trial), trial.seed);
        EXPECT_TRUE(o.error.empty()) << o.error;
        if (ProofVerbose())
            std::printf("%s %d %s trial %d: result %d won %d length %.2f\n", ModeName(mode), level, what, k,
                        o.result, o.won, o.length);
        if (!o.result) continue;
        if (o.won) {
            ++t.won;
            t.shortest = std::min(t.shortest, o.length);
        } else {
            ++t.lost;
        }
    }
    return t;
}

// Plays normal level `level`.
inline Outcome PlayLevel(int level, const nlohmann::json& scriptJson, uint64_t seed, double tail = 0,
                         double maxSeconds = 30, const std::function<void(World&)>& eachFrame = {}) {
    return PlayLevelOf(ModePlay::Normal, level, scriptJson, seed, tail, maxSeconds, eachFrame);
}

// How many normal level files there are.
inline int NormalLevelCount() {
    int n = 0;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(PV_DATA_DIR) / "levels" / "normal", ec))
        n += e.path().extension() == ".json";
    return n;
}

// The level file's JSON (with its proofs), from the folder of its mode.
inline nlohmann::json LevelFile(int level, const std::string& folder = "normal") {
    char name[32];
    std::snprintf(name, sizeof name, "%03d", level);
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / "levels" / folder / (std::string(name) + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace pv::test

// Plays one normal level in-process the way the headless runner does: the first scene, the level selected,
// the level scene loaded, a script fed through the same input steps, until the level's result.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bootstrap.h"
#include "app/bridge.h"
#include "app/script.h"
#include "level/game_controller.h"
#include "platform/data/data_module.h"
#include "progress/pref_manager.h"

namespace pv::test {

struct Outcome {
    bool result = false;  // a level_result line was seen
    bool won = false;
    int stars = 0;
    double length = 0;
    std::vector<std::string> scenes;   // scene loads after the level scene's first load
    std::vector<std::string> tracked;  // analytics event names
    std::string error;
};

// Plays level `level` with `script` (the --script format) under `seed`; stops `tail` seconds after the
// result, or at `maxSeconds` of frame clock.
// `map`, when given, is the template played in place of the level's own ("levels/pending/011"): a level
// not yet in a map plays with the numbers of the place it stands in for.
inline Outcome PlayMap(int level, const std::string& map, const nlohmann::json& scriptJson, uint64_t seed,
                       double tail = 0, double maxSeconds = 30,
                       const std::function<void(World&)>& eachFrame = {}) {
    Outcome out;
    Script script;
    constexpr double kFrame = 1.0 / 60;
    if (!ParseScript(scriptJson, script, out.error, kFrame)) return out;
    static int serial = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("pv_levels_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlatformConfig config;
    config.headless = true;
    config.seed = seed;
    config.dataDir = PV_DATA_DIR;
    config.saveDir = dir;
    auto world = CreateGameWorld(config, out.error);
    if (!world) return out;

    double origin = -1;
    double resultAt = -1;
    bool inLevel = false;
    world->events().AddListener([&](const std::string& kind, const EventLog::Fields& line) {
        if (origin < 0 && EventMatches(script.after, kind, line)) origin = world->time().unscaledTime;
        if (kind == "scene_loaded" && line.value("name", "") == "GamePlay") inLevel = true;
        if (kind == "scene_loaded" && inLevel) out.scenes.push_back(line.value("name", ""));
        if (kind == "analytics") out.tracked.push_back(line.value("name", ""));
        if (kind == "level_result" && !out.result) {
            out.result = true;
            out.won = line.value("won", false);
            out.stars = line.value("stars", 0);
            out.length = line.value("length", 0.0);
            resultAt = world->time().unscaledTime;
        }
    });
    if (!world->LoadSceneNow("Start")) {
        out.error = "no first scene";
        return out;
    }
    bool requested = false;
    size_t next = 0;
    while (world->time().unscaledTime < maxSeconds) {
        double now = world->time().unscaledTime;
        if (!requested && PrefManager::pref && world->sceneName() == "LoadingScene") {
            PrefManager::pref->CurrentMode = ModePlay::Normal;
            PrefManager::pref->SetSelectedLevel(level, ModePlay::Normal);
            auto& maps = PrefManager::pref->Maps;
            if (!map.empty() && level >= 1 && level <= static_cast<int>(maps.size())) maps[level - 1] = map;
            world->LoadScene("GamePlay");
            requested = true;
        }
        while (origin >= 0 && next < script.steps.size() && script.steps[next].at + origin <= now + 1e-9) {
            std::string e;
            if (!ApplyScriptStep(*world, script.steps[next], e)) out.error = e;
            ++next;
        }
        world->Step(kFrame);
        if (eachFrame) eachFrame(*world);
        if (resultAt >= 0 && world->time().unscaledTime >= resultAt + tail) break;
    }
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return out;
}

inline Outcome PlayLevel(int level, const nlohmann::json& scriptJson, uint64_t seed, double tail = 0,
                         double maxSeconds = 30, const std::function<void(World&)>& eachFrame = {}) {
    return PlayMap(level, "", scriptJson, seed, tail, maxSeconds, eachFrame);
}

// The JSON of a data file below the data folder ("levels/pending/011.json").
inline nlohmann::json DataFile(const std::string& relative) {
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / relative);
    return nlohmann::json::parse(in, nullptr, false);
}

// The level file's JSON (with its proofs).
inline nlohmann::json LevelFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d", level);
    std::ifstream in(std::filesystem::path(PV_DATA_DIR) / "levels" / "normal" /
                     (std::string(name) + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace pv::test

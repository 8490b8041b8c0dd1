// Start-level requests: once the first scene is up, the profile selects the level and loads the level scene
// instead of the menu, through the same scene loader the menu uses.
#include "app/start_level.h"

#include "platform/core/log.h"
#include "progress/pref_manager.h"

namespace pv {
namespace {

// The progress a player has on reaching `level`: every level up to it open, none of them won yet. Only
// grows the lists, so a profile that is further along keeps what it has.
void OpenUpTo(PrefManager& pref, ModePlay mode, int level) {
    if (mode == ModePlay::Normal) {
        int lastMap = (level + 9) / 10;
        for (int map = 1; map <= lastMap; ++map) {
            size_t wanted = map < lastMap ? 10 : static_cast<size_t>((level - 1) % 10 + 1);
            std::vector<int>& list = pref.MapStars[map];
            if (list.size() < wanted) list.resize(wanted, 0);
        }
        pref.SaveMapStar();
        return;
    }
    for (int group = 1; group <= (level + 4) / 5; ++group) {
        if (mode == ModePlay::Hard)
            pref.UnlockNewHardMap(group);
        else
            pref.UnlockNewBossMap(group);
    }
}

}  // namespace

bool ParseStartLevel(const std::string& text, StartLevelRequest& out, std::string& error) {
    size_t colon = text.find(':');
    std::string mode = text.substr(0, colon);
    if (mode == "normal")
        out.mode = 0;
    else if (mode == "hard")
        out.mode = 1;
    else if (mode == "boss")
        out.mode = 2;
    else {
        error = "--start-level: mode must be normal, hard or boss (got '" + mode + "')";
        return false;
    }
    if (colon == std::string::npos) {
        error = "--start-level: expected MODE:N, e.g. normal:3";
        return false;
    }
    try {
        size_t used = 0;
        out.level = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
        error = "--start-level: level must be a whole number";
        return false;
    }
    if (out.level < 1) {
        error = "--start-level: levels count from 1";
        return false;
    }
    return true;
}

void InstallStartLevel(World& world, const StartLevelRequest& request) {
    auto done = std::make_shared<bool>(false);
    world.events().AddListener([request, done](const std::string& kind, const EventLog::Fields&) {
        if (*done || kind != "scene_loaded") return;
        *done = true;
        PrefManager* pref = PrefManager::pref;
        if (!pref || !pref->IsAlive()) {
            LogError("--start-level: the first scene has no profile; staying where it is");
            return;
        }
        int count = static_cast<int>(request.mode == 0   ? pref->Maps.size()
                                     : request.mode == 1 ? pref->HardMaps.size()
                                                         : pref->BossMaps.size());
        if (request.level > count) {
            LogError(Format("--start-level: there are {} levels in that mode", count));
            return;
        }
        auto mode = static_cast<ModePlay>(request.mode);
        if (!request.map.empty()) {
            auto& maps = mode == ModePlay::Normal ? pref->Maps
                         : mode == ModePlay::Hard ? pref->HardMaps
                                                  : pref->BossMaps;
            maps[request.level - 1] = request.map;
        }
        pref->StopAllSequences();
        pref->CurrentMode = mode;
        OpenUpTo(*pref, mode, request.level);
        pref->SetSelectedLevel(request.level, mode);
        pref->StartSequence(pref->LoadSlider(1, false, false, false, false));
    });
}

}  // namespace pv

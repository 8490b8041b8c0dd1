// The landing of the menu scene.
#include "level/level_launcher.h"

#include "level/level_services.h"
#include "platform/core/log.h"
#include "progress/pref_manager.h"

namespace pv {

// Runs the unlock checks before the loading popup closes, then turns a Play message into the
// profile's CurrentMode, which GameController reads to choose the level.
void LevelLauncher::Start() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) {
        LogError("menu scene started without a profile");
        return;
    }
    world().time().targetFrameRate = 60;
    pref->CheckUnlockHardMap();
    pref->CheckUnlockBossMap();
    pref->CloseLoading();
}

bool LevelLauncher::OnUiMessage(std::string_view method, const nlohmann::json& arg) {
    if (method != "Play") return false;
    PrefManager* pref = PrefManager::pref;
    if (!pref) return true;
    int mode = arg.is_number_integer() ? arg.get<int>() : 0;
    // A hard or boss request with an empty star list is taken as handled but does nothing. Any
    // number other than 1 or 2, such as 7, plays normal mode.
    if (mode == 1 && pref->HardMapStars.empty()) return true;
    if (mode == 2 && pref->BossMapStars.empty()) return true;
    svc::PlaySound(world(), "Button_Click_Kimu", 1, 1.0f);
    pref->CurrentMode = mode == 1 ? ModePlay::Hard : mode == 2 ? ModePlay::Boss : ModePlay::Normal;
    StartSequence(pref->LoadSlider(1, false, false, false, false));
    return true;
}

}  // namespace pv

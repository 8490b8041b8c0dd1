// UIBossLevel: the boss grid's tile starts a boss level.
#include "screens/ui_boss_level.h"

#include "platform/ui/button.h"
#include "progress/pref_manager.h"

namespace pv {

void UIBossLevel::OpenBossLevel() {
    Open(ModePlay::Boss);
}

void UIBossLevel::BindTap() {
    if (!btnSelectLevel) return;
    btnSelectLevel->onClick.RemoveAllListeners();
    btnSelectLevel->onClick.AddListener([this] { OpenBossLevel(); });
}

}  // namespace pv

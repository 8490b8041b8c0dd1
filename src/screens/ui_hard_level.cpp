// ModeLevelTile and UIHardLevel: status sprite, tick, number and the tap of a hard or boss level.
#include "screens/ui_hard_level.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/main_menu.h"
#include "screens/screen_util.h"

namespace pv {

// Draws and opens one tile of the hard or boss grid. Initializer stores the state, paints it and
// calls the subclass's BindTap; the bound tap reaches Open with the subclass's mode, which either
// reports the lock through MainMenu or selects levelthis and starts the load sequence.
void ModeLevelTile::Fields(FieldVisitor& f) {
    f("StatusLevel", StatusLevel);
    f("status", status);
    f("passTick", passTick);
    f("btnSelectLevel", btnSelectLevel);
    f("txtLevel", txtLevel);
    f("levelthis", levelthis);
    f("unlocked", unlocked);
}

void ModeLevelTile::Initializer(int level, bool unlock, bool passed) {
    unlocked = unlock;
    SetShown(passTick, false);
    // The lock wins over passed: unlock false gives 0 whatever passed is, unlock true gives 1 when
    // not passed and 2 when passed.
    size_t sprite = !unlock ? 0 : passed ? 2 : 1;
    if (passed) SetShown(passTick, true);
    if (StatusLevel && sprite < status.size()) StatusLevel->SetSprite(status[sprite]);
    if (txtLevel) {
        txtLevel->SetText(std::to_string(level));
        txtLevel->color = unlock ? Color::White() : kLockedGrey;
    }
    levelthis = level;
    BindTap();
}

void ModeLevelTile::Open(ModePlay mode) {
    if (MainMenu::main) MainMenu::main->loadingGame = true;
    PlayClickSound(world());
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // The mode is set before the lock check, since the lock popup takes its title from it.
    pref->CurrentMode = mode;
    if (!unlocked) {
        if (MainMenu::main) MainMenu::main->LockedHardLevel();
        return;
    }
    pref->SetSelectedLevel(levelthis, mode);
    StartSequence(pref->LoadSlider(1, false, false, false, false));
}

void UIHardLevel::OpenHardLevel() {
    Open(ModePlay::Hard);
}

void UIHardLevel::BindTap() {
    if (!btnSelectLevel) return;
    btnSelectLevel->onClick.RemoveAllListeners();
    btnSelectLevel->onClick.AddListener([this] { OpenHardLevel(); });
}

}  // namespace pv

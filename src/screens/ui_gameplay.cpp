// UIGameplay: the home panel's play button starts the current level straight away, without the profile's
// loading sequence, or opens the map list while no map has a star list yet.
#include "screens/ui_gameplay.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "progress/pref_manager.h"
#include "screens/main_menu.h"
#include "screens/screen_util.h"

namespace pv {

// Turns the home panel's four buttons into screen changes. Awake binds each button to its handler;
// map and settings taps hide this panel and show another, the skin tap goes through MainMenu, and
// play writes mode and level to the shared PrefManager before loading the scene.
void UIGameplay::Fields(FieldVisitor& f) {
    f("btnSelectMap", btnSelectMap);
    f("btnSkin", btnSkin);
    f("btnPlay", btnPlay);
    f("btnSettings", btnSettings);
    f("uiSelectMap", uiSelectMap);
    f("uiSettings", uiSettings);
}

void UIGameplay::Awake() {
    if (PrefManager::pref) uiSkin = PrefManager::pref->shopPop;
    auto bind = [this](Ref<Button>& button, void (UIGameplay::*handler)()) {
        if (!button) return;
        // Clearing first keeps a repeated binding from running the handler twice per tap.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(btnSelectMap, &UIGameplay::OnSelectMap);
    bind(btnSkin, &UIGameplay::OnSkin);
    bind(btnSettings, &UIGameplay::OnSettings);
    bind(btnPlay, &UIGameplay::OnPlay);
}

void UIGameplay::OnSelectMap() {
    PlayClickSound(world());
    gameObject()->SetActive(false);
    SetShown(uiSelectMap, true);
}

void UIGameplay::OnSkin() {
    PlayClickSound(world());
    if (MainMenu::main) MainMenu::main->OpenShop();
}

void UIGameplay::OnSettings() {
    PlayClickSound(world());
    gameObject()->SetActive(false);
    SetShown(uiSettings, true);
}

void UIGameplay::OnPlay() {
    PlayClickSound(world());
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    pref->CurrentMode = ModePlay::Normal;
    // With no star lists the player goes to the map list instead, with the mode already set to
    // Normal and the selected level left untouched.
    if (pref->MapStars.empty()) {
        gameObject()->SetActive(false);
        SetShown(uiSelectMap, true);
        return;
    }
    pref->SetSelectedLevel(pref->CurrentLevel(), ModePlay::Normal);
    world().LoadScene("GamePlay");
}

}  // namespace pv

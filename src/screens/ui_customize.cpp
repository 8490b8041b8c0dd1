// UICustomize: the shop's tiles are built once, at the popup's first activation, and live with the
// persistent popup; later opens only refresh the gold.
#include "screens/ui_customize.h"

#include "level/level_services.h"
#include "level/ui_controller.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/main_menu.h"
#include "screens/screen_util.h"
#include "screens/skin_portraits.h"
#include "screens/ui_skin.h"

namespace pv {

UICustomize* UICustomize::Instance = nullptr;

void UICustomize::Fields(FieldVisitor& f) {
    f("skinParent", skinParent);
    f("skinPrefab", skinPrefab);
    f("btnBack", btnBack);
    f("adsGold", adsGold);
    f("txtCoin", txtCoin);
    f("skins", skins);
    f("portraitRig", portraitRig);
    f("adsGoldAmount", adsGoldAmount);
}

void UICustomize::Awake() {
    Instance = this;
}

void UICustomize::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void UICustomize::Start() {
    if (btnBack) {
        btnBack->onClick.RemoveAllListeners();
        btnBack->onClick.AddListener([this] {
            PlayClickSound(world());
            ReloadShop();
            gameObject()->SetActive(false);
        });
    }
    if (adsGold) {
        adsGold->onClick.RemoveAllListeners();
        adsGold->onClick.AddListener([this] {
            PlayClickSound(world());
            svc::ShowRewarded(world(), RewardPurpose::AddCoin, adsGoldAmount);
        });
    }
    BuildTiles();
    ReloadShop();
}

void UICustomize::BuildTiles() {
    PrefManager* pref = PrefManager::pref;
    if (built_ || !pref || !skinPrefab || !skinParent) return;
    built_ = true;
    DrawSkinPortraits(world(), portraitRig, pref->skins);
    const std::string defaultId = std::to_string(pref->skinDefaultData);
    // The worn skin's tile is the one equipping replaces; the default skin's tile stands in only when no
    // record is worn, so a default listed after the worn skin cannot leave two skins marked worn.
    Object* wornTile = nullptr;
    Object* defaultTile = nullptr;
    for (const SkinData& x : pref->skins) {
        Object* o = world().Instantiate(*skinPrefab, skinParent.Get());
        // Named by skin, so scripts and tests can reach one tile by path.
        o->name = "Skin " + x.id;
        o->SetActive(true);
        auto* tile = o->GetComponent<UISkin>();
        if (!tile) continue;
        skins.emplace_back(tile);
        tile->Initializer(x);
        for (const SkinData& r : pref->skinData)
            if (r.id == x.id && r.status == ESkinStatus::Used) wornTile = o;
        if (x.id == defaultId) defaultTile = o;
    }
    if (wornTile || defaultTile) pref->selectedUseSkin = Ref<Object>(wornTile ? wornTile : defaultTile);
}

void UICustomize::ReloadShop() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // The shop button's hint follows the balance the shop leaves behind.
    pref->CheckIfCanBuyAnything();
    if (txtCoin) txtCoin->SetText("x" + std::to_string(pref->CurrentGold()));
    // The tiles live as long as the popup; redrawing them here lets a language chosen since the last open
    // reach their status labels.
    for (auto& tile : skins)
        if (tile) tile->UpdateStatus(*tile);
    if (MainMenu::main)
        MainMenu::main->ChangeGoldValue();
    else if (UIController::uicon)
        UIController::uicon->ChangeGoldValue();
}

void UICustomize::UseSkin(UISkin& skin) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // A purchase shows its new balance at once, here and on the scene under the popup.
    ReloadShop();
    if (pref->selectedUseSkin) {
        if (auto* previous = pref->selectedUseSkin->GetComponent<UISkin>()) {
            if (SkinData* r = previous->skinData()) r->status = ESkinStatus::Unlock;
            previous->UpdateStatus(*previous);
        }
    }
    pref->selectedUseSkin = Ref<Object>(skin.gameObject());
    SkinData* record = skin.skinData();
    if (!record) return;
    record->status = ESkinStatus::Used;
    if (pref->SetUsedSkin(record->id)) skin.UpdateStatus(skin);
}

}  // namespace pv

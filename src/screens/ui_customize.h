// The skin shop popup on the persistent profile object, so the one popup serves the menu and the level:
// a tile per skin, the gold, the rewarded ad for gold and the back button.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Button;
class Label;
class UISkin;

class UICustomize : public Component {
public:
    static UICustomize* Instance;

    Ref<Object> skinParent;
    Ref<Object> skinPrefab;
    Ref<Button> btnBack;
    Ref<Button> adsGold;
    Ref<Label> txtCoin;
    std::vector<Ref<UISkin>> skins;
    // The rig whose portraits stand in for icons that have no art file of their own.
    std::string portraitRig = "dog";
    int adsGoldAmount = 15;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Refreshes every gold display: the shop's and the current scene's.
    void ReloadShop();
    // Equips the tile's skin; the previously worn one becomes unlocked.
    void UseSkin(UISkin& skin);
    bool built() const { return built_; }

private:
    void BuildTiles();
    bool built_ = false;
};

}  // namespace pv

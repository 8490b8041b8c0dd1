// The menu scene's controller: the start of the menu, the routing into the three play modes, the gold
// labels, the language chooser, the mode cards, the hide-UI toggle and the token gesture.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_event.h"

namespace pv {

class Animator;
class Dropdown;
class Image;
class Label;
class LanguageManager;
class ModesScales;
class UISelectHardLevel;
class UISelectMap;

class MainMenu : public Component, public UiMessageReceiver {
public:
    // The live menu (the last one created); empty while the level scene is loaded.
    static inline Ref<MainMenu> main;

    // --- scene-set fields, in the order the scene lists them
    std::vector<Ref<Label>> golds;
    Ref<Object> UIMenu;
    Ref<Object> UIMap;
    Ref<Object> UIHardMap;
    Ref<Object> UIBossMap;
    Ref<Object> hideUI;
    Ref<Object> hintShoping;
    Ref<UISelectHardLevel> hardMap;
    Ref<Object> hardmodeBtn;
    Ref<Object> bossModeBtn;
    Ref<Object> hardLevelReq;
    Ref<Object> bossLevelReq;
    Ref<Object> popHardCheck;
    Ref<Object> popHardLock;
    Ref<Label> buttonTxtHard;
    Ref<Label> levelReqUnlock;
    Ref<Image> buttonHard;
    Ref<Image> buttonBoss;
    bool hardLvl = false;
    bool bossLvl = false;
    std::vector<Ref<Image>> TitlePanelMode;
    std::vector<SpriteRef> modeImages;  // [0] Hard, [1] Boss, [2] the fourth mode
    Ref<Object> txtField;
    Ref<UISelectMap> mapSelect;
    Ref<Animator> animlackStar;
    Ref<Dropdown> langchoice;
    Ref<LanguageManager> mainLang;
    std::vector<Ref<Object>> modesPlay;
    Ref<ModesScales> checkMode;
    int tapToken = 0;
    bool loadingGame = false;
    std::string levelReq = "关卡 ";

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void PlayNormalMode();
    void HolveBtnPlay(bool hoving);
    void OpenHardMap();
    void OpenBossMap();
    void LockedHardLevel();
    void ShowLackOfStar(bool lack);
    void OpenShop();
    void ChangeGoldValue();
    void CheckNewMode();
    void OnChangeLanguage();
    void CheckLanguage();
    void changeLevelLang();
    void CheckHardMap();
    void CheckBossMap();
    void ToggleHideUI();
    void TapGetToken();
    void CheckServiceToken();

    // The handlers bound in the scene data, by method name.
    bool OnUiMessage(std::string_view method, const nlohmann::json& arg) override;

private:
    void SetModeTitles();
    void ShowLockPopup(int sprite, int level, bool titlesFirst);
    void PlayClick();
};

}  // namespace pv

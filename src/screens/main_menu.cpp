// MainMenu: the menu's start, mode routing, gold, language, mode cards and the small gestures.
#include "screens/main_menu.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/services/service_clients.h"
#include "platform/ui/animator.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/language_manager.h"
#include "screens/local_texts.h"
#include "screens/modes_scales.h"
#include "screens/screen_util.h"
#include "screens/ui_select_hard_level.h"
#include "screens/ui_select_map.h"

namespace pv {

namespace {
// Runs the menu scene: Start chooses the opening panel from flags kept in the profile, and button
// presses then arrive in OnUiMessage as method names. PrefManager::pref is the shared state,
// holding the mode, gold, language and star lists, and the methods skip their profile work when it
// is empty. CheckHardMap and CheckBossMap set hardLvl and bossLvl, which OpenHardMap and
// OpenBossMap read to choose between the map and the lock popup, so the checks have to run first.
constexpr int kHardUnlockLevel = 20;
// Both level numbers feed only the shown texts. Whether a mode is open comes from the profile's
// star lists, so a new number here changes the label and not the unlock.
constexpr int kBossUnlockLevel = 28;
}  // namespace

// The strings are the names the scene data uses; a renamed member has to keep its string or the
// data no longer reaches it. levelReq is visited too, so the scene can replace its default word.
void MainMenu::Fields(FieldVisitor& f) {
    f("golds", golds);
    f("UIMenu", UIMenu);
    f("UIMap", UIMap);
    f("UIHardMap", UIHardMap);
    f("UIBossMap", UIBossMap);
    f("hideUI", hideUI);
    f("hintShoping", hintShoping);
    f("hardMap", hardMap);
    f("hardmodeBtn", hardmodeBtn);
    f("bossModeBtn", bossModeBtn);
    f("hardLevelReq", hardLevelReq);
    f("bossLevelReq", bossLevelReq);
    f("popHardCheck", popHardCheck);
    f("popHardLock", popHardLock);
    f("buttonTxtHard", buttonTxtHard);
    f("levelReqUnlock", levelReqUnlock);
    f("buttonHard", buttonHard);
    f("buttonBoss", buttonBoss);
    f("hardLvl", hardLvl);
    f("bossLvl", bossLvl);
    f("TitlePanelMode", TitlePanelMode);
    f("modeImages", modeImages);
    f("txtField", txtField);
    f("mapSelect", mapSelect);
    f("animlackStar", animlackStar);
    f("langchoice", langchoice);
    f("mainLang", mainLang);
    f("modesPlay", modesPlay);
    f("checkMode", checkMode);
    f("tapToken", tapToken);
    f("loadingGame", loadingGame);
    f("levelReq", levelReq);
}

void MainMenu::Awake() {
    // Taken over without a test, so the newest menu wins even if an older one is still alive.
    main.Reset(this);
}

void MainMenu::OnDestroy() {
    // Cleared only by its owner: an old menu destroyed after a new one woke must not empty the new
    // one's reference.
    if (main == this) main.Reset();
}

void MainMenu::Start() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) {
        // The menu opened as the app's first scene: the profile and its popups live in the first scene,
        // whose opening load comes straight back here.
        LogWarn("menu scene started without a profile; loading the first scene");
        world().LoadScene("Start");
        return;
    }
    world().time().targetFrameRate = 60;
    tapToken = 0;
    // These set hardLvl and bossLvl, which the mode buttons depend on.
    CheckHardMap();
    CheckBossMap();
    pref->CloseLoading();
    // A one-time request to open on the map panel. Both flags are cleared as they are read, so the
    // next menu start shows the home panel again; lackStar is copied first because ShowLackOfStar
    // still needs it.
    if (pref->BackToLevel) {
        pref->BackToLevel = false;
        bool lack = pref->lackStar;
        pref->lackStar = false;
        SetShown(UIMenu, false);
        SetShown(UIMap, true);
        ShowLackOfStar(lack);
    }
    if (pref->maxLevelHard) {
        SetShown(popHardCheck, true);
        SetModeTitles();
    }
    SetShown(hintShoping, pref->CanShoping);
    ChangeGoldValue();
    SetShown(hardmodeBtn, true);
    // The hide-UI toggle is a developer's tool (for clean screenshots): players never see it.
    SetShown(hideUI, pref->hackFullMap);
    CheckLanguage();
    CheckNewMode();
}

// PlayNormalMode raises loadingGame; the first fixed step that finds the loading popup showing
// lowers it and closes the popup. Until then each step looks again.
void MainMenu::FixedUpdate() {
    PrefManager* pref = PrefManager::pref;
    if (!loadingGame || !pref || !pref->loadingPop || !pref->loadingPop->activeInHierarchy()) return;
    loadingGame = false;
    pref->CloseLoading();
}

void MainMenu::PlayClick() {
    PlayClickSound(world());
}

void MainMenu::PlayNormalMode() {
    PrefManager* pref = PrefManager::pref;
    loadingGame = true;
    PlayClick();
    if (!pref) return;
    // The mode and the selected level are written before the load sequence starts, so they are in
    // place when the level scene comes up.
    pref->CurrentMode = ModePlay::Normal;
    pref->SetSelectedLevel(pref->CurrentLevel(), ModePlay::Normal);
    StartSequence(pref->LoadSlider(1, false, false, false, false));
}

void MainMenu::HolveBtnPlay(bool hoving) {
    if (!buttonTxtHard) return;
    // Colour channels run from 0 to 1, so 186 of 255 is about 0.73, a light grey while the pointer
    // is over the button.
    buttonTxtHard->color = hoving ? Color{186 / 255.0f, 186 / 255.0f, 186 / 255.0f, 1} : Color::White();
}

void MainMenu::SetModeTitles() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // -1 means the mode has no title picture: the sprites stay as they are, but the images are
    // still resized. Hard, Boss and Crocodice map to 0, 1 and 2 in modeImages.
    int index = -1;
    if (pref->CurrentMode == ModePlay::Hard) index = 0;
    if (pref->CurrentMode == ModePlay::Boss) index = 1;
    if (pref->CurrentMode == ModePlay::Crocodice) index = 2;
    for (auto& image : TitlePanelMode) {
        if (!image) continue;
        if (index >= 0 && index < static_cast<int>(modeImages.size()))
            image->SetSprite(modeImages[static_cast<size_t>(index)]);
        image->SetNativeSize();
    }
}

// `sprite` must be 0 or more; an index past the end of modeImages leaves the titles' sprites
// alone. `titlesFirst` changes only whether the level text is set before or after the titles, not
// the result on either.
void MainMenu::ShowLockPopup(int sprite, int level, bool titlesFirst) {
    SetShown(popHardLock, true);
    auto setLevel = [&] {
        if (levelReqUnlock) levelReqUnlock->SetText(levelReq + std::to_string(level));
    };
    if (!titlesFirst) setLevel();
    for (auto& image : TitlePanelMode) {
        if (!image) continue;
        if (sprite < static_cast<int>(modeImages.size()))
            image->SetSprite(modeImages[static_cast<size_t>(sprite)]);
        image->SetNativeSize();
    }
    if (titlesFirst) setLevel();
}

void MainMenu::OpenHardMap() {
    // Comes before the popup because ShowLockPopup builds its text from levelReq, which this call
    // brings to the current language.
    changeLevelLang();
    PlayClick();
    if (hardLvl) {
        SetShown(UIMenu, false);
        SetShown(UIHardMap, true);
        return;
    }
    ShowLockPopup(0, kHardUnlockLevel, false);
}

void MainMenu::OpenBossMap() {
    PlayClick();
    if (bossLvl) {
        SetShown(UIMenu, false);
        SetShown(UIBossMap, true);
        return;
    }
    ShowLockPopup(1, kBossUnlockLevel, true);
}

void MainMenu::LockedHardLevel() {
    SetShown(popHardCheck, true);
    SetModeTitles();
}

void MainMenu::ShowLackOfStar(bool lack) {
    // A false call matters as well: it puts the animation back to "Normal" after an earlier
    // warning.
    if (animlackStar) animlackStar->Play(lack ? "LackOfStar" : "Normal");
    if (mapSelect) mapSelect->CheckLackStar(lack);
}

void MainMenu::OpenShop() {
    if (PrefManager::pref) PrefManager::pref->OpenShop();
}

void MainMenu::ChangeGoldValue() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    std::string text = "x" + std::to_string(pref->CurrentGold());
    for (auto& label : golds)
        if (label) label->SetText(text);
    SetShown(hintShoping, pref->CanShoping);
}

void MainMenu::CheckNewMode() {
    PrefManager* pref = PrefManager::pref;
    // The cards' visibility is settled before ShowModes, which counts the active cards and places
    // them by that count: two go to x -200 and 200, a single one to the centre.
    if (modesPlay.size() > 1) SetShown(modesPlay[1], pref && pref->BossAvailable);
    if (modesPlay.size() > 2) SetShown(modesPlay[2], false);
    if (checkMode) checkMode->ShowModes();
}

void MainMenu::OnChangeLanguage() {
    PlayClick();
    PrefManager* pref = PrefManager::pref;
    if (!pref || !langchoice) return;
    // The dropdown's index is the language number itself, so it is stored without conversion.
    pref->SetLanguage(langchoice->value());
    if (mainLang) mainLang->ChangeLanguage(1);
}

void MainMenu::CheckLanguage() {
    if (langchoice && PrefManager::pref) langchoice->SetValue(PrefManager::pref->CurrentLanguage());
}

void MainMenu::changeLevelLang() {
    // The old word goes in as the fallback, so a language without an entry, such as 9, leaves
    // levelReq unchanged.
    if (PrefManager::pref) levelReq = LockPopupLevelWord(PrefManager::pref->CurrentLanguage(), levelReq);
}

void MainMenu::CheckHardMap() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // Has to run before HardMapStars is read: a list with entries is what marks the mode as
    // unlocked.
    pref->CheckUnlockHardMap();
    hardLvl = !pref->HardMapStars.empty();
    if (!hardLvl) {
        // The requirement label is only ever shown here, with "Lv.20"; once the mode is open it
        // stays as the scene set it.
        SetShown(hardLevelReq, true);
        SetChildLabelText(hardLevelReq.Get(), "Lv." + std::to_string(kHardUnlockLevel));
    }
    if (buttonHard) buttonHard->color = hardLvl ? Color::White() : kLockedGrey;
}

void MainMenu::CheckBossMap() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    pref->CheckUnlockBossMap();
    // Same rule as for the hard map: an empty list means locked, and the label then reads "Lv.28".
    bossLvl = !pref->BossMapStars.empty();
    if (!bossLvl) {
        SetShown(bossLevelReq, true);
        SetChildLabelText(bossLevelReq.Get(), "Lv." + std::to_string(kBossUnlockLevel));
    }
    if (buttonBoss) buttonBoss->color = bossLvl ? Color::White() : kLockedGrey;
}

void MainMenu::ToggleHideUI() {
    PlayClick();
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // Flipped before the label is written, so the text names the new state: from false it becomes
    // "HideUI:ON".
    pref->hideUI = !pref->hideUI;
    SetChildLabelText(hideUI.Get(), std::string("HideUI:") + (pref->hideUI ? "ON" : "OFF"));
}

void MainMenu::TapGetToken() {
    // Three taps raise the counter to 3; the fourth finds it above 2, resets it and asks for the
    // token. Nothing times the taps, so pauses between them don't matter.
    if (tapToken > 2) {
        tapToken = 0;
        CheckServiceToken();
    } else {
        ++tapToken;
    }
}

void MainMenu::CheckServiceToken() {
    auto* clients = world().GetModule<ServiceClients>();
    if (!clients) return;
    World* w = &world();
    // The answer may come after the menu is gone: it needs only the world's clipboard.
    clients->GetInstallationToken(false, [w](const TokenResult& result) {
        // A cancelled or failed request leaves the clipboard as it was.
        if (result.cancelled || result.faulted) return;
        if (auto* device = w->GetModule<DeviceModule>()) device->SetClipboardText(result.token);
    });
}

// The names are those bound in the scene data, so renaming a method must leave its string alone.
// An unknown name returns false and does nothing. Only the hover message uses `arg`, and its type
// is tested first because get<bool> throws on other JSON types; a non-boolean counts as not
// hovering.
bool MainMenu::OnUiMessage(std::string_view method, const nlohmann::json& arg) {
    if (method == "PlayNormalMode")
        PlayNormalMode();
    else if (method == "HolveBtnPlay")
        HolveBtnPlay(arg.is_boolean() && arg.get<bool>());
    else if (method == "OpenHardMap")
        OpenHardMap();
    else if (method == "OpenBossMap")
        OpenBossMap();
    else if (method == "OpenShop")
        OpenShop();
    else if (method == "OnChangeLanguage")
        OnChangeLanguage();
    else if (method == "ToggleHideUI")
        ToggleHideUI();
    else if (method == "TapGetToken")
        TapGetToken();
    else
        return false;
    return true;
}

}  // namespace pv

// The level scene's screen layer and result flow.
#include "level/ui_controller.h"

#include <algorithm>
#include <cmath>

#include "actors/dog/change_dog_face.h"
#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/level_services.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/ui/ui_module.h"
#include "progress/pref_manager.h"
#include "screens/local_texts.h"

namespace pv {

// Drives the level's on-screen display and what follows a win or a loss. While a line is drawn,
// its length sets the star bars and gcon->starGet, which the win flow later reads. A win runs
// WinLevel, then the win popup, at once or after the star offer, and collecting the gold starts
// nextLevel, which picks the next level and loads it. A loss runs LoseLevel and then ResetGame.
// Scene buttons enter by method name through OnUiMessage. The level controller, level assembly and
// preferences are reached through static pointers, which are checked before use.
UIController* UIController::uicon = nullptr;

namespace {

void ShowAll(const std::vector<Ref<Object>>& objects, bool show) {
    for (auto& o : objects)
        if (o) o->SetActive(show);
}

std::string GoldText(int gold) {
    return Format("x{}", gold);
}

}  // namespace

void UIController::Fields(FieldVisitor& f) {
    f("CheckPauseList", CheckPauseList);
    f("hideUIs", hideUIs);
    f("ousideBox", ousideBox);
    f("hintShoping", hintShoping);
    f("winPanel", winPanel);
    f("_checker", _checker);
    f("RateBox", RateBox);
    f("previewPanel", previewPanel);
    f("uiwin", uiwin);
    f("fillBars", fillBars);
    f("stars", stars);
    f("rateStars", rateStars);
    f("fillTime", fillTime);
    f("timeCD", timeCD);
    f("numberCD", numberCD);
    f("checkMark", checkMark);
    f("starOn", starOn);
    f("starOff", starOff);
    f("starLost2", starLost2);
    f("UICollectStar", UICollectStar);
    f("handRate", handRate);
    f("doubleCollect", doubleCollect);
    f("collect", collect);
    f("rateBtn", rateBtn);
    f("goldEarn", goldEarn);
    f("txtStarCollect", txtStarCollect);
    f("goldHolder", goldHolder);
    f("levelTxt", levelTxt);
    f("starAnim", starAnim);
    f("dogWin", dogWin);
    f("previewDog", previewDog);
    f("checkReplay", checkReplay);
    f("gameLang", gameLang);
    f("engFont", engFont);
    f("otherFont", otherFont);
    f("viFont", viFont);
}

void UIController::Awake() {
    uicon = this;
}

// Clears the pointer only if it still refers to this object, so a newer controller that has
// already registered itself in Awake keeps its place.
void UIController::OnDestroy() {
    if (uicon == this) uicon = nullptr;
}

// Refreshes the gold labels each time the object is enabled; without a PrefManager they keep their
// present text.
void UIController::OnEnable() {
    if (!PrefManager::pref) return;
    int gold = PrefManager::pref->CurrentGold();
    for (auto& l : goldHolder)
        if (l) svc::SetLabelText(l.Get(), GoldText(gold));
}

void UIController::Start() {
    rateStar = 0;
    maxLevel = false;
    // These stay hidden until CanGetCoin shows them for a win that pays gold.
    ShowAll(checkReplay, false);
    // Must run before SetLevelLabels, which uses the words and the font chosen here.
    checkLanguageLevel();
    PrefManager* pref = PrefManager::pref;
    if (pref && pref->CurrentMode == ModePlay::Boss) ShowAll(hideUIs, false);
    if (pref && pref->CurrentMode == ModePlay::Hard) {
        ShowAll(hideUIs, false);
        ShowAll(ousideBox, false);
    }
    SetLevelLabels();
    if (gameLang) svc::ChangeLanguage(gameLang.Get(), 2);
}

// Picks the level words and the font for the current language, falling back to language 0 when
// there is no PrefManager. A font choice other than Vi or Other ends in engFont.
void UIController::checkLanguageLevel() {
    int lang = PrefManager::pref ? PrefManager::pref->CurrentLanguage() : 0;
    HudLevelWords words = HudLevelWordsFor(lang);
    hardLvl = words.hardLvl;
    bossLvl = words.bossLvl;
    lvl = words.lvl;
    curFont = words.font == FontChoice::Vi ? viFont : words.font == FontChoice::Other ? otherFont : engFont;
}

// Joins the mode's word and the level number with nothing between them, so any space has to be
// part of the word itself.
void UIController::SetLevelLabels() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    std::string text;
    switch (pref->CurrentMode) {
        case ModePlay::Boss:
            text = bossLvl + std::to_string(pref->CurrentBossLevel());
            break;
        case ModePlay::Hard:
            text = hardLvl + std::to_string(pref->CurrentHardLevel());
            break;
        default:
            text = lvl + std::to_string(pref->CurrentLevel());
            break;
    }
    for (auto& l : levelTxt) {
        if (!l) continue;
        svc::SetLabelText(l.Get(), text);
        svc::SetLabelFont(l.Get(), curFont);
    }
}

// The fill follows every call, while the digit changes only when the whole second does. With a
// _setTime of 7, 3.5 seconds fills half the dial; 6.9 and 6.1 both truncate to 6 and share one
// digit.
void UIController::ShowTime(float seconds) {
    GameController* gcon = GameController::gcon;
    // The check on _setTime keeps the division away from zero.
    if (fillTime && gcon && gcon->_setTime > 0) svc::SetImageFill(fillTime.Get(), seconds / gcon->_setTime);
    int s = static_cast<int>(std::trunc(seconds));
    if (s == curTime) return;
    curTime = s;
    if (!timeCD || numberCD.empty()) return;
    // A countdown that overshoots zero by more than a second still shows the first digit.
    int index = std::clamp(s, 0, static_cast<int>(numberCD.size()) - 1);
    svc::SetImageSprite(timeCD.Get(), numberCD[index]);
}

// Turns the line's length into three bar segments and a star count, the shorter line scoring
// better. It relies on fill3Star <= fill2Star <= maxLength. With limits 10, 20 and 30, a length of
// 5 gives segments 1, 1, 0.5 and three stars; 15 gives 1, 0.5, 0 and two stars; 25 gives 0.5, 0, 0
// and one star.
void UIController::_CheckLineLength(float length) {
    GameController* gcon = GameController::gcon;
    LevelContainter* lcon = LevelContainter::lcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !lcon || !pref) return;
    // The length is stored in every mode, but stars and bars are worked out for normal levels
    // only.
    gcon->lineLength = length;
    if (pref->CurrentMode != ModePlay::Normal) return;
    float f3 = lcon->fill3Star, f2 = lcon->fill2Star, m = lcon->maxLength;
    // Two equal limits would make the divisor zero, so that case yields an empty segment. The
    // clamp keeps a line longer than maxLength at 0 instead of a negative fill.
    auto part = [](float num, float den) { return den > 0 ? std::clamp(num / den, 0.0f, 1.0f) : 0.0f; };
    float seg[3] = {0, 0, 0};
    bool lost = false;
    if (length <= f3) {
        seg[0] = 1, seg[1] = 1, seg[2] = part(f3 - length, f3);
        gcon->starGet = 3;
    } else if (length <= f2) {
        seg[0] = 1, seg[1] = part(f2 - length, f2 - f3);
        gcon->starGet = 2;
    } else {
        seg[0] = part(m - length, m - f2);
        gcon->starGet = 1;
        lost = true;
    }
    for (size_t i = 0; i < fillBars.size() && i < 3; ++i)
        if (fillBars[i]) svc::SetImageFill(fillBars[i].Get(), seg[i]);
    // Star icons are counted from 1 and segments from 0, so stars[k] goes with seg[k - 1] and
    // stars[0] is not touched.
    for (size_t k = 1; k < stars.size() && k <= 3; ++k) {
        if (!stars[k]) continue;
        // The exact comparison works because the full segments are assigned 1 outright. A segment
        // that has begun to drain turns its star off and stops the animator above it.
        bool full = seg[k - 1] == 1.0f;
        svc::SetImageSprite(stars[k].Get(), full ? starOn : starOff);
        if (Object* anim = svc::AnimatorInParents(stars[k].Get())) svc::SetAnimatorEnabled(anim, full);
    }
    if (starLost2) svc::SetAnimatorEnabled(starLost2.Get(), lost);
}

// Play cannot start before at least one line has been drawn.
void UIController::StartGame() {
    GameController* gcon = GameController::gcon;
    if (!gcon || gcon->DrewLines.empty()) return;
    gcon->StartGame();
    if (winPanel) winPanel->SetActive(false);
}

// Marks the win, saves the stars, waits 1.5 seconds and lets any full-screen ad finish before
// showing the result. It is a coroutine, so the caller carries on at the first wait.
Task UIController::WinLevel() {
    GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !pref) co_return;
    // Both flags are set before the first wait, so code running during the pause already sees the
    // level as won.
    gcon->playing = false;
    gcon->victory = true;
    if (_checker) {
        _checker->SetActive(true);
        // Entry 1 of checkMark is the mark for a win; LoseLevel uses entry 0.
        if (checkMark.size() > 1) svc::SetImageSprite(_checker.Get(), checkMark[1]);
        svc::PlayAnimatorState(_checker.Get(), "Check");
    }
    svc::PlaySound(world(), "Done", 1, 1.0f);
    // Comes before the waits, and before CurrentStar is read for the unlock test and the label
    // below.
    gcon->saveLevelStar();
    // The popup's art is made during the wait (and the ad), so the frame that opens it only draws.
    if (winPanel) PrepareUiToShow(world(), winPanel.Get());
    co_await Wait(1.5);
    // The result waits behind a full-screen ad: its popup and jingle come once the ad is closed.
    auto afterAd = [w = &world()] { return !svc::FullscreenAdShowing(*w); };
    if (pref->CurrentMode != ModePlay::Normal) {
        if (!gcon->Skipped) svc::ShowInterstitial(world());
        // Tested after the ad request, so an ad that has just opened is seen. With none showing,
        // the popup follows without another suspension.
        if (!afterAd()) co_await WaitUntil(afterAd);
        ShowWinPopup(true);
    } else {
        int current = pref->CurrentLevel();
        // Normal levels 1 and 2 bring no interstitial, and neither does a level that was skipped.
        if (current > 2 && !gcon->Skipped) svc::ShowInterstitial(world());
        if (!afterAd()) co_await WaitUntil(afterAd);
        int next = current + 1;
        int k = MapOfLevel(next);
        if (k == 1 || pref->CurrentStar() >= 10 * k) {
            // A failure here is logged and the flow goes on; an exception leaving the coroutine
            // would keep the result from appearing.
            try {
                pref->SetStar(next, 0, true);
            } catch (const std::exception& e) {
                LogError(Format("exception {}", e.what()));
            }
        }
        // With fewer than three stars the star offer comes first, and CloseEarnStar leads on to
        // the win popup. The label shows the total against three stars per entry in Maps, such as
        // 45/90 for 30 entries.
        if (gcon->starGet < 3) {
            if (txtStarCollect)
                svc::SetLabelText(txtStarCollect.Get(), Format("{}/{}", pref->CurrentStar(),
                                                               3 * static_cast<int>(pref->Maps.size())));
            if (UICollectStar) UICollectStar->SetActive(true);
        } else {
            ShowWinPopup(true);
        }
    }
    // The gold itself was credited with the result (GameController::WinGame); only its display is here.
}

// Closing the star offer leads to the same win popup, but without the jingle.
void UIController::CloseEarnStar() {
    if (UICollectStar) UICollectStar->SetActive(false);
    ShowWinPopup(false);
}

// Opens the win popup and fills it from the finished level. It can follow the star offer, so it
// hides that panel itself.
void UIController::ShowWinPopup(bool sound) {
    GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !pref) return;
    if (sound) svc::PlaySound(world(), "well-done_by_", 1, 1.0f);
    if (UICollectStar) UICollectStar->SetActive(false);
    if (winPanel) winPanel->SetActive(true);
    if (gcon->changeFace) gcon->changeFace->ChangeWinSkin(dogWin.Get());
    pref->CheckWinGame();
    // Only a starCurrent of 0 brings gold; otherwise the popup shows x0 and the double button is
    // disabled.
    CanGetCoin(gcon->starCurrent == 0);
    SetLevelLabels();
    // The state name is built from the star count, so two stars play win2Star. Line scoring sets
    // that count only in normal mode, hence the mode check.
    if (pref->CurrentMode == ModePlay::Normal && starAnim)
        svc::PlayAnimatorState(starAnim.Get(), Format("win{}Star", gcon->starGet));
    ShowAll(hintShoping, pref->CanShoping);
}

// Changes the display only and credits nothing. The amounts, 20 for normal levels and 25 for the
// others, must agree with those in EarnDoubleCollect.
void UIController::CanGetCoin(bool able) {
    PrefManager* pref = PrefManager::pref;
    int amount = !able ? 0 : (pref && pref->CurrentMode != ModePlay::Normal) ? 25 : 20;
    if (goldEarn) svc::SetLabelText(goldEarn.Get(), "x" + std::to_string(amount));
    if (doubleCollect) svc::SetButtonInteractable(doubleCollect.Get(), able);
    ShowAll(checkReplay, able);
}

// Both buttons are disabled first, so a second tap cannot start another nextLevel while the first
// is still waiting.
void UIController::CollectGold() {
    if (collect) svc::SetButtonInteractable(collect.Get(), false);
    if (doubleCollect) svc::SetButtonInteractable(doubleCollect.Get(), false);
    ClickSound();
    StartSequence(nextLevel());
}

// Only asks for the ad; the extra gold is added in EarnDoubleCollect.
void UIController::WatchADSToDoubleCollect() {
    ClickSound();
    svc::ShowRewarded(world(), RewardPurpose::DoubleWin, 0);
}

// Adds the second share only, since the first was credited with the result. A normal level
// therefore adds 20 here but shows 40, and the other modes add 25 and show 50.
void UIController::EarnDoubleCollect() {
    GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !pref) return;
    if (collect) svc::SetButtonInteractable(collect.Get(), false);
    if (doubleCollect) svc::SetButtonInteractable(doubleCollect.Get(), false);
    bool normal = pref->CurrentMode == ModePlay::Normal;
    pref->AddGold(normal ? 20 : 25);
    gcon->SetGoldEarn(normal ? 40 : 50);
    if (goldEarn) svc::SetLabelText(goldEarn.Get(), "x" + std::to_string(gcon->goldEarn()));
    StartSequence(nextLevel());
}

void UIController::WatchADSToEarnStar() {
    svc::ShowRewarded(world(), RewardPurpose::StarLost, 0);
}

// Chooses the level after the current one and loads it, or takes the other load path when there is
// none to go to. The mode is read after the gold animation, and each mode finds its end in its own
// way.
Task UIController::nextLevel() {
    GameController* gcon = GameController::gcon;
    PrefManager* pref = PrefManager::pref;
    if (!gcon || !pref) co_return;
    // The gold animation and its two-second wait are left out when the win paid nothing.
    if (gcon->goldEarn() > 0) {
        if (uiwin) svc::UIWinDoAnimation(uiwin.Get());
        co_await Wait(2);
    }
    ModePlay mode = pref->CurrentMode;
    if (mode == ModePlay::Normal) {
        int next = pref->CurrentLevel() + 1;
        int k = MapOfLevel(next);
        // If the next level's map already has an entry in MapStars, the level gets its star
        // record; otherwise the map is unlocked first. UnlockNewMap takes one less than the map
        // number, so map 3 passes 2.
        if (pref->MapStars.count(k)) {
            pref->SetStar(next, 0, true);
        } else {
            pref->UnlockNewMap(k - 1);
        }
        // Past map 1, the next level needs 10 stars for each earlier map, so 20 for map 3, and it
        // must lie within Maps. If either fails, maxLevel selects the other load call below.
        if (k == 1 || (pref->CurrentStar() >= 10 * (k - 1) && next <= static_cast<int>(pref->Maps.size()))) {
            pref->SetSelectedLevel(next, ModePlay::Normal);
        } else {
            maxLevel = true;
        }
        co_await Wait(0.15);
        if (maxLevel) {
            co_await pref->LoadSlider(0, false, true, false, true);
        } else {
            co_await pref->LoadSlider(1, false, false, false, false);
        }
        co_return;
    }
    bool boss = mode == ModePlay::Boss;
    int current = boss ? pref->CurrentBossLevel() : pref->CurrentHardLevel();
    const std::vector<int>& list = boss ? pref->BossMapStars : pref->HardMapStars;
    // The list's size serves as the number of levels in the mode. With 5 entries, finishing level
    // 4 selects level 5, while finishing level 5 falls to the other branch.
    if (static_cast<int>(list.size()) >= current + 1) {
        pref->SetSelectedLevel(current + 1, mode);
        co_await Wait(0.15);
        co_await pref->LoadSlider(1, false, false, false, false);
    } else {
        co_await Wait(0.15);
        co_await pref->LoadSlider(0, false, false, true, false);
    }
}

// Shows the failure mark for a second before the reset, which also plays the losing sound.
Task UIController::LoseLevel() {
    if (_checker) {
        _checker->SetActive(true);
        if (!checkMark.empty()) svc::SetImageSprite(_checker.Get(), checkMark[0]);
        svc::PlayAnimatorState(_checker.Get(), "Check");
    }
    co_await Wait(1);
    ResetGame(true);
}

// Starts the level controller's reset as a sequence and returns without waiting for it to finish.
// The sound plays only for a loss, so a plain restart is silent.
void UIController::ResetGame(bool lose) {
    GameController* gcon = GameController::gcon;
    if (lose) svc::PlaySound(world(), "Lose_1", 1, 1.0f);
    if (gcon) StartSequence(gcon->ResetGame(lose));
}

void UIController::LoadSceneLoading() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    StartSequence(pref->LoadSlider(0, false, pref->CurrentMode == ModePlay::Normal, false, false));
}

void UIController::OpenShop() {
    if (PrefManager::pref) PrefManager::pref->OpenShop();
}

// Works the pause state out afresh from the listed objects: one that is active is enough to pause,
// and the game resumes once none is. The result is both stored in the level controller and
// returned.
bool UIController::_CheckPausing() {
    bool paused = false;
    for (auto& o : CheckPauseList)
        if (o && o->activeInHierarchy()) paused = true;
    if (GameController::gcon) GameController::gcon->pausing = paused;
    return paused;
}

void UIController::ShowPreview(int skin) {
    // Skins 0 and 1 have no preview.
    if (skin <= 1) return;
    if (previewPanel) {
        previewPanel->SetActive(true);
        svc::PlayAnimatorState(previewPanel.Get(), "showPreview");
    }
    GameController* gcon = GameController::gcon;
    if (gcon && gcon->changeFace) gcon->changeFace->ChangePreviewSkin(previewDog.Get(), skin);
}

void UIController::WatchADSToTrySkin() {
    svc::ShowRewarded(world(), RewardPurpose::TrySkin, 0);
}

// The reward side of WatchADSToTrySkin: closes the preview and hands the trial over to the
// preferences.
void UIController::EarnTrySkin() {
    if (previewPanel) previewPanel->SetActive(false);
    if (PrefManager::pref) PrefManager::pref->SetPreview();
}

// Forgets any earlier choice and disables the rate button until ClickRate receives a star.
void UIController::OpenRateUp() {
    rateStar = 0;
    if (RateBox) RateBox->SetActive(true);
    if (rateBtn) svc::SetButtonInteractable(rateBtn.Get(), false);
}

// Lights as many icons as the chosen rating: 3 plays Star0 on icons 0 to 2 and Hide on the rest.
// The rate button is enabled only for a rating above 0.
void UIController::ClickRate(int star) {
    rateStar = star;
    for (size_t i = 0; i < rateStars.size(); ++i) {
        if (!rateStars[i]) continue;
        svc::SetAnimatorEnabled(rateStars[i].Get(), true);
        svc::PlayAnimatorState(rateStars[i].Get(), static_cast<int>(i) < star ? "Star0" : "Hide");
    }
    if (handRate) handRate->SetActive(false);
    if (rateBtn) svc::SetButtonInteractable(rateBtn.Get(), rateStar > 0);
}

void UIController::OnClickRateNow() {
    // Without a chosen star the box stays open and rateApp is not set.
    if (rateStar == 0) return;
    ClickSound();
    if (PrefManager::pref) PrefManager::pref->rateApp = true;
    OpenUrlRate(rateStar);
    if (RateBox) RateBox->SetActive(false);
}

// Ratings 1 to 4 open a feedback mail and 5 opens the store page; other values do nothing.
void UIController::OpenUrlRate(int star) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    if (star >= 1 && star <= 4) {
        svc::SendFeedbackMail(world());
        return;
    }
    if (star != 5) return;
    // Stored before the device lookup, so the mark is kept even when there is no device module to
    // open the page.
    pref->store().SetString("FirstRate", "done");
    auto* device = world().GetModule<DeviceModule>();
    if (!device) return;
    device->OpenURL(device->IsAndroid() ? "market://details?id=" + pref->packagename : pref->linkIOSStore);
}

// Brings the gold labels and the shop hints into line with the current gold; call it after the
// amount changes.
void UIController::ChangeGoldValue() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    int gold = pref->CurrentGold();
    for (auto& l : goldHolder)
        if (l) svc::SetLabelText(l.Get(), GoldText(gold));
    ShowAll(hintShoping, pref->CanShoping);
}

// Maps a method name from scene data to a call and returns false for a name it does not know. A
// ResetGame argument that is not a boolean counts as false, and a ClickRate argument that is not
// an integer as 0. EarnDoubleCollect and EarnTrySkin are not among the names, so through here a
// button can ask for the ad but not for its reward.
bool UIController::OnUiMessage(std::string_view method, const nlohmann::json& arg) {
    auto intArg = [&](int fallback) { return arg.is_number_integer() ? arg.get<int>() : fallback; };
    if (method == "ResetGame")
        ResetGame(arg.is_boolean() && arg.get<bool>());
    else if (method == "LoadSceneLoading")
        LoadSceneLoading();
    else if (method == "OpenShop")
        OpenShop();
    else if (method == "CollectGold")
        CollectGold();
    else if (method == "WatchADSToDoubleCollect")
        WatchADSToDoubleCollect();
    else if (method == "WatchADSToEarnStar")
        WatchADSToEarnStar();
    else if (method == "CloseEarnStar")
        CloseEarnStar();
    else if (method == "WatchADSToTrySkin")
        WatchADSToTrySkin();
    else if (method == "ClickRate")
        ClickRate(intArg(0));
    else if (method == "OnClickRateNow")
        OnClickRateNow();
    else if (method == "_CheckPausing")
        _CheckPausing();
    else if (method == "ClickSound")
        ClickSound();
    else
        return false;
    return true;
}

void UIController::ClickSound() {
    svc::PlaySound(world(), "Button_Click_Kimu", 1, 1.0f);
}

}  // namespace pv

// The level play controller.
#include "level/game_controller.h"

#include "actors/bees/bee_controller.h"
#include "actors/bees/bee_controller2.h"
#include "actors/bees/green_bee.h"
#include "actors/bees/hard_bee_controller.h"
#include "actors/dog/change_dog_face.h"
#include "actors/dog/dog_controller.h"
#include "actors/hazards/hazards.h"
#include "drawing/drawing_manager.h"
#include "level/level_containter.h"
#include "level/level_services.h"
#include "level/ui_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/store.h"
#include "progress/notices.h"
#include "progress/pref_manager.h"

namespace pv {

// Runs one level as a state machine over playing, victory, losing_ and broken_. Start takes the
// mode from the profile, and CreateLevel settles the reward and has the map built; the bees stay
// hidden until StartGame. FixedUpdate then counts timeLeft down and, once it has run out, calls
// CheckWinGame on each step while playing is set. Losing only starts a sequence and leaves playing
// on, so a win can still cancel it through EndGame. The level assembly reaches this object through
// gcon and fills its targets and Enemies lists.
GameController* GameController::gcon = nullptr;

namespace {

// These names go into the level_result and level_error events as well as the log, so a changed
// string changes the reported data.
const char* ModeName(ModePlay m) {
    switch (m) {
        case ModePlay::Normal:
            return "normal";
        case ModePlay::Hard:
            return "hard";
        case ModePlay::Boss:
            return "boss";
        default:
            return "crocodice";
    }
}

// The bee controller that drives this mode's ordinary bees.
BeeBase* ModeBee(Object* bee, ModePlay mode) {
    if (!bee) return nullptr;
    // spawnBee picks the template by the HardBee flag while this lookup goes by mode, so the two
    // must agree. A bee without the expected controller yields null, and callers then show or hide
    // it but start no attack.
    if (mode == ModePlay::Normal) return bee->GetComponent<BeeController>();
    return bee->GetComponent<BeeController2>();
}

// A dog whose death is settled: every death but a sting is final at once; a sting becomes final when the
// dog reports it, so a sting in the last moments before the end is forgiven.
bool DogDead(const DogController& dog) {
    if (dog.alive) return false;
    bool stingPending = dog.behit && !dog.bedie;
    return !stingPending;
}

BeeBase* SpecialController(Object* special) {
    if (!special) return nullptr;
    if (auto* g = special->GetComponent<GreenBee>()) return g;
    return special->GetComponent<HardBeeController>();
}

}  // namespace

void GameController::Fields(FieldVisitor& f) {
    f("drawTool", drawTool);
    f("machines", machines);
    f("_Gravity", _Gravity);
    f("_BeeSpeed", _BeeSpeed);
    f("changeFace", changeFace);
    f("sizeDog", sizeDog);
    f("boucing", boucing);
}

void GameController::Awake() {
    gcon = this;
    playing = false;
    victory = false;
    prepare = true;
    // Replaces the field's default of 0.25. With a physics step of 0.02, for example, the value
    // goes 0.03, 0.01, -0.01, and the fourth step clears prepare and closes the loading popup.
    timeCD = 0.05f;
}

void GameController::OnDestroy() {
    // Clears the pointer only if it is still this object, so a newer controller that has already
    // run Awake keeps its claim.
    if (gcon == this) gcon = nullptr;
}

void GameController::Start() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) {
        LogError("level scene started without a profile; the level is not built");
        return;
    }
    world().time().targetFrameRate = 60;
    switch (pref->CurrentMode) {
        case ModePlay::Hard:
            svc::TrackEvent(world(), Format("PLAY_HARD_LEVEL_{}", pref->CurrentHardLevel()));
            break;
        case ModePlay::Boss:
            svc::TrackEvent(world(), Format("PLAY_BOSS_LEVEL_{}", pref->CurrentBossLevel()));
            break;
        default:
            svc::TrackEvent(world(), Format("PLAY_LEVEL_{}", pref->CurrentLevel()));
            break;
    }
    if (pref->CurrentMode != ModePlay::Normal && drawTool) drawTool->massScale = 0.5f;
    Skipped = false;
    CreateLevel();
}

void GameController::CreateLevel() {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    // 1. Skin.
    if (pref->SkinPreview() < 2 || pref->SkinPreviewTime() < 2) {
        const SkinData* skin = pref->CurrentSkin();
        DogSkin = skin ? skin->Number() : 1;
    } else {
        DogSkin = pref->SkinPreview();
    }
    // 2. Level, gold and stars.
    ModePlay mode = pref->CurrentMode;
    if (mode == ModePlay::Normal) {
        int l = pref->CurrentLevel();
        level = l;
        int n = static_cast<int>(pref->Maps.size());
        // Stars are looked up by map and then by place among ten: level 20 gives index 9 and level
        // 21 gives index 0. The key never exceeds n / 10, so 100 levels stop at key 10.
        int key = std::min(MapOfLevel(l), n / 10);
        int index = (l - 1) % 10;
        auto it = pref->MapStars.find(key);
        if (l > n) {
            // Past the last level the last one is played again, and the index moves to the final
            // star of that map. As for other normal levels, a saved star means no gold and no star
            // means 20.
            level = n;
            if (it != pref->MapStars.end()) index = static_cast<int>(it->second.size()) - 1;
        }
        if (it != pref->MapStars.end() && index >= 0 && index < static_cast<int>(it->second.size()) &&
            it->second[index] >= 1) {
            goldEarn_ = 0;
            starCurrent = it->second[index];
        } else {
            goldEarn_ = 20;
            starCurrent = 0;
        }
    } else {
        bool boss = mode == ModePlay::Boss;
        level = boss ? pref->CurrentBossLevel() : pref->CurrentHardLevel();
        int n = static_cast<int>(boss ? pref->BossMaps.size() : pref->HardMaps.size());
        const std::vector<int>& stars = boss ? pref->BossMapStars : pref->HardMapStars;
        goldEarn_ = 25;
        starCurrent = 0;
        // A number past the list is held at the last map. Entry n exists only when the star list
        // is longer than the map list, hence the size check before the read.
        if (level > n) {
            level = n;
            if (static_cast<int>(stars.size()) > n && stars[n] == 0) {
                starCurrent = 1;
                goldEarn_ = 0;
            }
        }
    }
    // 3.-5. Build.
    playing = false;
    victory = false;
    pausing = false;
    LevelContainter* lcon = LevelContainter::lcon;
    if (lcon && !lcon->CreateMap(mode)) {
        LeaveBrokenLevel(lcon->buildError);
        return;
    }
    timeLeft = _setTime;
    if (UIController::uicon) UIController::uicon->ShowTime(timeLeft);
    // 6. Bees wait hidden until play starts.
    for (auto& b : Enemies) {
        if (!b) continue;
        // ResetPos runs while the bee is still active, before it is switched off; StartGame
        // mirrors this by activating the bee before StartAttack.
        if (BeeBase* c = ModeBee(b.Get(), mode)) c->ResetPos();
        b->SetActive(false);
    }
    // 7. Dogs.
    for (auto& d : targets)
        if (auto* dc = d ? d->GetComponent<DogController>() : nullptr) dc->CheckSkin();
    // 8. Banner.
    svc::ShowBanner(world(), level >= 2 || mode != ModePlay::Normal);
}

void GameController::FixedUpdate() {
    if (prepare) {
        if (timeCD > 0) {
            timeCD -= world().time().deltaTime;
        } else {
            prepare = false;
            if (PrefManager::pref) PrefManager::pref->CloseLoading();
        }
        if (prepare) return;
    }
    if (!playing) return;
    if (timeLeft > 0) {
        // The step that takes timeLeft to zero or below only shows it, so ShowTime can receive a
        // value slightly under zero. The result is checked from the next step on.
        timeLeft -= world().time().deltaTime;
        if (UIController::uicon) UIController::uicon->ShowTime(timeLeft);
    } else {
        CheckWinGame();
    }
}

void GameController::LeaveBrokenLevel(const std::string& why) {
    // A level that could not be built is never played, so it can never be won: nothing is saved for it.
    broken_ = true;
    PrefManager* pref = PrefManager::pref;
    ModePlay mode = pref ? pref->CurrentMode : ModePlay::Normal;
    LogError(Format("level {} ({}) cannot be played: {}", level, ModeName(mode), why));
    world().events().Emit("level_error", {{"mode", ModeName(mode)}, {"level", level}, {"error", why}});
    if (!pref) return;
    pref->ShowToast(std::string(LevelBrokenText(pref->CurrentLanguage())));
    StartSequence(pref->LoadSlider(0, false, true, false, false));
}

void GameController::StartGame() {
    if (broken_) return;
    PrefManager* pref = PrefManager::pref;
    ModePlay mode = pref ? pref->CurrentMode : ModePlay::Normal;
    if (mode == ModePlay::Normal && level == 1)
        if (Object* tutorial = world().Find("LineTutorial")) tutorial->SetActive(false);
    playing = true;
    svc::PlaySound(world(), "Sound_Bee", 1, 1.0f);
    LevelContainter* lcon = LevelContainter::lcon;
    if (lcon) {
        // The blocks get their physics back and the hive polygons are disabled before the bees
        // below are activated.
        lcon->ActiveBlocks();
        for (auto& hive : lcon->_beeBox)
            if (hive) svc::SetPolygonColliderEnabled(hive.Get(), false);
    }
    for (auto& b : Enemies) {
        if (!b) continue;
        b->SetActive(true);
        if (BeeBase* c = ModeBee(b.Get(), mode)) c->StartAttack();
    }
    if (BeeBase* s = SpecialController(SpecialEnemies.Get())) s->StartAttack();
    timeLeft = _setTime;
    for (auto& d : targets)
        if (auto* dc = d ? d->GetComponent<DogController>() : nullptr) dc->SetStates();
    for (auto& m : machines)
        if (m) m->Pushing(true);
}

void GameController::LoseGame() {
    if (!playing) return;
    // Stays set for good, so if no UIController is there to start the lose sequence now,
    // CheckWinGame tries again after the countdown and cannot win. The flag playing remains true,
    // which keeps the countdown running.
    deathReported_ = true;
    for (auto& m : machines)
        if (m) m->Pushing(false);
    StartLoseSequence();
}

void GameController::CheckWinGame() {
    // A swimming dog may still get out and win on a later step; a dead one never comes back.
    if (deathReported_) {
        StartLoseSequence();
        return;
    }
    // One swimming or dead dog is enough to start losing. If the swimmer is out on a later step,
    // the loop passes and WinGame ends the lose sequence under way.
    for (auto& d : targets) {
        auto* dc = d ? d->GetComponent<DogController>() : nullptr;
        if (dc && (dc->swiming || DogDead(*dc))) {
            StartLoseSequence();
            return;
        }
    }
    WinGame(false);
}

void GameController::StartLoseSequence() {
    // A second request while the sequence runs (another dog, the next countdown check) changes nothing.
    if (losing_ || !UIController::uicon) return;
    losing_ = true;
    loseSequence_ = StartSequence(UIController::uicon->LoseLevel());
}

// The order matters: EndGame stops the running sequences, then star and gold are stored, then the
// result is reported, and the win sequence starts last. Started any earlier, it would be stopped
// by EndGame as well.
void GameController::WinGame(bool skip) {
    PrefManager* pref = PrefManager::pref;
    if (!pref || broken_) return;
    Skipped = skip;
    const char* p = skip ? "SKIP" : "WIN";
    switch (pref->CurrentMode) {
        case ModePlay::Hard:
            svc::TrackEvent(world(), Format("{}_HARD_LEVEL_{}", p, pref->CurrentHardLevel()));
            break;
        case ModePlay::Boss:
            svc::TrackEvent(world(), Format("{}_BOSS_LEVEL_{}", p, pref->CurrentBossLevel()));
            break;
        default:
            svc::TrackEvent(world(), Format("{}_LEVEL_{}", p, pref->CurrentLevel()));
            break;
    }
    EndGame();
    {
        // The result and its gold are one write: quitting before the coins fly must not lose the gold,
        // and a replay of a won level pays nothing.
        StoreBatch batch(pref->store());
        saveLevelStar();
        if (pref->CurrentMode == ModePlay::Normal && pref->CurrentLevel() == 1)
            pref->store().SetInt("done_tutorial", 1);
        // The amount was fixed in CreateLevel, before the star above was saved, so a first win of
        // a normal level still pays its 20. goldPaid_ blocks a second payment if WinGame runs
        // again on this controller.
        if (!goldPaid_) pref->AddGold(goldEarn_);
        goldPaid_ = true;
        batch.Commit();
    }
    ReportResult(true);
    if (UIController::uicon) StartSequence(UIController::uicon->WinLevel());
}

void GameController::EndGame() {
    // The dogs' own sequences end before the win face is set below, so none of them runs on past
    // the win.
    for (auto& d : targets)
        if (auto* dc = d ? d->GetComponent<DogController>() : nullptr) dc->StopAllSequences();
    for (auto& m : machines)
        if (m) m->Pushing(false);
    // Ends a lose sequence under way: the level is won after all.
    StopAllSequences();
    losing_ = false;
    playing = false;
    victory = true;
    if (changeFace)
        for (auto& d : targets)
            if (d) changeFace->ChangeDFace(d.Get(), StateDog::Win, false);
    ModePlay mode = PrefManager::pref ? PrefManager::pref->CurrentMode : ModePlay::Normal;
    for (auto& b : Enemies)
        if (BeeBase* c = ModeBee(b.Get(), mode)) c->EndAttack();
    if (BeeBase* s = SpecialController(SpecialEnemies.Get())) s->EndAttack();
}

void GameController::saveLevelStar() {
    PrefManager* pref = PrefManager::pref;
    if (!pref || broken_) return;
    switch (pref->CurrentMode) {
        case ModePlay::Boss:
            pref->SetBossStar(pref->CurrentBossLevel(), 1);
            break;
        case ModePlay::Hard:
            pref->SetHardStar(pref->CurrentHardLevel(), 1);
            break;
        default:
            // A weaker replay is not written: 2 stars against a saved 3 change nothing, while an
            // equal result is stored again. Hard and boss wins are stored as 1 whatever starGet
            // holds.
            if (starGet >= starCurrent) pref->SetStar(pref->CurrentLevel(), starGet, false);
            break;
    }
}

void GameController::OnClickSkipLevel() {
    svc::ShowRewarded(world(), RewardPurpose::SkipLevel, 0);
}

void GameController::EarnSkipLevel() {
    // Must be set before WinGame, which passes it on through saveLevelStar and ReportResult; only
    // normal mode uses the 3.
    starGet = 3;
    WinGame(true);
}

void GameController::EarnStarLost() {
    // Raises the stars without paying gold or reporting a result. They go to whatever level the
    // profile holds as current, so this has to run before that number moves on.
    starGet = 3;
    if (UIController::uicon) UIController::uicon->CloseEarnStar();
    saveLevelStar();
}

Task GameController::ResetGame(bool isLose) {
    PrefManager* pref = PrefManager::pref;
    // With playing cleared, FixedUpdate stops counting, so the timer cannot decide the level
    // during the one-second wait below.
    playing = false;
    victory = false;
    pausing = true;
    if (isLose) {
        co_await Wait(1);
    } else if (pref) {
        switch (pref->CurrentMode) {
            case ModePlay::Hard:
                svc::TrackEvent(world(), Format("REPLAY_HARD_LEVEL_{}", pref->CurrentHardLevel()));
                break;
            case ModePlay::Boss:
                svc::TrackEvent(world(), Format("REPLAY_BOSS_LEVEL_{}", pref->CurrentBossLevel()));
                break;
            default:
                svc::TrackEvent(world(), Format("REPLAY_LEVEL_{}", pref->CurrentLevel()));
                break;
        }
    }
    if (drawTool) world().DestroyImmediate(drawTool->gameObject());
    for (auto& line : DrewLines)
        if (line && line->name.find("Drawing") == std::string::npos) world().DestroyImmediate(line.Get());
    DrewLines.clear();
    if (LevelContainter::lcon) LevelContainter::lcon->ResetAll();
    Enemies.clear();
    targets.clear();
    // A loss is reported only while a lose sequence is in force; a win clears losing_ in EndGame.
    if (isLose && losing_) ReportResult(false);
    if (!pref) co_return;
    if (!isLose && pref->CurrentLevel() >= 2) svc::ShowInterstitial(world());
    co_await pref->LoadSlider(1, false, false, false, false);
}

void GameController::SetHardLine(Object* line) {
    PrefManager* pref = PrefManager::pref;
    if (!line || !pref || pref->CurrentMode == ModePlay::Normal) return;
    svc::SetBodyMaterial(line, boucing);
}

bool GameController::OnUiMessage(std::string_view method, const nlohmann::json&) {
    if (method != "OnClickSkipLevel") return false;
    OnClickSkipLevel();
    return true;
}

void GameController::ReportResult(bool won) {
    PrefManager* pref = PrefManager::pref;
    if (!pref) return;
    ModePlay mode = pref->CurrentMode;
    // This is the profile's own number and not the clamped field: at 101 with 100 maps the event
    // says 101 while level holds 100.
    int number = mode == ModePlay::Hard   ? pref->CurrentHardLevel()
                 : mode == ModePlay::Boss ? pref->CurrentBossLevel()
                                          : pref->CurrentLevel();
    int stars = !won ? 0 : mode == ModePlay::Normal ? starGet : 1;
    world().events().Emit("level_result", {{"mode", ModeName(mode)},
                                           {"level", number},
                                           {"won", won},
                                           {"stars", stars},
                                           {"length", lineLength}});
}

}  // namespace pv

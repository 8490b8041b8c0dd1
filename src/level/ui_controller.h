// The level scene's screen layer: level label, countdown, star bar, the win and lose sequences, the offers
// that lead to rewarded ads, the rate prompt and the pause check.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/ui/ui_event.h"

namespace pv {

// Declares one component that keeps references to the scene's panels, labels and star objects next
// to a small run-time state. Work reaches it in two ways: direct calls such as ShowTime or
// ShowWinPopup, and OnUiMessage, which takes a handler's name with a JSON argument. The win, lose
// and next-level sequences return a Task, unlike the plain void steps around them.
class Object;

class UIController : public Component, public UiMessageReceiver {
public:
    // One pointer for the whole process, shared by all instances. Being a raw pointer, it neither
    // keeps the controller alive nor turns null by itself when the controller is destroyed.
    static UIController* uicon;

    // --- scene-set fields
    std::vector<Ref<Object>> CheckPauseList;
    std::vector<Ref<Object>> hideUIs;
    std::vector<Ref<Object>> ousideBox;
    std::vector<Ref<Object>> hintShoping;
    Ref<Object> winPanel;
    Ref<Object> _checker;
    Ref<Object> RateBox;
    Ref<Object> previewPanel;
    Ref<Object> uiwin;
    std::vector<Ref<Object>> fillBars;
    std::vector<Ref<Object>> stars;
    std::vector<Ref<Object>> rateStars;
    Ref<Object> fillTime;
    Ref<Object> timeCD;
    // Because the index is the second itself, zero included, a countdown shown from 5 needs six
    // names, 0 to 5.
    std::vector<std::string> numberCD;   // digit picture names, index = whole seconds
    std::vector<std::string> checkMark;  // [0] loss mark, [1] win mark
    std::string starOn;
    std::string starOff;
    Ref<Object> starLost2;
    Ref<Object> UICollectStar;
    Ref<Object> handRate;
    Ref<Object> doubleCollect;
    Ref<Object> collect;
    Ref<Object> rateBtn;
    Ref<Object> goldEarn;
    Ref<Object> txtStarCollect;
    std::vector<Ref<Object>> goldHolder;
    std::vector<Ref<Object>> levelTxt;
    Ref<Object> starAnim;
    Ref<Object> dogWin;
    Ref<Object> previewDog;
    std::vector<Ref<Object>> checkReplay;
    Ref<Object> gameLang;
    std::string engFont;
    std::string otherFont;
    std::string viFont;

    // --- run-time state
    int rateStar = 0;
    // -1 is no whole second of a countdown and no index into numberCD, so the starting value
    // cannot be mistaken for a time already on screen.
    int curTime = -1;
    bool maxLevel = false;
    // The trailing space belongs to each of these three prefixes.
    std::string hardLvl = "困难模式 ";
    std::string bossLvl = "Boss Level ";
    std::string lvl = "关卡 ";
    std::string curFont;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    void ShowTime(float seconds);
    void _CheckLineLength(float length);
    void StartGame();
    Task WinLevel();
    Task LoseLevel();
    void CloseEarnStar();
    void ShowWinPopup(bool sound);
    void CanGetCoin(bool able);
    void EarnDoubleCollect();
    void EarnTrySkin();
    void ShowPreview(int skin);
    void OpenRateUp();
    void ChangeGoldValue();

    // Button handlers.
    void ResetGame(bool lose);
    void LoadSceneLoading();
    void OpenShop();
    void CollectGold();
    void WatchADSToDoubleCollect();
    void WatchADSToEarnStar();
    void WatchADSToTrySkin();
    void ClickRate(int star);
    void OnClickRateNow();
    void OpenUrlRate(int star);
    bool _CheckPausing();
    void ClickSound();
    void checkLanguageLevel();

    Task nextLevel();

    // The HUD buttons bound in the scene.
    bool OnUiMessage(std::string_view method, const nlohmann::json& arg) override;

private:
    void SetLevelLabels();
};

}  // namespace pv

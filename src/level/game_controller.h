// The level play controller: runs one level of the level scene from its load to its result.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/physics/physics_material2d.h"
#include "platform/ui/ui_event.h"

namespace pv {

class Object;
class DrawingManager;
class ChangeDogFace;
class PushMachine;

class GameController : public Component, public UiMessageReceiver {
public:
    static GameController* gcon;

    // --- scene-set and assembly-filled fields, in declaration order
    Ref<DrawingManager> drawTool;
    std::vector<Ref<Object>> targets;
    std::vector<Ref<Object>> Enemies;
    Ref<Object> SpecialEnemies;
    std::vector<Ref<PushMachine>> machines;
    float _Gravity = 0;
    float _BeeSpeed = 0;
    std::vector<Ref<Object>> DrewLines;
    bool playing = false;
    bool victory = false;
    bool pausing = false;
    bool prepare = true;
    bool Skipped = false;
    float _setTime = 10;
    Ref<ChangeDogFace> changeFace;
    float timeLeft = 0;
    float timeCD = 0.25f;
    int level = 0;
    float sizeDog = 0;
    int DogSkin = 0;
    // The bouncy material for hard and boss lines.
    std::optional<PhysicsMaterial2D> boucing;

    int starGet = 0;
    int starCurrent = 0;
    // Length of the line drawn so far (the star bar keeps it current); reported with the result.
    float lineLength = 0;

    int goldEarn() const { return goldEarn_; }
    void SetGoldEarn(int gold) { goldEarn_ = gold; }

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void CreateLevel();
    void StartGame();
    void LoseGame();
    void CheckWinGame();
    void WinGame(bool skip);
    void EndGame();
    void saveLevelStar();
    void OnClickSkipLevel();
    void EarnSkipLevel();
    void EarnStarLost();
    Task ResetGame(bool isLose);
    void SetHardLine(Object* line);

    // The skip button bound in the scene.
    bool OnUiMessage(std::string_view method, const nlohmann::json& arg) override;

    // True from the start of a lose sequence until the level is reset or a win cancels it.
    bool losing() const { return losing_; }
    // True when the level could not be built; such a level is never played.
    bool broken() const { return broken_; }

private:
    void StartLoseSequence();
    Task LoseSequence();
    void ReportResult(bool won);
    // The level could not be built: say so, save nothing, and go back to the map.
    void LeaveBrokenLevel(const std::string& why);

    int goldEarn_ = 0;
    bool losing_ = false;
    bool broken_ = false;
    bool goldPaid_ = false;
    // A dog's death was reported during play: no later countdown check turns the level into a win.
    bool deathReported_ = false;
    SequenceId loseSequence_ = 0;
};

}  // namespace pv

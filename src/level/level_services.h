// The calls the level play and the profile make into audio, ads, analytics, UI controls and the menu
// screens, gathered in one place. Each forwards to the component that serves it; a `ServiceProbe`
// module added to the world records every call (tests and headless checks read it).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/world.h"
#include "platform/physics/physics_material2d.h"

namespace pv {

// Purposes of a rewarded ad, numbered as the ad gateway numbers them.
enum class RewardPurpose { StarLost = 0, DoubleWin = 1, AddCoin = 2, TrySkin = 3, SkipLevel = 4 };

class ServiceProbe : public WorldModule {
public:
    struct Call {
        std::string op;
        std::string target;  // object name for UI calls, else empty
        nlohmann::json value;
    };
    std::vector<Call> calls;

    void Record(std::string op, std::string target, nlohmann::json value) {
        calls.push_back({std::move(op), std::move(target), std::move(value)});
    }
    int Count(const std::string& op) const;
    // The value of the last call `op` on `target`; null when there was none.
    nlohmann::json Last(const std::string& op, const std::string& target = "") const;
    void Clear() { calls.clear(); }
};

namespace svc {

// Audio.
void PlaySound(World& w, const std::string& clip, int loopTimes, float volume);
void StopSoundEffects(World& w);
void PauseAudio(World& w, bool paused);

// Ads.
void ShowBanner(World& w, bool show);
void ShowInterstitial(World& w);
void ShowRewarded(World& w, RewardPurpose purpose, int quantity);
// A full-screen ad (interstitial or rewarded) covers the game.
bool FullscreenAdShowing(World& w);

// Analytics.
void TrackEvent(World& w, const std::string& name);

// UI controls, addressed by the object that carries them; missing objects are skipped.
void SetImageFill(Object* image, float fill);
void SetImageSprite(Object* image, const std::string& sprite);
void SetLabelText(Object* label, const std::string& text);
void SetLabelFont(Object* label, const std::string& font);
void SetButtonInteractable(Object* button, bool interactable);
void PlayAnimatorState(Object* animator, const std::string& state);
void SetAnimatorEnabled(Object* animator, bool enabled);
// The animator on `o` or its parents, for the star icons whose animator sits above them.
Object* AnimatorInParents(Object* o);

// Physics of the level's moving parts (bodies sit on the given objects).
// The mass and gravity scale of the rigid body on `o`; false when it has none.
bool BodyStats(Object* o, float& mass, float& gravityScale);
void RemoveBody(Object* o);
// A new rigid body; mass and gravity scale are left at a new body's defaults when negative.
void AddBody(Object* o, float mass, float gravityScale, bool continuous);
void SetBodySimulated(Object* o, bool simulated);
void SetCapsuleTrigger(Object* o, bool trigger);
void SetPolygonColliderEnabled(Object* o, bool enabled);
// Gives the first rigid body on `o` or its children the shared material.
void SetBodyMaterial(Object* o, const std::optional<PhysicsMaterial2D>& material);
// A water area (an object tagged "Water") on `o` or below it.
bool HasBuoyancyArea(Object* o);

// Rigs: plays `animation` on `track` of the skeletal animation on `o`.
void PlayRigAnimation(Object* o, int track, const std::string& animation, bool loop);

// Menu screens and the shared text switcher.
void MenuChangeGoldValue(World& w);
void ReloadShop(Object* shopPop);
void ChangeLanguage(Object* languageManager, int scope);
void SendFeedbackMail(World& w);
void UIWinDoAnimation(Object* uiwin);

}  // namespace svc
}  // namespace pv

// Forwarding of the level's and the profile's service calls; see level_services.h.
#include "level/level_services.h"

#include "platform/audio/audio_module.h"
#include "platform/services/ad_mediation.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/capsule_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/rig/skeleton_animation.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "screens/language_manager.h"
#include "screens/main_menu.h"
#include "screens/ui_customize.h"
#include "screens/ui_win.h"
#include "services/ad_broker.h"
#include "services/audio_manager.h"
#include "services/log_event_manager.h"
#include "services/send_mail_class.h"

namespace pv {

// Lets game code ask for sounds, ads, UI changes and physics changes by plain function calls.
// Functions that change something first record the operation, its target and its value in the
// world's ServiceProbe, if there is one, and then forward the request to a singleton, module or
// component; those that only answer a question record nothing. Because recording comes before the
// lookup of the receiver, the probe shows a request even when nothing was there to carry it out.
// Calls on an object are recorded under its name, the others under an empty target.
int ServiceProbe::Count(const std::string& op) const {
    int n = 0;
    for (auto& c : calls)
        if (c.op == op) ++n;
    return n;
}

nlohmann::json ServiceProbe::Last(const std::string& op, const std::string& target) const {
    // Searches from the newest call back, so repeated calls give the latest value. A null result
    // does not prove that no call was made, since StopSoundEffects, for one, records null; Count
    // tells the two apart.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->op == op && it->target == target) return it->value;
    return nullptr;
}

namespace svc {
namespace {

void Record(World& w, const char* op, const std::string& target, nlohmann::json value) {
    if (auto* probe = w.GetModule<ServiceProbe>()) probe->Record(op, target, std::move(value));
}

void RecordUI(Object* o, const char* op, nlohmann::json value) {
    // A null object, or one outside a world, leaves no record. Objects that share a name also
    // share a target, so Last cannot tell them apart.
    if (!o || !o->world()) return;
    Record(*o->world(), op, o->name, std::move(value));
}

}  // namespace

void PlaySound(World& w, const std::string& clip, int loopTimes, float volume) {
    Record(w, "PlaySound", "", {{"clip", clip}, {"loop", loopTimes}, {"volume", volume}});
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip, loopTimes, volume);
}

void StopSoundEffects(World& w) {
    Record(w, "StopSoundEffects", "", nullptr);
    if (AudioManager::Instance) AudioManager::Instance->StopSound();
}

void PauseAudio(World& w, bool paused) {
    Record(w, "PauseAudio", "", paused);
    // Pausing goes to the audio module itself, while single sounds go through AudioManager.
    if (auto* audio = w.GetModule<AudioModule>()) audio->SetPaused(paused);
}

bool FullscreenAdShowing(World& w) {
    auto* ads = w.GetModule<AdMediation>();
    return ads && ads->showing();
}

void ShowBanner(World& w, bool show) {
    Record(w, "ShowBanner", "", show);
    if (AdBroker::instance) AdBroker::instance->ShowBanner(show);
}

void ShowInterstitial(World& w) {
    Record(w, "ShowInterstitial", "", nullptr);
    if (AdBroker::instance) AdBroker::instance->ShowInterstitial();
}

void ShowRewarded(World& w, RewardPurpose purpose, int quantity) {
    Record(w, "ShowRewarded", "", {{"purpose", static_cast<int>(purpose)}, {"quantity", quantity}});
    // The purpose is converted by its number, so RewardPurpose and AdReward must keep matching
    // values; reordering one of them alone would grant a different reward.
    if (AdBroker::instance) AdBroker::instance->ShowRewarded(static_cast<AdReward>(purpose), quantity);
}

void TrackEvent(World& w, const std::string& name) {
    Record(w, "TrackEvent", "", name);
    LogEventManager::TrackEvent(w, name);
}

void SetImageFill(Object* image, float fill) {
    RecordUI(image, "SetImageFill", fill);
    if (auto* c = image ? image->GetComponent<Image>() : nullptr) c->SetFillAmount(fill);
}

void SetImageSprite(Object* image, const std::string& sprite) {
    RecordUI(image, "SetImageSprite", sprite);
    auto* c = image ? image->GetComponent<Image>() : nullptr;
    // An empty name keeps the current picture and gives no warning; only a name that SetSprite
    // turns down is logged.
    if (c && !sprite.empty() && !c->SetSprite(sprite))
        LogWarn(Format("no sprite '{}' for {}", sprite, image->name));
}

void SetLabelText(Object* label, const std::string& text) {
    RecordUI(label, "SetLabelText", text);
    if (auto* c = label ? label->GetComponent<Label>() : nullptr) c->SetText(text);
}

void SetLabelFont(Object* label, const std::string& font) {
    RecordUI(label, "SetLabelFont", font);
    // An empty font name keeps the current font, whereas SetLabelText passes an empty text on.
    if (auto* c = label ? label->GetComponent<Label>() : nullptr; c && !font.empty()) c->SetFont(font);
}

void SetButtonInteractable(Object* button, bool interactable) {
    RecordUI(button, "SetButtonInteractable", interactable);
    if (auto* c = button ? button->GetComponent<Button>() : nullptr) c->SetInteractable(interactable);
}

void PlayAnimatorState(Object* animator, const std::string& state) {
    RecordUI(animator, "PlayAnimatorState", state);
    if (auto* c = animator ? animator->GetComponent<Animator>() : nullptr) c->Play(state);
}

void SetAnimatorEnabled(Object* animator, bool enabled) {
    RecordUI(animator, "SetAnimatorEnabled", enabled);
    if (auto* c = animator ? animator->GetComponent<Animator>() : nullptr) c->SetEnabled(enabled);
}

Object* AnimatorInParents(Object* o) {
    // Gives the object that holds the animator, ready for PlayAnimatorState or SetAnimatorEnabled,
    // which both accept the null returned when there is none.
    auto* c = o ? o->GetComponentInParent<Animator>() : nullptr;
    return c ? c->gameObject() : nullptr;
}

bool BodyStats(Object* o, float& mass, float& gravityScale) {
    auto* rb = o ? o->GetComponent<Rigidbody2D>() : nullptr;
    // Both outputs are written even without a body, as 0, so the return value is what tells a
    // missing body from one with zero gravity.
    mass = rb ? rb->mass() : 0;
    gravityScale = rb ? rb->gravityScale() : 0;
    return rb != nullptr;
}

void RemoveBody(Object* o) {
    RecordUI(o, "RemoveBody", nullptr);
    auto* rb = o ? o->GetComponent<Rigidbody2D>() : nullptr;
    // The body is destroyed at once and not queued, so a later AddBody on the same object starts
    // with a fresh one.
    if (rb && o->world()) o->world()->DestroyImmediate(rb);
}

void AddBody(Object* o, float mass, float gravityScale, bool continuous) {
    RecordUI(o, "AddBody", {{"mass", mass}, {"gravityScale", gravityScale}, {"continuous", continuous}});
    if (!o) return;
    auto* rb = o->AddComponent<Rigidbody2D>();
    // A negative mass or gravity means keep the new body's default. Zero counts as a value: a
    // gravity of 0 is applied, while -1 is not.
    if (mass >= 0) rb->SetMass(mass);
    if (gravityScale >= 0) rb->SetGravityScale(gravityScale);
    // Continuous detection keeps a fast body from passing through thin colliders between two
    // steps.
    if (continuous) rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
}

void SetBodySimulated(Object* o, bool simulated) {
    RecordUI(o, "SetBodySimulated", simulated);
    if (auto* rb = o ? o->GetComponent<Rigidbody2D>() : nullptr) rb->SetSimulated(simulated);
}

void SetCapsuleTrigger(Object* o, bool trigger) {
    RecordUI(o, "SetCapsuleTrigger", trigger);
    if (auto* c = o ? o->GetComponent<CapsuleCollider2D>() : nullptr) c->SetTrigger(trigger);
}

void SetPolygonColliderEnabled(Object* o, bool enabled) {
    RecordUI(o, "SetPolygonColliderEnabled", enabled);
    if (auto* c = o ? o->GetComponent<PolygonCollider2D>() : nullptr) c->SetEnabled(enabled);
}

void SetBodyMaterial(Object* o, const std::optional<PhysicsMaterial2D>& material) {
    RecordUI(o, "SetBodyMaterial", material ? nlohmann::json(*material) : nlohmann::json());
    // The body may sit on a child of the given object, so the search goes down the tree. An empty
    // material is passed on as empty and recorded as null.
    if (auto* rb = o ? o->GetComponentInChildren<Rigidbody2D>(true) : nullptr)
        rb->SetSharedMaterial(material);
}

bool HasBuoyancyArea(Object* o) {
    if (!o) return false;
    // The test goes by the tag and not by a component. The object itself counts, then its
    // descendants are searched depth first until one match is found, so water nested deep in a map
    // still lets the dogs swim.
    if (o->CompareTag("Water")) return true;
    for (auto& child : o->children())
        if (HasBuoyancyArea(child.get())) return true;
    return false;
}

void PlayRigAnimation(Object* o, int track, const std::string& animation, bool loop) {
    RecordUI(o, "PlayRigAnimation", {{"track", track}, {"animation", animation}, {"loop", loop}});
    if (auto* rig = o ? o->GetComponent<SkeletonAnimation>() : nullptr)
        rig->SetAnimation(track, animation, loop);
}

void MenuChangeGoldValue(World& w) {
    Record(w, "MenuChangeGoldValue", "", nullptr);
    // Without a live main menu the request is only recorded.
    if (MainMenu::main) MainMenu::main->ChangeGoldValue();
}

void ReloadShop(Object* shopPop) {
    RecordUI(shopPop, "ReloadShop", nullptr);
    if (auto* shop = shopPop ? shopPop->GetComponent<UICustomize>() : nullptr) shop->ReloadShop();
}

void ChangeLanguage(Object* languageManager, int scope) {
    RecordUI(languageManager, "ChangeLanguage", scope);
    if (!languageManager) return;
    if (auto* lang = languageManager->GetComponent<LanguageManager>()) lang->ChangeLanguage(scope);
}

void SendFeedbackMail(World& w) {
    Record(w, "SendFeedbackMail", "", nullptr);
    SendMailClass::SendEmail(w);
}

void UIWinDoAnimation(Object* uiwin) {
    RecordUI(uiwin, "UIWinDoAnimation", nullptr);
    if (auto* win = uiwin ? uiwin->GetComponent<UIWin>() : nullptr) win->DoAnimation();
}

}  // namespace svc
}  // namespace pv

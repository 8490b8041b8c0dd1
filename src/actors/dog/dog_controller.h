// The dog the player protects: its states, how it notices bees and follows them with its eyes, water, every
// way it can be hit or killed, and how a death becomes a lost level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/physics/physics_material2d.h"
#include "platform/render/sprite.h"

namespace pv {

class Rigidbody2D;
class SkeletonAnimation;

enum class StateDog {
    Idle = 0,
    NearEnemies = 1,
    BeHit = 2,
    Die = 3,
    Win = 4,
    DieHit = 5,
    Victory = 6,
    DiePoi = 7,
    Drowning = 8,
    DieBomb = 9,
    None = 10,
};

// True when `tag` equals one comma-separated piece of `list` exactly (no trimming, case-sensitive).
bool TagInList(std::string_view tag, std::string_view list);

class DogController : public Component {
public:
    // --- fields, in declaration order
    Ref<Rigidbody2D> body;  // added when play starts
    std::string tagDie;
    std::string tagDrown;
    bool alive = false;
    bool behit = false;
    bool bedie = false;
    bool swiming = false;
    bool enemieNear = false;
    Ref<SkeletonAnimation> skeleton;
    Ref<SkeletonAnimation> diePoison;
    Ref<Object> eyeHole;
    Ref<Object> hitboxDog;
    Ref<Object> face;
    Ref<Object> eyeL;
    Ref<Object> eyeR;
    Ref<Object> middleEyeL;
    Ref<Object> middleEyeR;
    Ref<Object> cantDraw;
    bool eyeFollowing = false;
    float limit1 = 0;
    float limit2 = 0;
    Vec3 beeTarget;
    StateDog currentState = StateDog::None;
    bool canSwim = false;
    std::optional<PhysicsMaterial2D> floppyMatt;
    // True once SetStates gave the dog its body.
    bool hasBody = false;

    void Fields(FieldVisitor& f) override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // Shows Idle (dressing the dog in the level's skin), resets every flag and lays out the face.
    void CheckSkin();
    void ResetPos() { CheckSkin(); }
    // Gives the dog its falling body when play starts.
    void SetStates();
    void SetIdle();
    bool SetFaceNear(float range);
    void checkNearestBee();
    void SetFaceNearBee(const SpriteRef& dEyeHole, const SpriteRef& dEyeL, const SpriteRef& dEyeR);
    void ChangeFaceDog(const SpriteRef& sprite);
    void CheckHit();
    void poiDead();
    void BombDead();
    void drowning();
    void setDrowning(bool on);
    static bool _checkInit(std::string_view tag, std::string_view layer) { return TagInList(tag, layer); }

    Task dying(bool getHit);
    Task loseGame(float time);

    // How many times this dog has asked the level controller to lose the level.
    int loseRequests() const { return loseRequests_; }

private:
    void Show(StateDog state, bool firstChange = false);
    void FreezeBody();
    // Per-skin pupil travel and positions of the face parts.
    void LayoutSkin(int skin);
    float SpriteWidth() const;

    int loseRequests_ = 0;
};

}  // namespace pv

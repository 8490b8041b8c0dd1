// The bees. BeeBase is what the level assembly and the level play see of every bee kind; BeeController is
// the normal-mode bee and the base of the king and red bee.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/tween/tween.h"

namespace pv {

class Object;
class Rigidbody2D;
class CapsuleCollider2D;

// What every bee kind shares: its place in its hive and its attack switch.
class BeeBase : public Component {
public:
    bool left = false;
    int _idBee = 0;
    int _idInBox = 0;
    int direction = 0;
    // The object carrying the bee's rigid body.
    Ref<Object> body;

    // Kept by the base calls for dumps and tests: whether an attack runs, how often the bee was reset.
    bool inAttack = false;
    int resets = 0;

    void Fields(FieldVisitor& f) override { f("body", body); }
    virtual void ResetPos() { ++resets; }
    virtual void StartAttack() { inAttack = true; }
    virtual void EndAttack() { inAttack = false; }

protected:
    // The level's dog nearest to `from`, measured against `start` first (kept on a tie); null when the
    // level has no dogs.
    static Object* NearestDog(Vec3 from, Object* start);
};

// Normal-mode bee: slides out of its hive, chases the nearest dog by velocity with a strong jitter, retreats
// from whatever blocks it and stings the dogs it touches.
class BeeController : public BeeBase {
public:
    // --- fields after the base ones, in declaration order
    bool _Flying = false;
    Ref<Object> Target;
    bool _bouncing = false;
    bool _alive = true;
    bool _flyingToFirstTarget = false;
    std::string tagDie;
    std::string tagDrown;
    std::string tagHit;
    bool specialBee = false;
    bool runLeft = false;
    bool runRight = false;
    float dirChange = 0;
    float forceExplode = 0;
    float force = 0;
    std::vector<std::string> layerToHit;  // layer names
    Ref<Object> bee;
    Ref<Object> smoke;
    float curSpeed = 0;
    TweenHandle moveId;
    float waitTime = 0.01f;
    float curTime = 0;

    void Fields(FieldVisitor& f) override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void ResetPos() override;
    void StartAttack() override;
    void EndAttack() override;

    void RunAround();
    Task WaitToAttack();
    Task _bouncBack();
    void _CheckNearestTarget();
    virtual void _dying();
    void explode();
    static bool _checkInit(const std::string& tag, const std::string& list);

    Rigidbody2D* rigidbody() const;

protected:
    // What the king and red bee (HardBeeController) change in this behaviour.
    float specialFactor_ = 1.5f;  // chase speed of a special bee, times the base speed
    float firstFactor_ = 1.25f;   // chase speed of a hive's first bee
    float exitStep_ = 0.15f;      // seconds of hive exit per place in the hive
    bool stopsWhenWon_ = true;    // the physics step also tests the won flag
    bool chaseClearsBouncing_ = true;
    // The local scale that faces the bee at the target, from the present one.
    virtual Vec3 FacingScale(Vec3 scale, float beeX, float targetX) const;

private:
    bool IgnoresContacts() const;
    void Sting(Object* touched);
    CapsuleCollider2D* capsule() const;

    bool drowned_ = false;
};

}  // namespace pv

// The bees. BeeBase is what the level assembly and the level play see of every bee kind; BeeController is
// the normal-mode bee.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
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
    bool attacking = false;
    int resets = 0;

    void Fields(FieldVisitor& f) override { f("body", body); }
    virtual void ResetPos() { ++resets; }
    virtual void StartAttack() { attacking = true; }
    virtual void EndAttack() { attacking = false; }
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
    void _dying();
    void explode();
    static bool _checkInit(const std::string& tag, const std::string& list);

    Rigidbody2D* rigidbody() const;

private:
    bool IgnoresContacts() const;
    void Sting(Object* touched);
    CapsuleCollider2D* capsule() const;

    bool drowned_ = false;
};

// King and red special bee.
class HardBeeController : public BeeBase {
public:
    bool specialBee = false;
};

// The shooting special bee.
class GreenBee : public BeeBase {};

// The special bee's holder; its markers are the shooting bee's path points, in path order.
class beeholdCheck : public Component {
public:
    std::vector<Ref<Object>> connectedMarker;
    void Fields(FieldVisitor& f) override { f("connectedMarker", connectedMarker); }
};

}  // namespace pv

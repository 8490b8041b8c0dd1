// The shooting bee: flies its path of markers, stops at each to fire a stinger shot at the dog, three in
// all, then closes in and chases the dog like a normal bee.
#pragma once

#include <string>

#include "actors/bees/bee_controller.h"
#include "platform/core/math.h"

namespace pv {

class SkeletonAnimation;
class CapsuleCollider2D;
class Rigidbody2D;

class GreenBee : public BeeBase {
public:
    // --- fields in declaration order
    Ref<Object> stung;
    Ref<SkeletonAnimation> greenAnim;
    Ref<CapsuleCollider2D> bodyCol;
    Ref<Object> target;
    int stungleft = 0;
    bool flying = false;
    bool attacking = false;
    bool bouncing = false;
    std::string tagHit;
    float curSpeed = 0;
    float speedMove = 0;
    Vec3 posNext;

    void Fields(FieldVisitor& f) override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    void StartAttack() override;
    void EndAttack() override;

    Task ShotDog();
    void StartCloseAttack();
    Task _bouncBack();
    void CheckTarget();

    // None until the close attack gives the bee its body.
    Rigidbody2D* rigidbody() const;

private:
    bool IgnoresContacts() const;
    void Face(bool upright);
    void SetAnimation(const std::string& name);
};

}  // namespace pv

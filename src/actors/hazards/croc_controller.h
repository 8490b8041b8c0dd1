// A crocodile that walks towards a marker with a wobble, facing its target, and poisons the dog it reaches.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class CrocHolder;
class Rigidbody2D;
class SkeletonAnimation;

class CrocController : public Component {
public:
    Ref<SkeletonAnimation> crocAnim;
    Ref<Object> target;  // what the crocodile faces
    Ref<Rigidbody2D> body;
    bool moving = false;
    float speedMove = 0;
    Ref<CrocHolder> holder;
    float curSpeed = 0;
    Vec3 posNext;

    void Fields(FieldVisitor& f) override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    void StartAttack();
    void EndAttack();
    void EatDog();
};

}  // namespace pv

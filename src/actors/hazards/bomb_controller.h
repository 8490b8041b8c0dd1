// A bomb: held in place until play starts, then a heavy falling body that explodes once on a dog.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class SkeletonAnimation;

class BombController : public Component {
public:
    Ref<Object> bombAnim;                 // the bomb's picture
    Ref<SkeletonAnimation> exploideAnim;  // the explosion rig, hidden until it goes off
    bool active = false;                  // the bomb has exploded

    void Fields(FieldVisitor& f) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    // Play starts: the bomb gets its body and drops.
    void StartFall();
    void exploideBomn();
};

}  // namespace pv

// A stone that crumbles under the first thing that touches it during play and then lets it fall through.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace pv {

class BoxCollider2D;
class SkeletonAnimation;

class FallingStone : public Component {
public:
    Ref<SkeletonAnimation> skel;
    Ref<BoxCollider2D> box;
    bool actived = false;

    void Fields(FieldVisitor& f) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionStay2D(const Collision2D& collision) override;

    Task Crumble();

private:
    void Touched(const Collision2D& collision);
};

}  // namespace pv

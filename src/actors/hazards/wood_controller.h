// Wood that catches fire in lava: it burns for two seconds, growing heavier, then is gone.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace pv {

class Collider2D;

class WoodController : public Component {
public:
    Ref<Object> fire;  // the flames
    Ref<Collider2D> box;
    bool alive = false;
    bool burned = false;  // flames showing

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    Task Burning();
};

}  // namespace pv

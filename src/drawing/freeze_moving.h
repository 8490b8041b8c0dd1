// Holds a body still while the player draws: static from touch-down until the line is finished.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Object;
class Rigidbody2D;

class FreezeMoving : public Component {
public:
    // Raised at every touch-down, lowered when the line is finished; a discarded stroke leaves it raised.
    static bool freeze;

    Ref<Rigidbody2D> rigiThis;
    Ref<Object> drawingManager;

    void Start() override;
    void Update() override;
};

}  // namespace pv

// The dog's bee-alert area: a trigger around the dog that turns its face to the alert one when a bee
// comes within reach.
#pragma once

#include "platform/core/component.h"

namespace pv {

// The area carries its own kinematic body, so what it overlaps never reaches the dog's contact handlers.
class CheckBeeNearDog : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace pv

// The marker that sits under the finger while the player may draw.
#pragma once

#include "platform/core/component.h"

namespace pv {

class DrawPointer : public Component {
public:
    void Update() override;
};

// The marker's look: its renderers show only while the finger is down in the drawing phase, so the ring
// does not stay behind where the finger last was (or sit in a corner before the first touch).
class ShowWhilePressed : public Component {
public:
    void LateUpdate() override;
};

}  // namespace pv

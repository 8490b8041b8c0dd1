// The marker that sits under the finger while the player may draw.
#pragma once

#include "platform/core/component.h"

namespace pv {

class DrawPointer : public Component {
public:
    void Update() override;
};

}  // namespace pv

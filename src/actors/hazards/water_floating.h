// A water area that floats the bodies whose tag it lists: an upward force at a point of each body, fading
// towards floatHeight above the surface and damped by the body's vertical speed.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace pv {

class WaterFloating : public Component {
public:
    float waterLevel = 0;  // world y of the surface
    float floatHeight = 2;
    float bounceDamp = 0.05f;
    Vec3 buoyancyCentreOffset;  // in the floating body's own axes
    float forceFactor = 0;
    std::string FloatingObjsTag;
    Vec3 actionPoint;
    Vec3 uplift;

    void Fields(FieldVisitor& f) override;
    void OnTriggerStay2D(Collider2D& other) override;
};

}  // namespace pv

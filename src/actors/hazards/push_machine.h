// A machine that pushes its spiked head out along its own x axis once play starts, up to local x 5, at a
// tenth of its speed while the drawn line is caught on the spike.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class PushMachine : public Component {
public:
    static constexpr float kLimit = 5;  // local x where the head stops for good

    Ref<Object> pushObj;  // the moving head
    bool pushing = false;
    float firstSpeed = 0;  // units per second
    float speedPush = 0;

    void Fields(FieldVisitor& f) override;
    void FixedUpdate() override;

    void Pushing(bool ON);
};

}  // namespace pv

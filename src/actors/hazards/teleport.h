// A teleport: whatever enters its area comes out at the exit, displaced by exit minus entrance, with the
// velocity it had.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class Teleport : public Component {
public:
    Ref<Object> endPos;   // the exit
    Ref<Object> carrier;  // carries the visitor across

    void Fields(FieldVisitor& f) override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace pv

// The special bee's holder: it sits on its box's side by the box sprite's mirroring, and its markers are
// the shooting bee's path points, in path order.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class SpriteRenderer;

class beeholdCheck : public Component {
public:
    Ref<SpriteRenderer> sp;
    std::vector<Ref<Object>> connectedMarker;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
};

}  // namespace pv

// The crocodile's path: marker transforms, of which the walk heads for the second.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class CrocHolder : public Component {
public:
    std::vector<Ref<Object>> connectedMarker;

    void Fields(FieldVisitor& f) override { f("connectedMarker", connectedMarker); }
};

}  // namespace pv

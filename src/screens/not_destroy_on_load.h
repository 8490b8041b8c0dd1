// Keeps the first object that carries it alive across scene loads; any later one removes its own object.
#pragma once

#include "platform/core/component.h"

namespace pv {

class NotDestroyOnLoad : public Component {
public:
    static NotDestroyOnLoad* d;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace pv

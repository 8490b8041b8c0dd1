// The lifetime of a finished line: a non-permanent line vanishes lifeTime seconds after the finger lifts.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class DrawingManager;

class DestroyPath : public Component {
public:
    bool isPermanent = false;
    float destroyCounter = 0;
    bool canDestroy = false;
    Vec2 centerOfMass;
    Ref<DrawingManager> managerScript;
    bool dynamicMass = false;
    float massScale = 0;

    // The manager's centre points, shared rather than copied (empty once the manager is gone).
    const std::vector<Vec2>& newVerticies() const;

    void Start() override;
    void Update() override;
};

}  // namespace pv

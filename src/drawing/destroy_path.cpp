// DestroyPath starts counting at the first release that concerns the newest line object.
#include "drawing/destroy_path.h"

#include "drawing/drawing_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_module.h"

namespace pv {

const std::vector<Vec2>& DestroyPath::newVerticies() const {
    // Static, so the returned reference stays valid when there is no manager.
    static const std::vector<Vec2> kNone;
    return managerScript ? managerScript->newVerticies : kNone;
}

void DestroyPath::Start() {
    Object* holder = world().Find("DrawingManager");
    managerScript.Reset(holder ? holder->GetComponent<DrawingManager>() : nullptr);
    if (!managerScript) return;
    destroyCounter = managerScript->lifeTime;
    isPermanent = managerScript->isPermanent;
}

void DestroyPath::Update() {
    auto* input = world().GetModule<InputModule>();
    // With cloneNumber at 8, only the object named "Drawing7" reacts to the release. The flag is
    // not cleared here, so later strokes don't stop a countdown that has begun.
    if (input && input->GetMouseButtonUp(0) &&
        gameObject()->name == Format("Drawing{}", DrawingManager::cloneNumber - 1))
        canDestroy = true;
    // A lifetime of zero or less never enters this branch, so the line stays. Once the counter
    // runs out, the same test keeps Destroy from being requested again.
    if (destroyCounter > 0 && !isPermanent && canDestroy) {
        destroyCounter -= world().time().deltaTime;
        if (destroyCounter <= 0) world().Destroy(gameObject());
    }
}

}  // namespace pv

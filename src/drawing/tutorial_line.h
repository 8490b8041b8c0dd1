// The first level's guide: a circle drawn around a target with a marker running round it until play.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pv {

class LineRenderer;
class Object;

class TutorialLine : public Component {
public:
    static constexpr int kSteps = 35;
    static constexpr float kRadius = 1.5f;

    // --- scene-set fields
    Ref<LineRenderer> lineRenderer;
    Ref<Object> objectToMove;
    float speed = 0;
    Ref<Object> ObjsToCircle;

    // --- run-time state
    std::vector<Vec3> positions = std::vector<Vec3>(kSteps);
    std::vector<Vec3> pos;
    int index = 0;
    bool moving = false;

    void Fields(FieldVisitor& f) override;
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace pv

// Stretches the background sprite over the camera's whole visible rectangle, once, when it starts.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pv {

class SpriteRenderer;

// The local scale that makes a sprite whose world bounds measure `boundsSize` (at scale 1 in x and y)
// cover a view of the camera's half-height on a screen of `screenW` × `screenH` pixels; z is kept.
// Empty when the screen or the bounds have no extent.
std::optional<Vec3> BackgroundFillScale(float screenW, float screenH, float orthographicSize, Vec2 boundsSize,
                                        float z);

class BGScaler : public Component {
public:
    float curWid = 0;
    float curHei = 0;
    Ref<Object> tr;
    Ref<SpriteRenderer> sp;

    void Fields(FieldVisitor& f) override;

    void Start() override { CheckScale(); }
    void CheckScale();
};

}  // namespace pv

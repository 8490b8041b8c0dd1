// Scales an object by the screen's aspect against the portrait reference, once, when it is created.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pv {

struct ObjectFit {
    float ratio = 1;
    float ratioW = 1;
    float ratioH = 1;
};

// The aspect ratio of a `screenW` × `screenH` screen against the base screen (1 on the reference
// aspect, below 1 on taller screens); empty when either size has no extent.
std::optional<ObjectFit> ObjectFitFor(float screenW, float screenH, float baseWidth, float baseHeight);

class ObjScaler : public Component {
public:
    // The last object scaler created.
    static inline Ref<ObjScaler> scaler;

    float baseWidth = 1080;
    float baseHeight = 1920;
    float ratio = 0;
    float ratioH = 0;
    float ratioW = 0;
    Vec3 currentScale{1, 1, 1};
    float curWid = 0;
    float curHei = 0;

    void Fields(FieldVisitor& f) override {
        f("baseWidth", baseWidth);
        f("baseHeight", baseHeight);
        f("currentScale", currentScale);
    }

    void Awake() override;
    void CheckScale();
};

}  // namespace pv

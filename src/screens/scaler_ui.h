// Chooses whether the UI canvas scales with the reference width or height, once, when it is created.
#pragma once

#include "platform/core/component.h"

namespace pv {

class CanvasScaler;

// The canvas scaler's width-or-height blend for a `screenW` × `screenH` screen: 0 (match the reference
// width) unless the screen is relatively wider than the base screen, then 1 (match the height).
float MatchBlendFor(float screenW, float screenH, float baseWidth, float baseHeight);

class ScalerUI : public Component {
public:
    float baseWidth = 1080;
    float baseHeight = 1920;
    float ratio = 0;
    Ref<CanvasScaler> scaler;
    float curWid = 0;
    float curHei = 0;

    void Fields(FieldVisitor& f) override;

    void Awake() override { CheckScale(); }
    void CheckScale();
};

}  // namespace pv

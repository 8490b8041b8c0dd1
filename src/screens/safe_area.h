// Fits a UI panel's rectangle to the screen's safe area (notches, rounded corners), once, when created.
#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/device/device_module.h"

namespace pv {

class RectTransform;

struct AnchorPair {
    Vec2 min;
    Vec2 max;
};

// The anchors, as fractions of a `screenW` × `screenH` screen, of the safe area `safe` (pixels, origin
// bottom left); empty when the screen has no extent.
std::optional<AnchorPair> SafeAreaAnchors(const ScreenRect& safe, float screenW, float screenH);

class SafeArea : public Component {
public:
    Ref<RectTransform> rect;
    ScreenRect safeArea;
    Vec2 minAnchor;
    Vec2 maxAnchor;

    void Awake() override;
};

}  // namespace pv

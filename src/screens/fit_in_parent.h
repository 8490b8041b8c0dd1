// Shrinks a panel laid out for the full 1080 x 1920 design frame, uniformly, when its parent is shorter
// or narrower (a notch's safe area), so no two of its controls overlap: the panel then takes exactly its
// design size, centred, and is scaled down to fit. Where the parent is at least the design size (a tall
// phone, a tablet) the panel keeps its authored anchors, so edge-anchored controls move to the edges.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace pv {

// The uniform scale at which `design` fits in `available` (never above 1); 1 for an empty design.
float FitInParentScale(Vec2 available, Vec2 design);

class FitInParent : public Component {
public:
    Vec2 designSize{1080, 1920};  // the size the panel's children were placed for, canvas units

    void Fields(FieldVisitor& f) override { f("designSize", designSize); }

    void Start() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
    Vec2 fitted_{-1, -1};
    bool saved_ = false;
    Vec2 anchorMin_, anchorMax_, sizeDelta_, position_;
};

}  // namespace pv

// Uniform fit of a panel into its parent rectangle, refitted only when the parent's size changes.
#include "screens/fit_in_parent.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace pv {

// Shrinks a panel to fit its parent: Fit runs at start and on each update, acts only when the
// parent's size differs from the last one handled, and takes its factor from here, e.g. 1080 x
// 1728 available for 1080 x 1920 gives 0.9.
float FitInParentScale(Vec2 available, Vec2 design) {
    if (design.x <= 0 || design.y <= 0 || available.x <= 0 || available.y <= 0) return 1;
    return std::min({1.0f, available.x / design.x, available.y / design.y});
}

void FitInParent::Fit() {
    auto* rect = GetComponent<RectTransform>();
    RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!parent) return;
    Vec2 available = parent->size();
    if (available == fitted_) return;
    fitted_ = available;
    // Must come before the first SetAnchors below; otherwise the centred layout would be saved as
    // the authored one and could not be restored.
    if (!saved_) {
        saved_ = true;
        anchorMin_ = rect->anchorMin;
        anchorMax_ = rect->anchorMax;
        sizeDelta_ = rect->sizeDelta;
        position_ = rect->anchoredPosition();
    }
    float s = FitInParentScale(available, designSize);
    if (s < 1) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->sizeDelta = designSize;
        rect->SetAnchoredPosition({0, 0});
    } else {
        rect->SetAnchors(anchorMin_, anchorMax_);
        rect->sizeDelta = sizeDelta_;
        rect->SetAnchoredPosition(position_);
    }
    Vec3 scale = transform().localScale();
    transform().SetLocalScale({s, s, scale.z});
}

}  // namespace pv

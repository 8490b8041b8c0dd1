// Safe area: the panel's anchors become the safe rectangle as fractions of the screen.
#include "screens/safe_area.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace pv {

// Fits a panel to the device's safe rectangle, once, when it wakes. The rectangle's edges are
// divided by the screen size to give anchors: on a 1000 × 2000 screen, a full-width safe area from
// y 100 with height 1800 gives (0, 0.05) and (1, 0.95). A screen without extent gives no anchors,
// and the panel keeps its own.
std::optional<AnchorPair> SafeAreaAnchors(const ScreenRect& safe, float screenW, float screenH) {
    if (screenW <= 0 || screenH <= 0) return std::nullopt;
    return AnchorPair{{safe.x / screenW, safe.y / screenH},
                      {(safe.x + safe.width) / screenW, (safe.y + safe.height) / screenH}};
}

void SafeArea::Awake() {
    rect = GetComponent<RectTransform>();
    auto* device = world().GetModule<DeviceModule>();
    if (!rect || !device) {
        LogWarn(Format("SafeArea on '{}': no UI rectangle or no screen; anchors left as authored",
                       gameObject()->name));
        return;
    }
    safeArea = device->safeArea();
    auto anchors = SafeAreaAnchors(safeArea, device->screenWidth(), device->screenHeight());
    if (!anchors) return;
    minAnchor = anchors->min;
    maxAnchor = anchors->max;
    rect->SetAnchors(minAnchor, maxAnchor);
}

}  // namespace pv

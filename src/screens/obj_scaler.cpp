// Object scale by aspect: the designed scale times the screen's aspect over the reference aspect.
#include "screens/obj_scaler.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_module.h"

namespace pv {

// Measures how far the screen's aspect is from the base aspect and scales the object by the result
// when it wakes. On a 1080 × 2400 screen with the 1080 × 1920 base, ratioW is 1 and ratioH is 0.8,
// so ratio is 0.8; a base wider than it is high divides the other way round.
std::optional<ObjectFit> ObjectFitFor(float screenW, float screenH, float baseWidth, float baseHeight) {
    if (screenW <= 0 || screenH <= 0 || baseWidth <= 0 || baseHeight <= 0) return std::nullopt;
    ObjectFit fit;
    fit.ratioW = baseWidth / screenW;
    fit.ratioH = baseHeight / screenH;
    fit.ratio = baseWidth > baseHeight ? fit.ratioW / fit.ratioH : fit.ratioH / fit.ratioW;
    return fit;
}

void ObjScaler::Awake() {
    scaler = this;
    CheckScale();
}

void ObjScaler::CheckScale() {
    auto* device = world().GetModule<DeviceModule>();
    if (!device) {
        LogWarn(Format("ObjScaler on '{}': no screen; scale left as authored", gameObject()->name));
        return;
    }
    curWid = device->screenWidth();
    curHei = device->screenHeight();
    auto fit = ObjectFitFor(curWid, curHei, baseWidth, baseHeight);
    if (!fit) return;
    ratio = fit->ratio;
    ratioH = fit->ratioH;
    ratioW = fit->ratioW;
    // Starts from currentScale, not from the live scale, so repeated calls don't multiply up.
    transform().SetLocalScale(currentScale * ratio);
}

}  // namespace pv

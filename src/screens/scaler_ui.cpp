// UI scaling mode: match the reference height only on screens relatively wider than the reference.
#include "screens/scaler_ui.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/ui/canvas.h"

namespace pv {

float MatchBlendFor(float screenW, float screenH, float baseWidth, float baseHeight) {
    float w = screenW / baseWidth;
    float h = screenH / baseHeight;
    // The first four rules are the edge cases of the last one, kept in the order the layout was tuned.
    if (w == 1 && h > 1) return 0;
    if (w < 1 && h >= 1) return 0;
    if (w > 1 && h == 1) return 1;
    if (w >= 1 && h < 1) return 1;
    return w > h ? 1.0f : 0.0f;
}

void ScalerUI::Fields(FieldVisitor& f) {
    f("baseWidth", baseWidth);
    f("baseHeight", baseHeight);
    f("scaler", scaler);
}

void ScalerUI::CheckScale() {
    auto* device = world().GetModule<DeviceModule>();
    if (!device || baseWidth <= 0 || baseHeight <= 0) {
        LogWarn(Format("ScalerUI on '{}': no screen or no base size; canvas scaler left as authored",
                       gameObject()->name));
        return;
    }
    curWid = device->screenWidth();
    curHei = device->screenHeight();
    ratio = MatchBlendFor(curWid, curHei, baseWidth, baseHeight);
    if (scaler) scaler->matchWidthOrHeight = ratio;
}

}  // namespace pv

// Background fill: the visible world rectangle over the sprite's current bounds.
#include "screens/bg_scaler.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace pv {

std::optional<Vec3> BackgroundFillScale(float screenW, float screenH, float orthographicSize, Vec2 boundsSize,
                                        float z) {
    if (screenW <= 0 || screenH <= 0 || boundsSize.x <= 0 || boundsSize.y <= 0) return std::nullopt;
    float h = 2 * orthographicSize;
    return Vec3{h * screenW / screenH / boundsSize.x, h / boundsSize.y, z};
}

void BGScaler::Fields(FieldVisitor& f) {
    f("tr", tr);
    f("sp", sp);
}

void BGScaler::CheckScale() {
    auto* device = world().GetModule<DeviceModule>();
    Camera* camera = Camera::Main(world());
    if (!device || !camera || !sp) {
        LogWarn(Format("BGScaler on '{}': no screen, main camera or sprite; background left as authored",
                       gameObject()->name));
        return;
    }
    curWid = device->screenWidth();
    curHei = device->screenHeight();
    float z = tr ? tr->transform().localScale().z : transform().localScale().z;
    // The half-height the camera shows on this screen, which is more than authored on a tall phone.
    float halfHeight = camera->ViewFor(curWid, curHei).orthographicSize;
    auto scale = BackgroundFillScale(curWid, curHei, halfHeight, sp->bounds().size(), z);
    if (!scale) return;
    transform().SetLocalScale(*scale);
}

}  // namespace pv

// The main camera and its conversions through the world's screen.
#include "platform/render/camera.h"

#include "platform/core/world.h"
#include "platform/render/render_module.h"

namespace pv {

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

View Camera::ViewFor(float targetWidth, float targetHeight) const {
    return View::Make(targetWidth, targetHeight, transform().position().xy(), orthographicSize);
}

static Vec2 ScreenSizeOf(World& world) {
    if (auto* r = world.GetModule<RenderModule>()) return r->screenSize();
    return {540, 960};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screenPx) const {
    Vec2 s = ScreenSizeOf(world());
    return ViewFor(s.x, s.y).ScreenToWorld(screenPx);
}

Vec2 Camera::WorldToScreenPoint(Vec2 w) const {
    Vec2 s = ScreenSizeOf(world());
    return ViewFor(s.x, s.y).WorldToScreen(w);
}

}  // namespace pv

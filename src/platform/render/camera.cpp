// The main camera and its conversions through the world's screen.
#include "platform/render/camera.h"

#include "platform/core/world.h"
#include "platform/render/render_module.h"

namespace pv {

// Tracks the enabled cameras in the render module's list, picks the main one and converts points
// between screen and world. OnEnable and OnDisable keep the list that Main consults before it
// searches the scene. The conversions build a fresh View on each call, so they follow the camera's
// current position and size.
void Camera::OnEnable() {
    if (auto* r = world().GetModule<RenderModule>()) r->runningCameras().push_back(this);
}

void Camera::OnDisable() {
    if (auto* r = world().GetModule<RenderModule>()) std::erase(r->runningCameras(), this);
}

Camera* Camera::Main(World& world) {
    return Main(world, world.GetModule<RenderModule>());
}

Camera* Camera::Main(World& world, const RenderModule* r) {
    // A lone camera wins whatever its tag; if it is dead or disabled, the scene search below
    // decides.
    if (r && r->runningCameras().size() == 1) {
        Camera* only = r->runningCameras().front();
        if (only->IsAlive() && only->isActiveAndEnabled()) return only;
    }
    // Several cameras (or none tracked): the tag decides, else the first in scene order.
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
    // Without a render module the conversions still work, on a fixed portrait size.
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

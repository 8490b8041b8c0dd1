// The orthographic camera: its transform gives the frame's centre, orthographicSize its half-height.
#pragma once

#include "platform/core/component.h"
#include "platform/render/view.h"

namespace pv {

class RenderModule;

class Camera : public Component {
public:
    float orthographicSize = 10;
    Color backgroundColor{0.55f, 0.80f, 0.95f, 1};
    int depth = 0;

    void Fields(FieldVisitor& f) override {
        f("orthographicSize", orthographicSize);
        f("backgroundColor", backgroundColor);
        f("depth", depth);
    }

    // The object tagged "MainCamera" with an enabled camera, else the first enabled camera; null if none.
    // Asked many times a frame, so the world's running cameras are tracked: with one, it is the answer.
    static Camera* Main(World& world);
    // The same, for a caller that holds the world's render module (the module itself, the UI each frame).
    static Camera* Main(World& world, const RenderModule* render);

    void OnEnable() override;
    void OnDisable() override;

    // Conversions through the world's current screen (window, or the headless screen size).
    Vec2 ScreenToWorldPoint(Vec2 screenPx) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // The view of this camera in a target of the given size.
    View ViewFor(float targetWidth, float targetHeight) const;
};

}  // namespace pv

// The base of everything the scene pass draws (sprites, lines, world labels, rigs): sorting and masks.
//
// The RenderModule gathers every active and enabled Renderer each frame and draws them by sorting layer
// (the order of the scene settings' "sortingLayers" list, "Default" first unless listed), then
// sortingOrder, then larger z first (further from the camera), then scene order.
#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/render/view.h"

namespace pv {

class Painter;

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Fields(FieldVisitor& f) override {
        f("sortingLayerName", sortingLayerName);
        f("sortingOrder", sortingOrder);
    }

    virtual void Draw(Painter& painter) = 0;
    // World-space axis-aligned bounds of what is drawn.
    virtual Bounds2D bounds() const { return {}; }

protected:
    // Runs `draw` once per clip rectangle that the interaction leaves visible for something whose target
    // bounds are `targetBounds` (masks are the world bounds of every active SpriteMask); for None, once
    // without a clip.
    void DrawMasked(Painter& painter, SpriteMaskInteraction interaction, const RectF& targetBounds,
                    const std::function<void()>& draw) const;
};

}  // namespace pv

// UI rectangles: anchors, pivot, anchored position and size relative to the parent rectangle.
//
// UI space is the screen's frame in pixels, origin bottom left, y up; a root canvas places itself there, so
// an element's world position (its transform's position) is its pivot in UI space. Sizes and anchored
// positions are in canvas units (reference pixels once the canvas scaler has run).
//
// The anchored position is the pivot's offset from the anchor reference point (the anchors' box, at the
// pivot's fraction). The element writes it into its transform's local position each layout pass; moving
// the transform directly (a tween, SetParent) is read back into the anchored position on the next pass.
#pragma once

#include "platform/core/component.h"
#include "platform/render/view.h"
#include "platform/ui/ui_lookup.h"

namespace pv {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    void Fields(FieldVisitor& f) override;

    Vec2 anchoredPosition();
    void SetAnchoredPosition(Vec2 p);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Sets sizeDelta so that the rectangle gets this size under the current anchors.
    void SetSize(Vec2 size);

    // Size in canvas units (the parent's anchored box plus sizeDelta; a root canvas' own size).
    Vec2 size() const;
    // The rectangle in local units relative to the pivot (x, y = bottom left).
    RectF rect() const;
    // Pivot position relative to the parent's pivot that the anchors and anchored position ask for.
    Vec2 LayoutLocalPosition();

    // Corners in UI space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned box of the corners in UI space.
    RectF WorldRect() const;
    Vec2 WorldCenter() const;
    bool ContainsWorldPoint(Vec2 uiPoint) const;

    // The parent's rectangle, if the parent is a UI element.
    RectTransform* parentRect() const;

    // Writes the local position from the anchored position (reading back a moved transform first).
    void Sync();
    // The same two for the layout pass, which knows the parent's rectangle (laid out just before), so the
    // chain above is not walked again for every element; the results are the same.
    void SyncIn(const RectF& parentRect);
    Vec2 SizeIn(Vec2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    RectF RectOfSize(Vec2 s) const { return {-s.x * pivot.x, -s.y * pivot.y, s.x, s.y}; }
    // Layout groups: anchors to the parent's top left, size and position from a cell given in the
    // parent's local units (relative to the parent's pivot, y up).
    void PlaceInParent(const RectF& cell);

private:
    Vec2 AnchorReference() const;
    Vec2 AnchorIn(const RectF& parentRect) const;
    void SyncTo(Vec2 ref);
    Canvas* OwnCanvas() const;
    // Every layout pass asks these of every element, up the whole parent chain for each size.
    CachedComponent<RectTransform> parent_;
    CachedComponent<Canvas> canvas_;
    Vec2 anchoredPosition_{0, 0};
    Vec2 written_{0, 0};
    bool hasWritten_ = false;
};

}  // namespace pv

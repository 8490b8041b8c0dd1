// Where the game's 9:16 design frame sits in a render target, and the conversions between the four spaces.
//
// Spaces:
//   world      units, y up; the main camera's position is the frame's centre and orthographicSize its
//              half-height, so the frame always shows (2 × size × 9/16) × (2 × size) units.
//   screen     pixels of the window's drawable area (or of the render target), origin bottom left, y up;
//              pointer positions are in this space. Outside the frame lie the letterbox bars.
//   reference  pixels of the 1080 × 1920 design frame, origin bottom left, y up (the UI canvas).
//   target     pixels of the render target as SDL draws them, origin top left, y down (the Painter's space).
#pragma once

#include "platform/core/math.h"

namespace pv {

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
constexpr float kPixelsPerUnit = 100.0f;  // art pixels per world unit at reference scale

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    static RectF Intersect(const RectF& a, const RectF& b);
    static RectF Union(const RectF& a, const RectF& b);  // the smallest rectangle holding both
};

// An axis-aligned world rectangle (sprite and mask bounds).
struct Bounds2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

struct View {
    float targetWidth = 540, targetHeight = 960;  // whole render target (window drawable) in pixels
    RectF frame;                                  // the 9:16 frame inside it, target space
    Vec2 cameraPosition;                          // world centre of the frame
    float orthographicSize = 10;                  // world half-height of the frame

    // The largest 9:16 frame centred in a target of this size.
    static View Make(float targetWidth, float targetHeight, Vec2 cameraPosition, float orthographicSize);

    float pixelsPerUnit() const { return frame.h / (2 * orthographicSize); }  // target px per world unit
    float referenceScale() const { return frame.h / kReferenceHeight; }       // target px per reference px

    Vec2 WorldToTarget(Vec2 w) const;
    Vec2 TargetToWorld(Vec2 t) const;
    Vec2 ScreenToTarget(Vec2 s) const { return {s.x, targetHeight - s.y}; }
    Vec2 TargetToScreen(Vec2 t) const { return {t.x, targetHeight - t.y}; }
    Vec2 ScreenToWorld(Vec2 s) const { return TargetToWorld(ScreenToTarget(s)); }
    Vec2 WorldToScreen(Vec2 w) const { return TargetToScreen(WorldToTarget(w)); }
    Vec2 ReferenceToTarget(Vec2 r) const;
    Vec2 TargetToReference(Vec2 t) const;
    Vec2 ScreenToReference(Vec2 s) const { return TargetToReference(ScreenToTarget(s)); }
    Vec2 ReferenceToScreen(Vec2 r) const { return TargetToScreen(ReferenceToTarget(r)); }
    // A world rectangle as a target rectangle.
    RectF WorldToTarget(const Bounds2D& b) const;
};

}  // namespace pv

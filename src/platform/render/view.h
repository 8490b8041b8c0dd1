// How the game fills a render target of any shape, and the conversions between the four spaces.
//
// The world and the UI fill the whole target: no letterbox. The game is designed for a 9:16 frame; the
// design rectangle is the largest 9:16 rectangle centred in the target, and the camera always shows at
// least the world that the design frame shows, so a playfield authored for 9:16 stays whole on a taller
// phone (more sky and ground show) and on a tablet (more of the sides show).
//
// Spaces:
//   world      units, y up; the main camera's position is the target's centre. The camera's authored
//              orthographicSize is its half-height on a 9:16 or wider target; on a taller one the
//              half-height grows so that the design width (2 × size × 9/16) still fits.
//   screen     pixels of the window's drawable area (or of the render target), origin bottom left, y up;
//              pointer positions are in this space.
//   reference  reference pixels for overlays drawn without a canvas (ads, toast): 1080 of them across the
//              design rectangle, origin at the target's bottom edge and the design rectangle's left edge,
//              y up; referenceSize() is the whole target in these pixels (taller than 1920 on a tall phone).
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
    RectF frame;                                  // what the world and the UI fill: the whole target
    RectF design;                                 // the largest 9:16 rectangle centred in the target
    Vec2 cameraPosition;                          // world centre of the target
    float orthographicSize = 10;                  // world half-height of the target (after the fit)

    // The view of a camera with this authored half-height in a target of this size.
    static View Make(float targetWidth, float targetHeight, Vec2 cameraPosition, float orthographicSize);

    float pixelsPerUnit() const { return frame.h / (2 * orthographicSize); }  // target px per world unit
    float referenceScale() const { return design.h / kReferenceHeight; }      // target px per reference px
    Vec2 referenceSize() const { return {targetWidth / referenceScale(), targetHeight / referenceScale()}; }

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

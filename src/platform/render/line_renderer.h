// A line through points, in local or world space, with widths and colours blended from start to end,
// drawn as filled geometry with round joins and caps.
#pragma once

#include <vector>

#include "platform/render/renderer.h"

namespace pv {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;  // world units
    Color startColor = Color::White(), endColor = Color::White();
    bool loop = false;
    int numCapVertices = 4;     // 0: butt caps
    int numCornerVertices = 4;  // kept for data; joins are always round

    void Fields(FieldVisitor& f) override {
        Renderer::Fields(f);
        f("points", points);
        f("useWorldSpace", useWorldSpace);
        f("startWidth", startWidth);
        f("endWidth", endWidth);
        f("startColor", startColor);
        f("endColor", endColor);
        f("loop", loop);
        f("numCapVertices", numCapVertices);
        f("numCornerVertices", numCornerVertices);
    }

    int positionCount() const { return static_cast<int>(points.size()); }
    // Grows with copies of the last point (or zeros), or cuts the tail.
    void SetPositionCount(int n);
    Vec3 GetPosition(int i) const;    // out of range: zero
    void SetPosition(int i, Vec3 p);  // out of range: ignored
    void SetPositions(const std::vector<Vec3>& p) { points = p; }
    // The points in world space.
    std::vector<Vec2> WorldPoints() const;

    Bounds2D bounds() const override;
    void Draw(Painter& painter) override;
};

}  // namespace pv

// Lines: points in local or world space, drawn as one filled geometry batch.
#include "platform/render/line_renderer.h"

#include "platform/render/painter.h"

namespace pv {

// A negative count empties the line. The fill point is copied out before the resize, so it does
// not depend on storage that the resize may move or cut.
void LineRenderer::SetPositionCount(int n) {
    n = std::max(0, n);
    Vec3 fill = points.empty() ? Vec3{} : points.back();
    points.resize(static_cast<size_t>(n), fill);
}

Vec3 LineRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) return {};
    return points[static_cast<size_t>(i)];
}

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i < 0 || i >= positionCount()) return;
    points[static_cast<size_t>(i)] = p;
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec3& p : points)
        out.push_back(useWorldSpace ? p.xy() : transform().TransformPoint(p.xy()));
    return out;
}

Bounds2D LineRenderer::bounds() const {
    std::vector<Vec2> pts = WorldPoints();
    // With no points the box shrinks to the transform's position, and front() below is not reached
    // on an empty list.
    if (pts.empty()) {
        Vec2 p = transform().position().xy();
        return {p, p};
    }
    Bounds2D b{pts.front(), pts.front()};
    for (Vec2 p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    float r = std::max(startWidth, endWidth) * 0.5f;
    b.min -= Vec2{r, r};
    b.max += Vec2{r, r};
    return b;
}

void LineRenderer::Draw(Painter& painter) {
    if (points.size() < 2) return;
    const View& v = painter.view();
    std::vector<Vec2> pts = WorldPoints();
    for (Vec2& p : pts)
        p = v.WorldToTarget(p);
    // Widths are world units; a local-space line scales with its transform, as its points do.
    float scale = 1;
    // A local-space line takes the mean of its x and y scale: 2 and 4 give 3. The absolute values
    // keep a mirrored transform from turning the width negative. World-space points skip the
    // transform in WorldPoints, so their widths skip it here too.
    if (!useWorldSpace) {
        Vec3 s = transform().lossyScale();
        scale = (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
    }
    float ppu = v.pixelsPerUnit() * scale;
    painter.DrawPolyline(pts, startWidth * ppu, endWidth * ppu, startColor, endColor, loop, numCapVertices);
}

}  // namespace pv

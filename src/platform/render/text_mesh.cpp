// World labels: text laid out at the size the label covers on the target.
#include "platform/render/text_mesh.h"

#include "platform/render/painter.h"

namespace pv {

void TextMesh::Draw(Painter& painter) {
    if (text.empty() || color.a <= 0) return;
    const View& v = painter.view();
    Vec3 scale = transform().lossyScale();
    float k = v.pixelsPerUnit() * std::fabs(scale.y);
    TextStyle style;
    style.font = font;
    style.size = fontSize * k;
    style.color = color;
    style.align = alignment;
    style.wrapWidth = wrapWidth > 0 ? wrapWidth * k : 0;
    style.richText = richText;
    style.richSizeScale = k;  // <size=N> in world units, like fontSize
    if (style.size < 1) return;
    auto layout = painter.LayoutText(text, style);
    // The transform's position is the point the alignment names (centre, upper left...).
    Vec2 anchor = v.WorldToTarget(transform().position().xy());
    int a = static_cast<int>(alignment);
    float bw = style.wrapWidth > 0 ? style.wrapWidth : layout->size.x;
    float bh = layout->size.y;
    float x = anchor.x - bw * 0.5f * static_cast<float>(a % 3);
    float y = anchor.y - bh * 0.5f * static_cast<float>(a / 3);
    painter.DrawText(*layout, {x, y, bw, bh});
}

}  // namespace pv

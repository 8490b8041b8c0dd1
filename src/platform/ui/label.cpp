// Label drawing.
#include "platform/ui/label.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_module.h"

namespace pv {

void Label::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("richText", richText);
    f("wrap", wrap);
    f("bold", bold);
    f("lineSpacing", lineSpacing);
}

void Label::SetFont(const std::string& family) {
    auto* render = HasWorld() ? world().GetModule<RenderModule>() : nullptr;
    if (render && !render->fonts().HasFamily(family)) {
        LogWarn(Format("label '{}': no font family '{}'", gameObject()->Path(), family));
        return;
    }
    font = family;
}

void Label::DrawUi(const UiPaint& paint) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Vec2 c[4];
    rt->GetWorldCorners(c);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 p : c) {
        Vec2 q = paint.ToTarget(p);
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    RectF box{x0, y0, x1 - x0, y1 - y0};
    Color tint = DrawColor(paint);
    if (tint.a <= 0) return;
    TextStyle style;
    style.font = font;
    style.size = fontSize * std::fabs(transform().lossyScale().y) * paint.TargetPerUi();
    if (style.size < 1) return;
    style.color = {color.r, color.g, color.b, 1};
    style.align = alignment;
    style.wrapWidth = wrap ? box.w : 0;
    style.richText = richText;
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    paint.painter.DrawText(*paint.painter.LayoutText(text, style), box,
                           {stateTint.r, stateTint.g, stateTint.b, color.a * stateTint.a * paint.alpha});
}

}  // namespace pv

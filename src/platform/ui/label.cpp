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
    f("bestFit", bestFit);
    f("minFontScale", minFontScale);
}

bool TextFitsBox(Vec2 size, int lines, Vec2 box) {
    constexpr float kSlack = 1.5f;    // pixels: rounding of glyph advances
    constexpr float kMargin = 0.04f;  // of the width, kept free on each side: text touching a button's
                                      // rounded ends reads as running past them
    if (size.x > box.x * (1 - 2 * kMargin) + kSlack) return false;
    return lines <= 1 || size.y <= box.y + kSlack;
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
    // The text is laid out in the rectangle as if upright and turned with it (bottom left, top left, top
    // right, bottom right; target y runs down).
    Vec2 bl = paint.ToTarget(c[0]), tl = paint.ToTarget(c[1]), br = paint.ToTarget(c[3]);
    Vec2 across = br - bl, up = tl - bl;
    float w = across.Length(), h = up.Length();
    Vec2 centre = (bl + paint.ToTarget(c[2])) * 0.5f;
    float rotation = w > 0 ? std::atan2(-across.y, across.x) * kRad2Deg : 0;
    if (std::fabs(rotation) < 0.01f) rotation = 0;
    RectF box{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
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
    const float fullSize = style.size;
    auto layout = paint.painter.LayoutText(text, style);
    auto fits = [&] {
        return TextFitsBox(layout->size, static_cast<int>(layout->lines.size()), {box.w, box.h});
    };
    const bool bounded = box.w >= 1 && box.h >= 1;  // a label without a rectangle is never squeezed
    if (bestFit && bounded && !fits()) {
        const float smallest = std::max(1.0f, style.size * std::clamp(minFontScale, 0.1f, 1.0f));
        while (!fits() && style.size > smallest) {
            style.size = std::max(smallest, style.size * 0.92f);
            layout = paint.painter.LayoutText(text, style);
        }
    }
    overflowed_ = bounded && !fits();
    drawnFontSize_ = fontSize * style.size / fullSize;
    paint.painter.DrawText(
        *layout, box, {stateTint.r, stateTint.g, stateTint.b, color.a * stateTint.a * paint.alpha}, rotation);
}

}  // namespace pv

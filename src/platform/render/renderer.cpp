// Mask clipping shared by every renderer: the visible parts of a drawing as clip rectangles.
#include "platform/render/renderer.h"

#include "platform/render/painter.h"
#include "platform/render/render_module.h"

namespace pv {

namespace {

// a minus b as up to four rectangles.
void Subtract(const RectF& a, const RectF& b, std::vector<RectF>& out) {
    RectF i = RectF::Intersect(a, b);
    if (i.Empty()) {
        out.push_back(a);
        return;
    }
    if (i.y > a.y) out.push_back({a.x, a.y, a.w, i.y - a.y});
    if (i.y + i.h < a.y + a.h) out.push_back({a.x, i.y + i.h, a.w, a.y + a.h - i.y - i.h});
    if (i.x > a.x) out.push_back({a.x, i.y, i.x - a.x, i.h});
    if (i.x + i.w < a.x + a.w) out.push_back({i.x + i.w, i.y, a.x + a.w - i.x - i.w, i.h});
}

std::vector<RectF> SubtractAll(std::vector<RectF> pieces, const std::vector<RectF>& holes) {
    for (const RectF& h : holes) {
        std::vector<RectF> next;
        for (const RectF& p : pieces)
            Subtract(p, h, next);
        pieces.swap(next);
    }
    return pieces;
}

}  // namespace

void Renderer::DrawMasked(Painter& painter, SpriteMaskInteraction interaction, const RectF& targetBounds,
                          const std::function<void()>& draw) const {
    if (interaction == SpriteMaskInteraction::None) {
        draw();
        return;
    }
    auto* module = HasWorld() ? world().GetModule<RenderModule>() : nullptr;
    std::vector<RectF> masks = module ? module->MaskRects(painter.view()) : std::vector<RectF>{};
    // Grow the drawing's box a little: rotated art and antialiased edges reach past the bounds.
    RectF box{targetBounds.x - 2, targetBounds.y - 2, targetBounds.w + 4, targetBounds.h + 4};
    bool inside = interaction == SpriteMaskInteraction::VisibleInsideMask;
    // Only the masks that reach the drawing matter; the layer covers what can show.
    RectF reach{};
    bool any = false;
    for (const RectF& m : masks) {
        RectF part = RectF::Intersect(box, m);
        if (part.Empty()) continue;
        reach = any ? RectF::Union(reach, part) : part;
        any = true;
    }
    if (!any) {
        if (!inside) draw();  // nothing masks it
        return;
    }
    if (module && painter.BeginMaskLayer(inside ? reach : box)) {
        draw();
        module->DrawMaskCoverage(painter);
        painter.EndMaskLayer(inside);
        return;
    }
    // By the masks' rectangles where the target cannot mask by alpha.
    std::vector<RectF> visible;
    if (!inside) {
        visible = SubtractAll({box}, masks);
    } else {
        // Inside the union of the masks, each part once.
        for (size_t i = 0; i < masks.size(); ++i) {
            RectF part = RectF::Intersect(box, masks[i]);
            if (part.Empty()) continue;
            std::vector<RectF> earlier(masks.begin(), masks.begin() + static_cast<long>(i));
            for (const RectF& r : SubtractAll({part}, earlier))
                visible.push_back(r);
        }
    }
    for (const RectF& r : visible) {
        if (r.Empty()) continue;
        painter.PushClip(r);
        draw();
        painter.PopClip();
    }
}

}  // namespace pv

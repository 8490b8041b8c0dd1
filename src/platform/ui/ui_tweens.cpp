// UI tween helpers over the generic tweens.
#include "platform/ui/ui_tweens.h"

namespace pv {

// The getter and setter keep a bare pointer to the image, so they are valid only while it lives.
TweenHandle TweenFill(Image& image, float fillAmount, float duration) {
    Image* img = &image;
    return Tweens(image.world())
        .To(
            image, [img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); }, fillAmount,
            duration);
}

// Runs as a Vec3 tween: the position is widened when read, and xy() drops z when written.
TweenHandle TweenAnchoredPosition(RectTransform& rect, Vec2 position, float duration) {
    RectTransform* rt = &rect;
    return Tweens(rect.world())
        .To(
            rect, [rt] { return Vec3(rt->anchoredPosition()); },
            [rt](Vec3 v) { rt->SetAnchoredPosition(v.xy()); }, Vec3(position), duration);
}

// Writes color.a alone, so red, green and blue may change meanwhile.
TweenHandle TweenAlpha(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens(graphic.world())
        .To(
            graphic, [g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration);
}

}  // namespace pv

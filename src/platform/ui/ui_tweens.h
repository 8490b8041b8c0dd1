// Tweens of UI values: an image's fill amount, a UI element's anchored position, a graphic's alpha.
// The image (or element) is the tween's target, so Tweens(world).KillAll(image) stops them.
#pragma once

#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace pv {

TweenHandle TweenFill(Image& image, float fillAmount, float duration);
TweenHandle TweenAnchoredPosition(RectTransform& rect, Vec2 position, float duration);
TweenHandle TweenAlpha(Graphic& graphic, float alpha, float duration);

}  // namespace pv

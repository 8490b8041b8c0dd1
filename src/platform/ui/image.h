// Image: a sprite (or a plain rectangle) filling its UI rectangle, tinted, optionally partly filled.
#pragma once

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace pv {

enum class ImageType { Simple = 0, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
// Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
// Radial360 Bottom 0 / Right 1 / Top 2 / Left 3.

class Image : public Graphic {
public:
    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void Fields(FieldVisitor& f) override;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

    // By name through the renderer's sprite library ("ui_demo/button"); false and no change when missing.
    bool SetSprite(const std::string& name);
    void SetSprite(SpriteRef s) { sprite = std::move(s); }
    // The rectangle takes the sprite's own size (art pixels = canvas units); anchors collapse to anchorMin.
    void SetNativeSize();

    // The drawn region as a polygon in normalised rectangle coordinates (0..1, y up), fan order.
    std::vector<Vec2> FillPolygon() const;

    void DrawUi(const UiPaint& paint) override;

private:
    float fillAmount_ = 1;
};

}  // namespace pv

// Image drawing: one textured fan over the rectangle, cut down by the fill.
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_module.h"

namespace pv {

// Draws a sprite or a plain tinted rectangle as one triangle fan. FillPolygon yields the visible
// region in normalised coordinates, and DrawUi fits the rectangle to the sprite's aspect, then
// maps the points through the transform and UiPaint to target pixels. Texture coordinates come
// from the same normalised points, so a partial fill cuts the picture instead of squeezing it.
void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f("sprite", sprite);
    f("imageType", type);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount_);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
}

bool Image::SetSprite(const std::string& name) {
    auto* render = HasWorld() ? world().GetModule<RenderModule>() : nullptr;
    if (!render) return false;
    std::string error;
    SpriteRef s = render->sprites().Get(name, error);
    if (!s) {
        LogWarn(Format("image '{}': {}", gameObject()->Path(), error));
        return false;
    }
    sprite = std::move(s);
    return true;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With both anchors equal the parent's size no longer adds to the rectangle, so sizeDelta is
    // the size itself.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->width, sprite->height};
}

namespace {

// Where a ray from the centre at `degrees` leaves the unit square (normalised coordinates).
Vec2 SquareEdge(float degrees) {
    float r = degrees * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component pushes the point from the circle out to the square's side:
    // 0 degrees gives (1, 0.5), 45 gives (1, 1). The larger one is at least about 0.7, so it can't
    // be zero.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m};
}

}  // namespace

std::vector<Vec2> Image::FillPolygon() const {
    const std::vector<Vec2> full{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (type != ImageType::Filled || fillAmount_ >= 1) return full;
    float f = fillAmount_;
    if (f <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Origin 1 grows from the right: an amount of 0.25 covers 0.75..1, otherwise 0..0.25.
            float x0 = fillOrigin == 1 ? 1 - f : 0, x1 = fillOrigin == 1 ? 1 : f;
            return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
        }
        case FillMethod::Vertical: {
            float y0 = fillOrigin == 1 ? 1 - f : 0, y1 = fillOrigin == 1 ? 1 : f;
            return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
        }
        case FillMethod::Radial360: {
            // Start angles in degrees, counter-clockwise from the right, indexed by fillOrigin.
            static constexpr float kOrigin[] = {-90, 0, 90, 180};
            float a0 = kOrigin[std::clamp(fillOrigin, 0, 3)];
            float sweep = f * 360 * (fillClockwise ? -1.0f : 1.0f);
            float a1 = a0 + sweep;
            std::vector<Vec2> fan{{0.5f, 0.5f}, SquareEdge(a0)};
            float lo = std::min(a0, a1), hi = std::max(a0, a1);
            std::vector<float> corners;
            // Square corners lie at 45 plus multiples of 90; those strictly inside the sweep must
            // be fan points, or the edge would cut straight across them. Half a turn clockwise
            // from the top spans -90..90: the loop starts at -135, skips it and keeps -45 and 45.
            for (float c = std::floor((lo - 45) / 90) * 90 + 45; c < hi; c += 90)
                if (c > lo) corners.push_back(c);
            // A clockwise sweep runs from high to low angles, so the ascending corners are turned
            // round to follow it.
            if (fillClockwise) std::reverse(corners.begin(), corners.end());
            for (float c : corners)
                fan.push_back(SquareEdge(c));
            fan.push_back(SquareEdge(a1));
            return fan;
        }
    }
    return full;
}

void Image::DrawUi(const UiPaint& paint) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    RectF r = rt->rect();
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && r.w > 0 && r.h > 0) {
        float aspect = sprite->width / sprite->height;
        // A rectangle too wide for the sprite is narrowed and centred: 300 x 100 with a square
        // sprite becomes 100 wide, moved right by 100. Otherwise the height is cut the same way.
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    std::vector<Vec2> poly = FillPolygon();
    // A fill of zero gives an empty polygon, so nothing is drawn.
    if (poly.size() < 3) return;
    const Transform& t = transform();
    auto toTarget = [&](Vec2 n) {
        return paint.ToTarget(t.TransformPoint({r.x + n.x * r.w, r.y + n.y * r.h}));
    };
    Color c = DrawColor(paint);
    if (c.a <= 0) return;

    SDL_Texture* texture = nullptr;
    if (sprite) {
        // Side lengths are measured on the target, so the texture is requested at the pixel size
        // it will cover, whatever the scale or rotation. This uses the full rectangle, not the
        // filled part.
        Vec2 o = toTarget({0, 0}), ox = toTarget({1, 0}), oy = toTarget({0, 1});
        int w = std::max(1, static_cast<int>(std::lround(Vec2::Distance(o, ox))));
        int h = std::max(1, static_cast<int>(std::lround(Vec2::Distance(o, oy))));
        texture = paint.painter.SpriteTexture(*sprite.asset, w, h);
        if (!texture) return;
    }
    std::vector<Vertex> vertices;
    vertices.reserve(poly.size());
    // The polygon's y runs up and the texture's runs down, hence 1 - n.y.
    for (Vec2 n : poly)
        vertices.push_back({toTarget(n), c, {n.x, 1 - n.y}});
    std::vector<int> indices;
    // Each triangle shares point 0, the centre in a radial fill; four points give (0,1,2) and
    // (0,2,3).
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    paint.painter.DrawGeometry(vertices, indices, texture);
}

}  // namespace pv

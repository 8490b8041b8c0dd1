// Image fills, native size, the fill tween, and what actually lands in a rendered frame.
#include <SDL.h>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_tweens.h"
#include "ui_fixture.h"

namespace pv::test {
namespace {

// Area of a polygon in normalised rectangle units.
float Area(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
    return std::fabs(a) * 0.5f;
}

// Linear fills cover the amount's share of the area; a radial fill sweeps the amount's share of a turn,
// which covers the same share of the area at every eighth of a turn.
TEST(ImageFill, AreaFollowsTheAmountForEveryMethod) {
    Image img;
    img.type = ImageType::Filled;
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        img.fillMethod = m;
        bool radial = m == FillMethod::Radial360;
        for (int origin = 0; origin < (radial ? 4 : 2); ++origin) {
            img.fillOrigin = origin;
            for (float f : radial ? std::vector<float>{0.125f, 0.25f, 0.5f, 0.625f, 1.0f}
                                  : std::vector<float>{0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
                img.SetFillAmount(f);
                EXPECT_NEAR(Area(img.FillPolygon()), f, 1e-4f)
                    << static_cast<int>(m) << " " << origin << " " << f;
            }
        }
    }
    // Between the eighths the sweep's edge is at the amount's angle: 0.1 of a turn from the bottom,
    // clockwise, ends 36 degrees past straight down towards the left.
    img.fillOrigin = 0;
    img.SetFillAmount(0.1f);
    Vec2 edge = img.FillPolygon().back() - Vec2{0.5f, 0.5f};
    EXPECT_NEAR(std::atan2(edge.y, edge.x) * kRad2Deg, -90 - 36, 1e-3f);
    img.SetFillAmount(0);
    EXPECT_TRUE(img.FillPolygon().empty());
    img.SetFillAmount(3);
    EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
}

TEST(ImageFill, OriginsAndDirection) {
    Image img;
    img.type = ImageType::Filled;
    img.SetFillAmount(0.25f);
    auto maxX = [&] {
        float m = 0;
        for (Vec2 p : img.FillPolygon())
            m = std::max(m, p.x);
        return m;
    };
    auto minX = [&] {
        float m = 1;
        for (Vec2 p : img.FillPolygon())
            m = std::min(m, p.x);
        return m;
    };
    img.fillMethod = FillMethod::Horizontal;
    img.fillOrigin = 1;  // from the right
    EXPECT_FLOAT_EQ(minX(), 0.75f);
    // Radial from the bottom, clockwise: a quarter covers the bottom-left quadrant.
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = 0;
    EXPECT_FLOAT_EQ(maxX(), 0.5f);
    img.fillClockwise = false;
    EXPECT_FLOAT_EQ(minX(), 0.5f);
}

TEST(ImageFill, TweenRunsFromTheCurrentValueAndStopsWithKillAll) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    auto* img = w.Box("Bar", canvas, {0, 0}, {100, 10})->GetComponent<Image>();
    img->type = ImageType::Filled;
    img->SetFillAmount(0.2f);
    TweenFill(*img, 0.6f, 0.5f).SetEase(Ease::Linear);
    w.StepSeconds(0.25);
    EXPECT_NEAR(img->fillAmount(), 0.4f, 0.01f);
    EXPECT_EQ(Tweens(w.world).KillAll(*img), 1);
    w.StepSeconds(0.5);
    EXPECT_NEAR(img->fillAmount(), 0.4f, 0.01f);
}

TEST(Image, NativeSizeIsTheSpritesOwnSize) {
    UiWorld w;
    Object* canvas = w.MakeCanvas();
    Object* o = w.world.CreateObject("Icon", canvas);
    auto* rt = UiWorld::Rect(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* img = o->AddComponent<Image>();
    img->sprite = w.render->sprites().Add(
        "test/wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="80"></svg>)");
    img->SetNativeSize();
    w.ui->Layout();
    EXPECT_NEAR(rt->size().x, 240, 1e-3f);
    EXPECT_NEAR(rt->size().y, 80, 1e-3f);
}

// Reads one pixel of the offscreen frame (target space: origin top left).
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    Uint32 v = 0;
    SDL_LockSurface(s);
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST(ImageDraw, FilledSpriteAndOrderAppearInTheFrame) {
    UiWorld w({540, 960});
    Object* canvas = w.MakeCanvas();
    w.render->sprites().Add("test/red", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <rect width="100" height="100" fill="#ff0000"/></svg>)");
    // A red sprite over the left half of the screen, filled to 50 % from the left; a green box above it
    // in the top-right quarter of the bar.
    Object* bar = w.world.CreateObject("Bar", canvas);
    UiWorld::Rect(bar, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 200});
    auto* img = bar->AddComponent<Image>();
    ASSERT_TRUE(img->SetSprite("test/red"));
    img->type = ImageType::Filled;
    img->SetFillAmount(0.5f);
    Object* green = w.Box("Green", canvas, {270, 50}, {100, 100});
    green->GetComponent<Image>()->color = {0, 1, 0, 1};
    w.world.Step(1.0 / 60);
    SDL_Surface* frame = w.render->RenderOffscreen(540, 960);
    ASSERT_NE(frame, nullptr);
    // Canvas is 1080 × 1920 reference units on a 540 × 960 frame: half scale.
    SDL_Color left = PixelAt(frame, 100, 480), right = PixelAt(frame, 400, 480), g = PixelAt(frame, 405, 455);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 60);
    EXPECT_LT(right.r, 200);  // not filled
    EXPECT_GT(g.g, 200);
    EXPECT_LT(g.r, 60);
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

TEST(ButtonDraw, PressedButtonShrinksAboutItsPivot) {
    UiWorld w({540, 960});
    Object* canvas = w.MakeCanvas();
    Object* b = w.Box("Button", canvas, {0, 0}, {400, 400});
    b->GetComponent<Image>()->color = {0, 0, 1, 1};
    b->AddComponent<Button>()->transition = ButtonTransition::Scale;
    w.world.Step(1.0 / 60);
    // 400 canvas units = 200 px; the edge pixel at 270 + 97 is inside, and outside once scaled by 0.95.
    // The box is pure blue; the sky behind it has plenty of red.
    auto blue = [&] { return PixelAt(w.render->RenderOffscreen(540, 960), 270 + 97, 480).r < 60; };
    EXPECT_TRUE(blue());
    w.Press({270, 480});  // UI space is the 540 × 960 screen here
    EXPECT_TRUE(b->GetComponent<Button>()->pressed());
    EXPECT_FALSE(blue());
    EXPECT_LT(PixelAt(w.render->RenderOffscreen(540, 960), 270 + 90, 480).r, 60);
    w.Release({270, 480});
    EXPECT_TRUE(blue());
}

}  // namespace
}  // namespace pv::test

namespace pv::test {
namespace {

// A label turns with its rectangle: a line of text in a wide box, then the box turned a quarter.
TEST(LabelDraw, TextTurnsWithItsRectangle) {
    UiWorld w({540, 960});
    Object* canvas = w.MakeCanvas();
    Object* o = w.world.CreateObject("Label", canvas);
    UiWorld::Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 120});
    auto* label = o->AddComponent<Label>();
    label->text = "MMMMMMMMMM";
    label->fontSize = 80;
    label->color = {0, 0, 0, 1};
    // The extent of the dark (text) pixels.
    auto extent = [&] {
        w.world.Step(1.0 / 60);
        SDL_Surface* f = w.render->RenderOffscreen(540, 960);
        int x0 = 540, x1 = -1, y0 = 960, y1 = -1;
        for (int y = 0; y < 960; y += 2)
            for (int x = 0; x < 540; x += 2) {
                SDL_Color c = PixelAt(f, x, y);
                if (c.r + c.g + c.b > 150) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        return Vec2{static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    };
    Vec2 upright = extent();
    EXPECT_GT(upright.x, 250);
    EXPECT_LT(upright.y, 60);
    o->transform().SetLocalRotation(90);
    Vec2 turned = extent();
    EXPECT_NEAR(turned.x, upright.y, 6);
    EXPECT_NEAR(turned.y, upright.x, 6);
}

}  // namespace
// A hidden popup prepared while the frames before it draw opens in a frame that makes no raster, and looks
// the same as one opened unprepared (which makes its rasters in that frame).
TEST(PrepareUi, HiddenPopupOpensWithItsRastersMade) {
    struct Opened {
        size_t made = 0;
        std::vector<uint32_t> pixels;
    };
    auto open = [](bool prepare) {
        UiWorld w({540, 960});
        Object* canvas = w.MakeCanvas();
        Object* popup = w.Box("Popup", canvas, {0, 0}, {800, 1000});
        EXPECT_TRUE(popup->GetComponent<Image>()->SetSprite("ui/panel"));
        Object* button = w.Box("Button", popup, {0, -300}, {500, 140});
        EXPECT_TRUE(button->GetComponent<Image>()->SetSprite("ui/button_green"));
        Object* hidden = w.Box("Hidden", popup, {0, 300}, {300, 300});
        EXPECT_TRUE(hidden->GetComponent<Image>()->SetSprite("ui/coin"));
        hidden->SetActive(false);
        popup->SetActive(false);
        w.world.Step(1.0 / 60);
        w.render->RenderOffscreen(540, 960);
        if (prepare) w.ui->PrepareToShow(popup);
        for (int i = 0; i < 600 && w.ui->preparationsPending() > 0; ++i) {
            w.world.Step(1.0 / 60);
            w.render->RenderOffscreen(540, 960);
        }
        EXPECT_EQ(w.ui->preparationsPending(), 0u);
        RenderContext* ctx = w.render->offscreenContext();
        size_t before = ctx->rasterCount() + ctx->rotatedCount();
        popup->SetActive(true);
        w.world.Step(1.0 / 60);
        SDL_Surface* f = w.render->RenderOffscreen(540, 960);
        Opened o;
        o.made = ctx->rasterCount() + ctx->rotatedCount() - before;
        for (int y = 0; y < f->h; ++y)
            for (int x = 0; x < f->w; ++x)
                o.pixels.push_back(PixelAt(f, x, y).r | PixelAt(f, x, y).g << 8 | PixelAt(f, x, y).b << 16);
        return o;
    };
    Opened prepared = open(true), cold = open(false);
    EXPECT_EQ(prepared.made, 0u);
    EXPECT_EQ(cold.made, 4u);  // the panel and the button, each sized and at its drawn size
    EXPECT_TRUE(prepared.pixels == cold.pixels);
}

}  // namespace pv::test

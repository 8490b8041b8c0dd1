// Offscreen frames: the PNG's size, and that sprites, masks and lines land where the camera says.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

// Reads the pixel that holds a target position by dropping the fraction. A position off the
// surface gives transparent black instead of a read outside the buffer, so a check that expects a
// full channel there fails.
SDL_Color PixelAt(SDL_Surface* s, Vec2 target) {
    int x = static_cast<int>(target.x), y = static_cast<int>(target.y);
    SDL_Color c{0, 0, 0, 0};
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return c;
    SDL_LockSurface(s);
    Uint32 px = 0;
    // Rows are pitch bytes apart, which can be more than the width times the pixel size, so the
    // offset is counted in bytes. SDL_GetRGBA then decodes by the surface's own format, and the
    // tests need not know the channel order.
    std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

const char* kWhiteSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect width="100" height="100" fill="#ffffff"/></svg>)";

TEST(Screenshot, DemoSceneWritesA540x960Png) {
    RenderWorld rw;
    ASSERT_NE(rw.render, nullptr);
    ASSERT_TRUE(rw.world->LoadSceneNow("Demo"));
    rw.world->Step(1.0 / 60);
    auto path = TempPng("demo");
    // A picture left by an earlier run would let the load below succeed even if nothing was
    // written now.
    std::filesystem::remove(path);
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*rw.world, path.string(), error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
}

TEST(Screenshot, TakesTheShapeOfTheScreen) {
    RenderWorld rw;
    // No scene is loaded here: the size of the picture has to follow the screen size alone, not
    // the 540 × 960 of the demo test.
    rw.render->SetScreenSize(443, 960);
    std::string error;
    auto path = TempPng("square_window");
    ASSERT_TRUE(SaveScreenshot(*rw.world, path.string(), error)) << error;
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 443);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);
}

TEST(Screenshot, UnwritablePathIsAnError) {
    RenderWorld rw;
    std::string error;
    // The parent folder does not exist, so the save must return false and also say why.
    EXPECT_FALSE(SaveScreenshot(*rw.world, "/nonexistent-dir/x/shot.png", error));
    EXPECT_FALSE(error.empty());
}

TEST(Screenshot, SpriteAndMaskPixels) {
    RenderWorld rw;
    World& w = *rw.world;
    // With 10 units of half-height, 960 rows give 48 px per unit, and 540 columns show about 5.6
    // units to each side. Both squares, reaching out to x = ±4, are in view.
    Camera* cam = AddMainCamera(w);
    SpriteRef square = rw.render->sprites().Add("test/square", kWhiteSquare);

    // A 2 × 2 square at (-3, 0); a masked one at (3, 0) visible only inside a 1 × 1 mask at (3, 0).
    Object* a = w.CreateObject("A");
    a->transform().SetPosition({-3, 0, 0});
    a->transform().SetLocalScale({2, 2, 1});
    auto* as = a->AddComponent<SpriteRenderer>();
    as->sprite = square;
    as->color = {1, 0, 0, 1};
    Object* b = w.CreateObject("B");
    b->transform().SetPosition({3, 0, 0});
    b->transform().SetLocalScale({2, 2, 1});
    auto* bs = b->AddComponent<SpriteRenderer>();
    bs->sprite = square;
    bs->color = {0, 1, 0, 1};
    bs->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    Object* m = w.CreateObject("M");
    m->transform().SetPosition({3, 0, 0});
    // The mask keeps scale 1 and so spans x 2.5 to 3.5, while the sprite spans 2 to 4. The sample
    // at 3.3 is inside both, the one at 3.8 only in the sprite.
    m->AddComponent<SpriteMask>()->sprite = square;
    w.Step(1.0 / 60);

    SDL_Surface* s = rw.render->RenderOffscreen(540, 960);
    ASSERT_NE(s, nullptr);
    View v = cam->ViewFor(540, 960);
    struct Case {
        Vec2 world;
        int r, g, b;
    } cases[] = {
        {{-3, 0}, 255, 0, 0},                                // sprite centre
        {{-3.8f, 0.8f}, 255, 0, 0},                          // inside its 2 × 2 extent
        {{-4.3f, 0}, 0, 0, 255},                             // just outside it
        {{3, 0}, 0, 255, 0},                                 // masked sprite inside the mask
        {{3.3f, 0.3f}, 0, 255, 0},  {{3.8f, 0}, 0, 0, 255},  // masked sprite outside the mask: hidden
    };
    for (auto& c : cases) {
        SDL_Color px = PixelAt(s, v.WorldToTarget(c.world));
        EXPECT_EQ(px.r, c.r) << c.world.x << "," << c.world.y;
        EXPECT_EQ(px.g, c.g) << c.world.x << "," << c.world.y;
        EXPECT_EQ(px.b, c.b) << c.world.x << "," << c.world.y;
    }
    // Turned by 45°, the square becomes a diamond: its tips reach past the upright square's sides, its
    // old corners are empty.
    a->transform().SetRotation(45);
    w.Step(1.0 / 60);
    s = rw.render->RenderOffscreen(540, 960);
    // The half-diagonal of a 2 × 2 square is about 1.41, so the tips at 1.3 are red. At (0.85,
    // 0.85) the offsets add up to 1.7, more than 1.41, so that point is outside the diamond and
    // shows the blue background.
    EXPECT_EQ(PixelAt(s, v.WorldToTarget({-3 + 1.3f, 0})).r, 255);
    EXPECT_EQ(PixelAt(s, v.WorldToTarget({-3 + 0.85f, 0.85f})).b, 255);
    EXPECT_EQ(PixelAt(s, v.WorldToTarget({-3, 1.3f})).r, 255);

    // Flip the interaction: now only the part outside the mask shows.
    bs->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    w.Step(1.0 / 60);
    s = rw.render->RenderOffscreen(540, 960);
    // The two samples swap roles: the centre, under the mask, shows the background, and 3.8 shows
    // the green sprite.
    EXPECT_EQ(PixelAt(s, v.WorldToTarget({3, 0})).b, 255);
    EXPECT_EQ(PixelAt(s, v.WorldToTarget({3.8f, 0})).g, 255);
}

TEST(Screenshot, OpaqueLinesCoverTranslucentLinesBlend) {
    RenderWorld rw;
    World& w = *rw.world;
    Camera* cam = AddMainCamera(w);
    auto line = [&](float y, Color c) {
        auto* lr = w.CreateObject("L")->AddComponent<LineRenderer>();
        // The middle point is lifted by 0.01, so the line has a slight bend and is not perfectly
        // straight. The samples at x = 1 lie away from that joint.
        lr->points = {{-4, y, 0}, {0, y + 0.01f, 0}, {4, y, 0}};
        lr->startWidth = lr->endWidth = 1;
        lr->startColor = lr->endColor = c;
    };
    line(2, {1, 0, 0, 1});
    line(-2, {1, 0, 0, 0.5f});
    w.Step(1.0 / 60);
    SDL_Surface* s = rw.render->RenderOffscreen(540, 960);
    View v = cam->ViewFor(540, 960);
    SDL_Color opaque = PixelAt(s, v.WorldToTarget({1, 2}));
    EXPECT_EQ(opaque.r, 255);
    EXPECT_EQ(opaque.b, 0);
    SDL_Color half = PixelAt(s, v.WorldToTarget({1, -2}));
    // Half-transparent red over pure blue gives 0.5 × 255 ≈ 128 in both channels. Blending the
    // line twice at this point would give about 191 red and 64 blue.
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 128, 2);
}

TEST(Screenshot, LineEdgesFadeWithoutWidening) {
    RenderWorld rw;
    World& w = *rw.world;
    Camera* cam = AddMainCamera(w);
    // A red line 0.5 units (24 px) wide rising at 30°.
    auto* lr = w.CreateObject("L")->AddComponent<LineRenderer>();
    lr->points = {{-4, -2, 0}, {4, -2 + 8 * std::tan(30 * kDeg2Rad), 0}};
    lr->startWidth = lr->endWidth = 0.5f;
    lr->startColor = lr->endColor = {1, 0, 0, 1};
    w.Step(1.0 / 60);
    SDL_Surface* s = rw.render->RenderOffscreen(540, 960);
    View v = cam->ViewFor(540, 960);
    int blended = 0, columns = 0;
    // The columns run from -2 to 2, well clear of the line's ends at x = ±4, where the cap would
    // change the height of the red run.
    for (float x = -2; x <= 2; x += 0.1f) {
        // Down the column through the line: the red run is the line's width across, within a pixel, and
        // its upper edge has a pixel between red and the background.
        Vec2 mid = v.WorldToTarget({x, -2 + (x + 4) * std::tan(30 * kDeg2Rad)});
        // The line's centre at this x, taken from the same slope as its end points. The 60 rows
        // around it hold the run of about 28 px with room on both sides, so a line drawn too wide
        // is counted too.
        int px = static_cast<int>(mid.x), red = 0;
        bool edge = false;
        for (int y = static_cast<int>(mid.y) - 30; y < static_cast<int>(mid.y) + 30; ++y) {
            // Half a pixel is added to aim at the pixel's centre, so the truncation in PixelAt
            // lands on exactly this column and row.
            SDL_Color c = PixelAt(s, {static_cast<float>(px) + 0.5f, static_cast<float>(y) + 0.5f});
            red += c.r > 200;
            // Rows grow downwards, so y < mid.y keeps to the upper edge. A red value between 40
            // and 215 counts as a blend of line and background.
            edge |= c.r > 40 && c.r < 215 && y < mid.y;
        }
        // 24 / cos 30° is about 27.7 px. Fading added outside the line at full strength would push
        // the count beyond the 2 px allowed.
        float across = 24 / std::cos(30 * kDeg2Rad);  // the vertical extent of a 24 px line at 30°
        EXPECT_NEAR(red, across, 2.0f) << "at x " << x;
        blended += edge;
        ++columns;
    }
    // In some columns the edge falls almost on a pixel border and leaves no clear blend, so more
    // than three quarters of the roughly 40 columns is enough.
    EXPECT_GT(blended, columns * 3 / 4);
}

}  // namespace
}  // namespace pv::test

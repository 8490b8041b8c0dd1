// Sprite masks by alpha: a square shown inside (or outside) a round mask keeps (or loses) exactly the round
// part, on every kind of target that can mask by alpha; the others fall back to the mask's rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_mask.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <rect width="100" height="100" fill="#ffffff"/></svg>)";
const char* kDisc = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
  <circle cx="50" cy="50" r="50" fill="#000000"/></svg>)";

// One drawing surface: a software renderer over a surface (compositing into it), or an accelerated
// renderer on a hidden window where this machine has one.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool composite = false, video = false;
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Color Pixel(int x, int y) const {
        Uint32 v = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
        return {static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 8), static_cast<Uint8>(v), 255};
    }
};

std::unique_ptr<Target> SoftwareTarget(bool composite) {
    auto t = std::make_unique<Target>();
    t->surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    t->renderer = SDL_CreateSoftwareRenderer(t->surface);
    t->composite = composite;
    return t;
}

std::unique_ptr<Target> AcceleratedTarget() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    auto t = std::make_unique<Target>();
    t->video = true;
    t->window = SDL_CreateWindow("mask test", 0, 0, 200, 200, SDL_WINDOW_HIDDEN);
    if (!t->window) return nullptr;
    t->renderer = SDL_CreateRenderer(t->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!t->renderer) return nullptr;
    return t;
}

// Draws a red square over (40, 40)-(160, 160) on blue, masked by a disc of the same place.
void DrawMaskedSquare(Target& t, bool inside, bool& masked) {
    SpriteLibrary sprites(std::filesystem::path(PV_DATA_DIR) / "art");
    FontRegistry fonts(FontSettings::FromJson(nlohmann::json::object(), PV_DATA_DIR));
    SpriteRef square = sprites.Add("test/mask_square", kSquare);
    SpriteRef disc = sprites.Add("test/mask_disc", kDisc);
    RenderContext ctx(t.renderer, sprites, fonts);
    if (t.composite) ctx.SetCompositeTarget(t.surface);
    Painter painter(ctx, View::Make(200, 200, {0, 0}, 10));
    painter.Clear({0, 0, 1, 1});
    RectF dst{40, 40, 120, 120};
    masked = painter.BeginMaskLayer(dst);
    if (masked) {
        painter.DrawSprite(*square.asset, dst, 0, {1, 0, 0, 1});
        painter.AddMaskCoverage(*disc.asset, dst, 0, false, false, {0.5f, 0.5f});
        painter.EndMaskLayer(inside);
    }
    SDL_RenderFlush(t.renderer);
}

TEST(AlphaMask, ShapeOfTheMaskOnEveryTarget) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Target>()> make;
        bool canMask;
    } cases[] = {
        {"software, composited", [] { return SoftwareTarget(true); }, true},
        {"software through SDL", [] { return SoftwareTarget(false); }, false},
        {"accelerated", AcceleratedTarget, true},
    };
    for (const Case& c : cases) {
        for (bool inside : {true, false}) {
            std::unique_ptr<Target> t = c.make();
            if (!t || !t->renderer) {
                std::printf("[ skipped  ] %s: no such renderer here\n", c.name);
                continue;
            }
            bool masked = false;
            DrawMaskedSquare(*t, inside, masked);
            EXPECT_EQ(masked, c.canMask) << c.name;
            if (!masked) continue;
            SDL_Color centre = t->Pixel(100, 100), corner = t->Pixel(45, 45), outside = t->Pixel(20, 100);
            SDL_Color edge = t->Pixel(100, 41);  // just inside the disc's top
            SCOPED_TRACE(std::string(c.name) + (inside ? ", inside" : ", outside"));
            EXPECT_EQ(outside.b, 255);  // never drawn
            if (inside) {
                EXPECT_GT(centre.r, 240);
                EXPECT_LT(centre.b, 15);
                EXPECT_GT(edge.r, 200);
                EXPECT_LT(corner.r, 15);  // in the square and the disc's box, outside the disc
                EXPECT_GT(corner.b, 240);
            } else {
                EXPECT_LT(centre.r, 15);
                EXPECT_GT(centre.b, 240);
                EXPECT_GT(corner.r, 240);
                EXPECT_LT(corner.b, 15);
            }
        }
    }
}

// Through the scene: a dog-eye arrangement, a pupil inside a round eye hole, moved to the hole's corner.
TEST(AlphaMask, SceneSpritesFollowTheMaskShape) {
    RenderWorld rw;
    World& w = *rw.world;
    Camera* cam = AddMainCamera(w);
    rw.render->sprites().Add("test/mask_square", kSquare);
    SpriteRef disc = rw.render->sprites().Add("test/mask_disc", kDisc);
    Object* hole = w.CreateObject("Hole");
    hole->transform().SetLocalScale({4, 4, 1});
    hole->AddComponent<SpriteMask>()->sprite = disc;
    Object* pupil = w.CreateObject("Pupil");
    pupil->transform().SetPosition({1.6f, 1.6f, 0});
    pupil->transform().SetLocalScale({1, 1, 1});
    auto* sr = pupil->AddComponent<SpriteRenderer>();
    sr->sprite = rw.render->sprites().Get("test/mask_square");
    sr->color = {1, 0, 0, 1};
    sr->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    w.Step(1.0 / 60);
    SDL_Surface* s = rw.render->RenderOffscreen(540, 960);
    View v = cam->ViewFor(540, 960);
    auto red = [&](Vec2 world) {
        Vec2 p = v.WorldToTarget(world);
        Uint32 px =
            static_cast<Uint32*>(s->pixels)[static_cast<int>(p.y) * s->pitch / 4 + static_cast<int>(p.x)];
        return (px >> 16 & 0xFF) > 200;
    };
    // The hole is a disc of radius 2: (1.2, 1.2) is inside it, (1.9, 1.9) in its box but outside it.
    EXPECT_TRUE(red({1.2f, 1.2f}));
    EXPECT_FALSE(red({1.9f, 1.9f}));
}

}  // namespace
}  // namespace pv::test

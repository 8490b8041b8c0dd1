// Sprite compositing on software targets: the vector rows agree with the plain ones, the result is the
// straight-alpha "over" of the renderer's blend mode, and nothing outside the clip or the image changes.
#include "platform/render/composite.h"

#include "platform/render/painter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace pv {
namespace {

uint32_t Pack(int a, int r, int g, int b) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b);
}

int Channel(uint32_t p, int k) {
    return static_cast<int>((p >> (8 * k)) & 0xFF);
}

// A random premultiplied pixel, with clear and opaque ones mixed in.
uint32_t RandomPremultiplied(std::mt19937& rng) {
    int kind = static_cast<int>(rng() % 4);
    if (kind == 0) return 0;
    int a = kind == 1 ? 255 : static_cast<int>(rng() % 256);
    auto c = [&] { return a == 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(a + 1)); };
    return Pack(a, c(), c(), c());
}

TEST(Composite, VectorRowsMatchPlainRows) {
    std::mt19937 rng(5);
    const uint16_t tints[][4] = {{255, 255, 255, 255}, {128, 64, 255, 200}, {0, 0, 0, 0}, {30, 90, 150, 160}};
    for (int n : {0, 1, 3, 4, 5, 8, 15, 37, 64}) {
        for (int t = -1; t < 4; ++t) {
            const uint16_t* factor = t < 0 ? nullptr : tints[t];
            std::vector<uint32_t> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                src[static_cast<size_t>(i)] = RandomPremultiplied(rng);
                dst[static_cast<size_t>(i)] = static_cast<uint32_t>(rng());
            }
            // Whole blocks of clear and of opaque pixels take the shortcuts.
            if (n >= 8) {
                std::fill(src.begin(), src.begin() + 4, 0u);
                std::fill(src.begin() + 4, src.begin() + 8, Pack(255, 10, 20, 30));
            }
            std::vector<uint32_t> plain = dst, fast = dst;
            BlendRowPlain(plain.data(), src.data(), n, factor);
            BlendRow(fast.data(), src.data(), n, factor);
            EXPECT_EQ(fast, plain) << "n " << n << " tint " << t;
        }
    }
}

struct Target {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 6, 32, SDL_PIXELFORMAT_ARGB8888);
    ~Target() { SDL_FreeSurface(s); }
    uint32_t& at(int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x]; }
};

TEST(Composite, StraightAlphaOverInsideClipAndTarget) {
    Target t;
    const uint32_t background = Pack(255, 40, 200, 90);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            t.at(x, y) = background;
    // A 5 × 3 image of one straight colour at varying alpha (a clear pixel, a half one, an opaque one...).
    const int sr = 250, sg = 20, sb = 100;
    PremultipliedImage img;
    img.w = 5, img.h = 3;
    for (int i = 0; i < 15; ++i) {
        int a = (i * 61) % 256;
        auto pm = [&](int c) { return static_cast<int>(std::lround(c * a / 255.0)); };
        img.pixels.push_back(Pack(a, pm(sr), pm(sg), pm(sb)));
    }
    img.ComputeSpans();
    struct Case {
        const char* what;
        int x, y;
        PixelRect clip;
        Color tint;
    } cases[] = {
        {"inside", 1, 1, {0, 0, 8, 6}, Color::White()},
        {"over the left and bottom edges", -2, 4, {0, 0, 8, 6}, Color::White()},
        {"clipped", 1, 1, {2, 2, 2, 1}, Color::White()},
        {"tinted half transparent", 2, 0, {0, 0, 8, 6}, Color{1, 0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                t.at(x, y) = background;
        Composite(t.s, img, c.x, c.y, c.clip, c.tint);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                int ix = x - c.x, iy = y - c.y;
                bool covered = ix >= 0 && iy >= 0 && ix < img.w && iy < img.h && x >= c.clip.x &&
                               y >= c.clip.y && x < c.clip.x + c.clip.w && y < c.clip.y + c.clip.h;
                uint32_t got = t.at(x, y);
                if (!covered) {
                    EXPECT_EQ(got, background) << c.what << " at " << x << "," << y;
                    continue;
                }
                double a = Channel(img.pixels[static_cast<size_t>(iy * img.w + ix)], 3) / 255.0 * c.tint.a;
                const double straight[3] = {sb * c.tint.b, sg * c.tint.g, sr * c.tint.r};
                for (int k = 0; k < 3; ++k) {
                    double want = straight[k] * a + Channel(background, k) * (1 - a);
                    EXPECT_NEAR(Channel(got, k), want, 1.6)
                        << c.what << " at " << x << "," << y << " channel " << k;
                }
                EXPECT_EQ(Channel(got, 3), 255) << c.what;
            }
        }
    }
}

TEST(Composite, TrianglesCoverEachPixelOnceAndInterpolateColour) {
    Target t;
    auto fillAll = [&](uint32_t v) {
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                t.at(x, y) = v;
    };
    // A translucent 6 × 4 rectangle from two triangles sharing a diagonal, at fractional corners: every
    // pixel centre inside is blended exactly once (a seam would blend twice), none outside.
    const uint32_t black = Pack(255, 0, 0, 0);
    fillAll(black);
    Color half{1, 1, 1, 0.5f};
    std::vector<ColorVertex> quad = {
        {1.2f, 0.9f, half}, {7.2f, 0.9f, half}, {7.2f, 4.9f, half}, {1.2f, 4.9f, half}};
    FillTriangles(t.s, {0, 0, 8, 6}, quad, {0, 1, 2, 0, 2, 3});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x + 0.5f >= 1.2f && x + 0.5f < 7.2f && y + 0.5f >= 0.9f && y + 0.5f < 4.9f;
            EXPECT_EQ(Channel(t.at(x, y), 2), inside ? 128 : 0) << x << "," << y;
        }
    // The same rectangle clipped to its right half, then a red-to-blue gradient across it.
    fillAll(black);
    FillTriangles(t.s, {4, 0, 4, 6}, quad, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(Channel(t.at(3, 2), 2), 0);
    EXPECT_EQ(Channel(t.at(4, 2), 2), 128);
    Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    std::vector<ColorVertex> ramp = {{0, 0, red}, {8, 0, blue}, {8, 6, blue}, {0, 6, red}};
    FillTriangles(t.s, {0, 0, 8, 6}, ramp, {0, 1, 2, 0, 2, 3});
    for (int x = 0; x < 8; ++x) {
        double f = (x + 0.5) / 8;
        EXPECT_NEAR(Channel(t.at(x, 3), 2), 255 * (1 - f), 1.0) << x;
        EXPECT_NEAR(Channel(t.at(x, 3), 0), 255 * f, 1.0) << x;
    }
    // Indices out of range and degenerate triangles draw nothing.
    fillAll(black);
    FillTriangles(t.s, {0, 0, 8, 6}, ramp, {0, 1, 9, 0, 0, 1});
    EXPECT_EQ(t.at(4, 1), black);
    // So do corners at infinity or not a number; corners far off still fill what they cover.
    float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    FillTriangles(t.s, {0, 0, 8, 6}, {{0, 0, red}, {inf, 0, red}, {0, nan, red}}, {});
    EXPECT_EQ(t.at(1, 1), black);
    FillTriangles(t.s, {0, 0, 8, 6}, {{-1e9f, -1e9f, red}, {1e9f, -1e9f, red}, {0, 1e9f, red}}, {});
    EXPECT_EQ(Channel(t.at(4, 3), 2), 255);
}

// A sprite drawn at a new size every frame (a punch-scale, a zoom) leaves a raster per size; the caches
// keep to their pixel budgets, dropping the oldest, and what was just made stays usable.
TEST(RasterCache, KeepsToItsPixelBudget) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SpriteLibrary sprites(std::filesystem::path(PV_DATA_DIR) / "art");
        FontRegistry fonts(FontSettings::FromJson(nlohmann::json::object(), PV_DATA_DIR));
        RenderContext ctx(renderer, sprites, fonts);
        ctx.SetCompositeTarget(target);
        ctx.SetRasterBudget(1 << 20, 1 << 20);
        SpriteRef square = sprites.Add("test/budget_square", R"(<svg xmlns="http://www.w3.org/2000/svg"
            width="10" height="10"><rect width="10" height="10" fill="#ff0000"/></svg>)");
        for (int size = 100; size < 200; size += 3) {
            auto* r = ctx.RotatedRaster(*square.asset, size, size, 0, false, false, true);
            ASSERT_NE(r, nullptr);
            ASSERT_NE(r->image, nullptr);
            EXPECT_EQ(r->image->w, size);
            EXPECT_EQ(r->image->pixels[static_cast<size_t>(size / 2 * size + size / 2)],
                      Pack(255, 255, 0, 0));
            EXPECT_LE(ctx.rasterBytes(), size_t{2} << 20) << "at size " << size;
        }
        EXPECT_LT(ctx.rotatedCount(), 20u);  // 34 sizes were made
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(Composite, TexturedTrianglesSampleMultiplyAndBlend) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    auto at = [&](int x, int y) -> uint32_t& {
        return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
    };
    auto fill = [&](uint32_t v) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                at(x, y) = v;
    };
    // A 2 × 2 texture: red, green / blue, clear.
    PremultipliedImage tex;
    tex.w = tex.h = 2;
    tex.pixels = {Pack(255, 255, 0, 0), Pack(255, 0, 255, 0), Pack(255, 0, 0, 255), 0};
    tex.ComputeSpans();
    const uint32_t grey = Pack(255, 100, 100, 100);
    auto quad = [&](Color c, float u1) {
        std::vector<TexturedVertex> v = {
            {0, 0, c, 0, 0}, {40, 0, c, u1, 0}, {40, 40, c, u1, 1}, {0, 40, c, 0, 1}};
        FillTexturedTriangles(s, {0, 0, 40, 40}, v, {0, 1, 2, 0, 2, 3}, tex);
    };
    fill(grey);
    quad(Color::White(), 1);
    EXPECT_EQ(at(5, 5), Pack(255, 255, 0, 0));   // near the red texel's centre
    EXPECT_EQ(at(34, 5), Pack(255, 0, 255, 0));  // green
    EXPECT_EQ(at(5, 34), Pack(255, 0, 0, 255));  // blue
    EXPECT_EQ(at(34, 34), grey);                 // the clear texel leaves the target
    // Pixel 20's centre is texel 0.525 of the way from red's centre to green's.
    EXPECT_NEAR(Channel(at(20, 5), 2), 255 * 0.475, 1.5);
    EXPECT_NEAR(Channel(at(20, 5), 1), 255 * 0.525, 1.5);
    // The vertex colour multiplies: half-transparent white over grey gives half red, half grey.
    fill(grey);
    quad({1, 1, 1, 0.5f}, 1);
    EXPECT_NEAR(Channel(at(5, 5), 2), (255 + 100) / 2.0, 1.5);
    EXPECT_NEAR(Channel(at(5, 5), 1), 100 / 2.0, 1.5);
    // Coordinates past the texture's edge repeat its edge texels.
    fill(grey);
    quad(Color::White(), 3);
    EXPECT_EQ(at(38, 5), Pack(255, 0, 255, 0));
    SDL_FreeSurface(s);
}

// Upright quads of one colour showing a sprite texture (UI images and their fills) are drawn as the sprite
// itself, clipped to the quad: the same picture as the textured triangles, flips and fills included.
TEST(Composite, UprightTexturedQuadsShowTheRightPartOfTheSprite) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        SpriteLibrary sprites(std::filesystem::path(PV_DATA_DIR) / "art");
        FontRegistry fonts(FontSettings::FromJson(nlohmann::json::object(), PV_DATA_DIR));
        RenderContext ctx(renderer, sprites, fonts);
        ctx.SetCompositeTarget(target);
        SpriteRef halves =
            sprites.Add("test/halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40">
            <rect width="50" height="40" fill="#ff0000"/><rect x="50" width="50" height="40" fill="#0000ff"/></svg>)");
        SDL_Texture* tex = ctx.SpriteTexture(*halves.asset, 100, 40);
        ASSERT_NE(tex, nullptr);
        struct Case {
            const char* what;
            float x1, u0, u1;      // the quad spans x 0..x1 with u0..u1 across
            uint32_t left, right;  // colours at x 5 and x 75 (grey: not drawn)
        } cases[] = {
            {"whole", 100, 0, 1, Pack(255, 255, 0, 0), Pack(255, 0, 0, 255)},
            {"flipped", 100, 1, 0, Pack(255, 0, 0, 255), Pack(255, 255, 0, 0)},
            {"left half filled", 50, 0, 0.5f, Pack(255, 255, 0, 0), Pack(255, 100, 100, 100)},
        };
        for (const Case& c : cases) {
            Painter painter(ctx, View::Make(100, 40, {0, 0}, 10));
            painter.Clear({100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1});
            std::vector<Vertex> v = {{{0, 0}, Color::White(), {c.u0, 0}},
                                     {{c.x1, 0}, Color::White(), {c.u1, 0}},
                                     {{c.x1, 40}, Color::White(), {c.u1, 1}},
                                     {{0, 40}, Color::White(), {c.u0, 1}}};
            painter.DrawGeometry(v, {0, 1, 2, 0, 2, 3}, tex);
            const uint32_t* px = static_cast<const uint32_t*>(target->pixels);
            EXPECT_EQ(px[20 * target->pitch / 4 + 5], c.left) << c.what;
            EXPECT_EQ(px[20 * target->pitch / 4 + 75], c.right) << c.what;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(Composite, OnlyPlain32BitTargets) {
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(CompositePixels(other), nullptr);
    EXPECT_EQ(CompositePixels(nullptr), nullptr);
    EXPECT_NE(CompositePixels(argb), nullptr);
    SDL_FreeSurface(other);
    SDL_FreeSurface(argb);
}

}  // namespace
}  // namespace pv

// Sprite sizes from SVG files, world bounds under transforms, and sprites named in data files.
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

// Each row goes through ParseSvgSize, which returns whether a size was found and writes it to two
// float references. Percent widths count as no size, so the viewBox decides by its last two
// numbers: "-10 -10 40 80" gives 40 by 80, with the origin playing no part. One unusable attribute
// drops the pair: width="." beside height="10" yields 30 by 20 from the viewBox, not 30 by 10.
TEST(Sprite, SvgSizeFromAttributesOrViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        float w, h;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"></svg>)", true, 200, 100},
        {R"(<svg width='64px' height='32px'></svg>)", true, 64, 32},
        {R"(<svg viewBox="0 0 300 150"></svg>)", true, 300, 150},
        {R"(<svg width="100%" height="100%" viewBox="-10 -10 40 80"></svg>)", true, 40, 80},
        {R"(<svg width="100%"></svg>)", false, 0, 0},
        // Malformed numbers give no size instead of an exception out of the scene load.
        {R"(<svg width="." height="10" viewBox="0 0 30 20"></svg>)", true, 30, 20},
        {R"(<svg width="1000000000000000000000000000000000000000000" height="5"></svg>)", false, 0, 0},
        {R"(<svg viewBox="0 0 e ."></svg>)", false, 0, 0},
        {R"(<html></html>)", false, 0, 0},
    };
    for (auto& c : cases) {
        float w = 0, h = 0;
        EXPECT_EQ(SpriteLibrary::ParseSvgSize(c.svg, w, h), c.ok) << c.svg;
        // The zeros in failing rows are filler; what w and h hold after a failure is not checked.
        if (!c.ok) continue;
        EXPECT_FLOAT_EQ(w, c.w) << c.svg;
        EXPECT_FLOAT_EQ(h, c.h) << c.svg;
    }
}

// The 200 by 100 art covers 2 by 1 units, so 100 SVG units make one world unit. In the second row
// the half size 1 by 0.5 doubles to 2 by 1, and around (3, -2) that gives (1, -3) to (5, -1). A
// quarter turn swaps the extents, and a negative scale must still leave min below max.
TEST(Sprite, BoundsFollowSizeScaleAndRotation) {
    RenderWorld rw;
    SpriteRef s = rw.render->sprites().Add("t/wide", R"(<svg width="200" height="100"></svg>)");
    Object* o = rw.world->CreateObject("S");
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = s;
    struct Case {
        Vec3 pos;
        Vec3 scale;
        float rot;
        Vec2 size;  // explicit size, (0,0) = the sprite's
        Vec2 min, max;
    } cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 0, {0, 0}, {-1, -0.5f}, {1, 0.5f}},
        {{3, -2, 0}, {2, 2, 1}, 0, {0, 0}, {1, -3}, {5, -1}},
        {{0, 0, 0}, {1, 1, 1}, 90, {0, 0}, {-0.5f, -1}, {0.5f, 1}},
        {{0, 0, 0}, {1, 1, 1}, 0, {4, 4}, {-2, -2}, {2, 2}},
        {{0, 0, 0}, {-1, 1, 1}, 0, {0, 0}, {-1, -0.5f}, {1, 0.5f}},
    };
    for (auto& c : cases) {
        o->transform().SetPosition(c.pos);
        o->transform().SetLocalScale(c.scale);
        o->transform().SetRotation(c.rot);
        // Assigned in every row because the renderer is shared: the 4 by 4 override would
        // otherwise leak into the mirrored row, which expects the sprite's own size.
        sr->size = c.size;
        Bounds2D b = sr->bounds();
        EXPECT_NEAR(b.min.x, c.min.x, 1e-4);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-4);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-4);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-4);
    }
}

TEST(Sprite, NamedByStringInDataFiles) {
    RenderWorld rw;
    auto& loader = rw.world->GetModule<DataModule>()->loader();
    LoadedScene scene;
    std::string error;
    nlohmann::json doc = {
        {"objects",
         {{{"name", "A"},
           {"components", {{{"type", "SpriteRenderer"}, {"sprite", "demo/star"}, {"flipX", true}}}}}}}};
    ASSERT_TRUE(loader.Build(doc, "inline", scene, error)) << error;
    auto* sr = scene.roots[0]->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite.name(), "demo/star");
    // The width proves that the name was resolved to loaded art during Build, not merely stored.
    EXPECT_FLOAT_EQ(sr->sprite->width, 120);
    EXPECT_TRUE(sr->flipX);

    for (const char* bad : {"demo/missing", "../scenes/Demo", "/etc/passwd"}) {
        LoadedScene s2;
        // Only this field differs from the document that built above, so the failure is down to
        // the sprite name. Climbing and absolute paths must fail just like an unknown name.
        doc["objects"][0]["components"][0]["sprite"] = bad;
        EXPECT_FALSE(loader.Build(doc, "inline", s2, error)) << bad;
    }
}

TEST(LineRenderer, PositionsAndBounds) {
    RenderWorld rw;
    Object* o = rw.world->CreateObject("L");
    o->transform().SetPosition({10, 0, 0});
    auto* lr = o->AddComponent<LineRenderer>();
    lr->SetPositionCount(3);
    EXPECT_EQ(lr->positionCount(), 3);
    lr->SetPosition(0, {0, 0, 0});
    lr->SetPosition(1, {1, 2, 0});
    lr->SetPosition(2, {2, 0, 0});
    // Index 7 lies past the three points; had it been stored, the bounds below would reach y 9.
    lr->SetPosition(7, {9, 9, 0});  // ignored
    EXPECT_EQ(lr->GetPosition(1), (Vec3{1, 2, 0}));
    EXPECT_EQ(lr->GetPosition(-1), (Vec3{}));
    lr->startWidth = lr->endWidth = 0.2f;
    lr->useWorldSpace = false;
    // Local x 0..2 shifts by the object's 10 to 10..12, then half the 0.2 width pads it to
    // 9.9..12.1.
    Bounds2D b = lr->bounds();
    EXPECT_NEAR(b.min.x, 9.9f, 1e-4);
    EXPECT_NEAR(b.max.x, 12.1f, 1e-4);
    EXPECT_NEAR(b.max.y, 2.1f, 1e-4);
    lr->useWorldSpace = true;
    // In world space the object's position drops out, leaving 2 + 0.1.
    EXPECT_NEAR(lr->bounds().max.x, 2.1f, 1e-4);
    lr->SetPositionCount(5);
    EXPECT_EQ(lr->GetPosition(4), (Vec3{2, 0, 0}));  // grows with copies of the last point
}

}  // namespace
}  // namespace pv::test

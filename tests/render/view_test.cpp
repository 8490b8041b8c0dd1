// Screen, world and reference conversions at every screen shape, through a view and through the camera.
#include "platform/render/view.h"
#include "platform/render/camera.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

struct WindowCase {
    float w, h;
    RectF design;      // expected design rectangle in target space
    float halfHeight;  // expected world half-height for an authored 10
};

// The design frame is the largest centred 9:16 rectangle, and the world scale follows it. For 1080
// by 2400 the width limits it to 1080 by 1920, leaving (2400 - 1920) / 2 = 240 above, and the
// half-height grows to 10 * 2400 / 1920 = 12.5. For 1000 by 1000 the height limits it: 562.5 wide,
// 218.75 in from the left, half-height still 10.
TEST(View, FillsTheTargetAndKeepsTheDesignFrameInView) {
    WindowCase cases[] = {
        {540, 960, {0, 0, 540, 960}, 10},
        {1000, 1000, {218.75f, 0, 562.5f, 1000}, 10},     // wider: more of the sides shows
        {1080, 2400, {0, 240, 1080, 1920}, 12.5f},        // taller: more height, same width
        {443, 960, {0, 86.22f, 443, 787.56f}, 12.1896f},  // 9:19.5
        {720, 960, {90, 0, 540, 960}, 10},                // 3:4
    };
    for (auto& c : cases) {
        View v = View::Make(c.w, c.h, {0, 0}, 10);
        // The frame equals the whole target in every case, so no bars are left at the edges.
        EXPECT_NEAR(v.frame.x, 0, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.frame.y, 0, 1e-3);
        EXPECT_NEAR(v.frame.w, c.w, 1e-3);
        EXPECT_NEAR(v.frame.h, c.h, 1e-3);
        EXPECT_NEAR(v.design.x, c.design.x, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(v.design.y, c.design.y, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(v.design.w, c.design.w, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(v.design.h, c.design.h, 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(v.orthographicSize, c.halfHeight, 1e-3) << c.w << "x" << c.h;
        // The design frame's world (11.25 x 20 units) is always inside the target.
        Vec2 tl = v.WorldToTarget(Vec2{-10 * 9.0f / 16.0f, 10});
        Vec2 br = v.WorldToTarget(Vec2{10 * 9.0f / 16.0f, -10});
        // Target y runs downwards, so the top left corner is held against 0 and the bottom right
        // one against the target size.
        EXPECT_GE(tl.x, -1e-2);
        EXPECT_GE(tl.y, -1e-2);
        EXPECT_LE(br.x, c.w + 1e-2);
        EXPECT_LE(br.y, c.h + 1e-2);
    }
}

// Screen y runs upwards here, unlike target y. With 1000 pixels for 20 units, one unit is 50
// pixels: (500, 750) is 250 pixels above the centre, so its world y is -1 + 5 = 4.
TEST(View, ScreenWorldRoundTripOnASquareTarget) {
    View v = View::Make(1000, 1000, {2, -1}, 10);
    // The whole square shows 20 x 20 units around the camera.
    struct Case {
        Vec2 screen, world;
    } cases[] = {
        {{500, 500}, {2, -1}},
        {{0, 0}, {-8, -11}},
        {{1000, 1000}, {12, 9}},
        {{500, 750}, {2, 4}},
    };
    for (auto& c : cases) {
        Vec2 w = v.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        Vec2 back = v.WorldToScreen(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 876.25f}, Vec2{999, 1}}) {
        Vec2 back = v.WorldToScreen(v.ScreenToWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

// The 1080 reference pixels span the 562.5 pixel design width, which starts at 218.75, so
// reference x 540 lands on 218.75 + 281.25 = 500.
TEST(View, ReferencePixelsSpanTheDesignWidthFromTheBottomEdge) {
    View v = View::Make(1000, 1000, {0, 0}, 10);
    Vec2 bl = v.ReferenceToScreen({0, 0});
    Vec2 tr = v.ReferenceToScreen({1080, 1920});
    EXPECT_NEAR(bl.x, 218.75f, 1e-3);
    EXPECT_NEAR(bl.y, 0, 1e-3);
    EXPECT_NEAR(tr.x, 781.25f, 1e-3);
    EXPECT_NEAR(tr.y, 1000, 1e-3);
    Vec2 r = v.ScreenToReference({500, 500});
    EXPECT_NEAR(r.x, 540, 1e-3);
    EXPECT_NEAR(r.y, 960, 1e-3);
    // A tall phone: 1080 reference pixels across, and more than 1920 from bottom to top.
    View tall = View::Make(1080, 2400, {0, 0}, 10);
    EXPECT_NEAR(tall.referenceSize().x, 1080, 1e-2);
    EXPECT_NEAR(tall.referenceSize().y, 2400, 1e-2);
    // Reference y starts at the screen's bottom edge, not at the design frame's, which begins 240
    // pixels higher on this target; otherwise 150 would land on 390.
    EXPECT_NEAR(tall.ReferenceToScreen({0, 150}).y, 150, 1e-3);
}

TEST(Camera, MainCameraConvertsThroughTheScreen) {
    RenderWorld rw;
    World& w = *rw.world;
    // Created first and left untagged, so a lookup that simply took the first camera would fail
    // the check below.
    Object* other = w.CreateObject("Other");
    other->AddComponent<Camera>()->orthographicSize = 3;
    Object* main = w.CreateObject("Main");
    main->SetTag("MainCamera");
    main->transform().SetPosition({1, 2, -10});
    auto* cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(w), cam);
    // The camera's conversions depend on the screen size held by the render module, so it is set
    // before them.
    rw.render->SetScreenSize(1000, 1000);
    Vec2 centre = cam->ScreenToWorldPoint({500, 500});
    EXPECT_NEAR(centre.x, 1, 1e-4);
    EXPECT_NEAR(centre.y, 2, 1e-4);
    // World y 12 is the camera's 2 plus a default half-height of 10, hence the top edge.
    Vec2 top = cam->WorldToScreenPoint({1, 12});
    EXPECT_NEAR(top.y, 1000, 1e-3);
    // Deactivating the tagged object makes the lookup fall back to the untagged camera instead of
    // returning null.
    main->SetActive(false);
    EXPECT_EQ(Camera::Main(w), other->GetComponent<Camera>());
}

}  // namespace
}  // namespace pv::test

// Screen, world and reference conversions under letterboxing, through a view and through the camera.
#include "platform/render/view.h"
#include "platform/render/camera.h"
#include "render_fixture.h"

namespace pv::test {
namespace {

struct WindowCase {
    float w, h;
    RectF frame;  // expected frame in target space
};

TEST(View, FrameIsTheLargestCentred9by16) {
    WindowCase cases[] = {
        {540, 960, {0, 0, 540, 960}},
        {1000, 1000, {218.75f, 0, 562.5f, 1000}},  // bars left and right
        {1080, 2400, {0, 240, 1080, 1920}},        // bars top and bottom
        {2000, 1000, {718.75f, 0, 562.5f, 1000}},
    };
    for (auto& c : cases) {
        View v = View::Make(c.w, c.h, {0, 0}, 10);
        EXPECT_NEAR(v.frame.x, c.frame.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.frame.y, c.frame.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.frame.w, c.frame.w, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(v.frame.h, c.frame.h, 1e-3) << c.w << "x" << c.h;
    }
}

TEST(View, ScreenWorldRoundTripUnderLetterbox) {
    View v = View::Make(1000, 1000, {2, -1}, 10);
    // Frame corners in screen space (origin bottom left) map to the camera's extent.
    float halfW = 10 * 9.0f / 16.0f;
    struct Case {
        Vec2 screen, world;
    } cases[] = {
        {{500, 500}, {2, -1}},
        {{218.75f, 0}, {2 - halfW, -11}},
        {{781.25f, 1000}, {2 + halfW, 9}},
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

TEST(View, ReferencePixelsCoverTheFrame) {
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
}

TEST(Camera, MainCameraConvertsThroughTheScreen) {
    RenderWorld rw;
    World& w = *rw.world;
    Object* other = w.CreateObject("Other");
    other->AddComponent<Camera>()->orthographicSize = 3;
    Object* main = w.CreateObject("Main");
    main->SetTag("MainCamera");
    main->transform().SetPosition({1, 2, -10});
    auto* cam = main->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(w), cam);
    rw.render->SetScreenSize(1000, 1000);
    Vec2 centre = cam->ScreenToWorldPoint({500, 500});
    EXPECT_NEAR(centre.x, 1, 1e-4);
    EXPECT_NEAR(centre.y, 2, 1e-4);
    Vec2 top = cam->WorldToScreenPoint({1, 12});
    EXPECT_NEAR(top.y, 1000, 1e-3);
    main->SetActive(false);
    EXPECT_EQ(Camera::Main(w), other->GetComponent<Camera>());
}

}  // namespace
}  // namespace pv::test

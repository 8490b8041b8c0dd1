// The fitting components on a world with a screen: what each one changes when it is created or started.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/device/device_module.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "screens/bg_scaler.h"
#include "screens/obj_scaler.h"
#include "screens/safe_area.h"
#include "screens/scaler_ui.h"

namespace pv {
namespace {

// The world starts without a device module. Tests that need a screen call MakeScreen before they
// add a fitting component, because most of these components read the screen as soon as they come
// to life.
class FittingComponents : public testing::Test {
protected:
    void MakeScreen(float w, float h, nlohmann::json settings = nlohmann::json::object()) {
        device = world.AddModule<DeviceModule>(world, true, settings);
        device->SetScreenSize(w, h);
    }
    World world;
    DeviceModule* device = nullptr;
};

// Width matches the 1080 reference and height gives 1920 / 2400 = 0.8, the ratio expected here. It
// multiplies all three axes of the designed scale: (2, 3, 1) becomes (1.6, 2.4, 0.8).
TEST_F(FittingComponents, ObjectScalerOnATallPhone) {
    MakeScreen(1080, 2400);
    // The designed scale comes from data before the object comes to life.
    auto proto = std::make_unique<Object>("Logo");
    proto->AddComponent<ObjScaler>()->currentScale = {2, 3, 1};
    // Adopt brings the prepared object to life, and the scaling has already happened when it
    // returns; no Step is needed.
    Object* o = world.Adopt(std::move(proto));
    auto* s = o->GetComponent<ObjScaler>();
    EXPECT_EQ(ObjScaler::scaler.Get(), s);
    EXPECT_NEAR(s->ratio, 0.8f, 1e-6f);
    EXPECT_EQ(s->curWid, 1080);
    EXPECT_EQ(s->curHei, 2400);
    Vec3 scale = o->transform().localScale();
    EXPECT_NEAR(scale.x, 1.6f, 1e-5f);
    EXPECT_NEAR(scale.y, 2.4f, 1e-5f);
    EXPECT_NEAR(scale.z, 0.8f, 1e-5f);
}

TEST_F(FittingComponents, UiScalerDrivesTheCanvasScaler) {
    struct Case {
        float w, h, blend;
    };
    for (Case c : {Case{1536, 2048, 1}, Case{1080, 2400, 0}, Case{1440, 2560, 0}}) {
        // A world per case, so each screen size has its own device module and canvas.
        World w;
        auto* dev = w.AddModule<DeviceModule>(w, true);
        dev->SetScreenSize(c.w, c.h);
        Object* canvas = w.CreateObject("Canvas");
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        // Halfway between the two possible results, so a blend of 0 as well as of 1 shows that the
        // component wrote it.
        scaler->matchWidthOrHeight = 0.5f;
        auto proto = std::make_unique<Object>("Fit");
        auto* fit = proto->AddComponent<ScalerUI>();
        fit->scaler = scaler;
        Object* o = w.Adopt(std::move(proto));
        EXPECT_EQ(o->GetComponent<ScalerUI>()->ratio, c.blend) << c.w << " x " << c.h;
        EXPECT_EQ(scaler->matchWidthOrHeight, c.blend) << c.w << " x " << c.h;
    }
}

TEST_F(FittingComponents, SafeAreaFullScreenAndNotched) {
    MakeScreen(1080, 1920);
    Object* full = world.CreateObject("Full");
    full->AddComponent<RectTransform>();
    // The RectTransform is added first because SafeArea picks it up from its own object when it is
    // added.
    auto* area = full->AddComponent<SafeArea>();
    EXPECT_EQ(area->rect.Get(), full->GetComponent<RectTransform>());
    EXPECT_EQ(area->rect->anchorMin, Vec2(0, 0));
    EXPECT_EQ(area->rect->anchorMax, Vec2(1, 1));

    World notched;
    // The safe area is x, y, width, height in pixels. Its lower edge is 96 / 2400 = 0.04 and its
    // upper edge (96 + 2208) / 2400 = 0.96; the full width keeps x at 0 and 1.
    auto* dev =
        notched.AddModule<DeviceModule>(notched, true, nlohmann::json{{"safeArea", {0, 96, 1080, 2208}}});
    dev->SetScreenSize(1080, 2400);
    Object* panel = notched.CreateObject("Panel");
    auto* rect = panel->AddComponent<RectTransform>();
    panel->AddComponent<SafeArea>();
    EXPECT_NEAR(rect->anchorMin.y, 0.04f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax.y, 0.96f, 1e-6f);
    EXPECT_EQ(rect->anchorMin.x, 0);
    EXPECT_EQ(rect->anchorMax.x, 1);
}

// The camera shows twice its orthographic size, 16 units, in height and 16 × 1080 / 1920 = 9 in
// width. The 12 × 20 sprite therefore needs scales of 0.75 and 0.8, stretched separately per axis,
// with z left alone.
TEST_F(FittingComponents, BackgroundFillsTheCameraViewWhenItStarts) {
    MakeScreen(1080, 1920);
    Object* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->orthographicSize = 8;
    Object* bg = world.CreateObject("BG");
    bg->transform().SetLocalScale({1, 1, 0.5f});
    auto* sprite = bg->AddComponent<SpriteRenderer>();
    SpriteLibrary art("/nonexistent");
    // 1200 × 2000 art pixels: 12 × 20 world units at scale 1.
    sprite->sprite = art.Add("bg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="2000"/>)");
    // Unlike the scalers above, this one can be added before its fields are set, since it does its
    // work in the first Step.
    auto* fit = bg->AddComponent<BGScaler>();
    fit->sp = sprite;
    fit->tr = bg;
    EXPECT_EQ(bg->transform().localScale(), Vec3(1, 1, 0.5f));  // not before its start step
    world.Step(1.0 / 60);
    Vec3 s = bg->transform().localScale();
    EXPECT_NEAR(s.x * 12, 16.0f * 1080 / 1920, 1e-4f);
    EXPECT_NEAR(s.y * 20, 16.0f, 1e-4f);
    EXPECT_EQ(s.z, 0.5f);
    EXPECT_NEAR(sprite->bounds().size().x, 9.0f, 1e-4f);
    EXPECT_NEAR(sprite->bounds().size().y, 16.0f, 1e-4f);
    EXPECT_EQ(fit->curWid, 1080);
    EXPECT_EQ(fit->curHei, 1920);
}

// MakeScreen is deliberately not called: without a device module the scaler must leave the
// transform as it is.
TEST_F(FittingComponents, NoScreenLeavesEverythingAsAuthored) {
    Object* o = world.CreateObject("Logo");
    o->transform().SetLocalScale({2, 2, 2});
    o->AddComponent<ObjScaler>();
    EXPECT_EQ(o->transform().localScale(), Vec3(2, 2, 2));
}

}  // namespace
}  // namespace pv

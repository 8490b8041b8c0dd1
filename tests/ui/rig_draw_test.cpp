// UI rigs: the canvas draws a SkeletonGraphic at its object's pivot, sized by the canvas scale and the
// object's scale, between the graphics before and after it in the tree, and never lets it take the pointer.
#include <SDL.h>

#include <cstring>

#include "platform/rig/register.h"
#include "platform/rig/rig_data.h"
#include "platform/rig/rig_module.h"
#include "platform/rig/skeleton_animation.h"
#include "ui_fixture.h"

namespace pv::test {
namespace {

// One red square, one rig unit wide, centred on the rig's origin.
const char* kSquareRig = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "body", "bone": "root", "attachment": "square"}],
  "skins": {"default": {"body": {"square": {"shape": "rect", "width": 1, "height": 1, "fill": "#ff0000"}}}}
})";

SDL_Color Pixel(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    Uint32 v = 0;
    SDL_LockSurface(s);
    std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool IsRed(SDL_Color c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool IsGreen(SDL_Color c) {
    return c.g > 200 && c.r < 60 && c.b < 60;
}
bool IsBlue(SDL_Color c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}

struct RigUi {
    UiWorld w{{540, 960}};
    Object* canvas = nullptr;
    Object* dog = nullptr;
    SkeletonGraphic* rig = nullptr;

    RigUi() {
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        RegisterRigTypes(w.world.types());
        InstallRig(w.world, config);
        RigData data;
        std::string error;
        EXPECT_TRUE(ParseRigData(nlohmann::json::parse(kSquareRig), data, error)) << error;
        RigLibrary& lib = w.world.GetModule<RigModule>()->library();
        lib.Add("square", std::move(data));
        RigDataSet set;
        EXPECT_TRUE(lib.Resolve("square", set, error)) << error;

        // Canvas 1080 × 1920 on a 540 × 960 screen: half a pixel per canvas unit. The rig's object is
        // 200 units left of and 300 above the centre: (170, 330) in the frame, y down.
        canvas = w.MakeCanvas();
        dog = w.world.CreateObject("Dog", canvas);
        UiWorld::Rect(dog, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 300}, {10, 10});
        rig = dog->AddComponent<SkeletonGraphic>();
        rig->pixelsPerUnit = 100;  // 100 canvas units = 50 px
        rig->Reload(set, "");
    }

    SDL_Surface* Frame() {
        w.world.Step(1.0 / 60);
        return w.render->RenderOffscreen(540, 960);
    }
};

TEST(UiRigDraw, DrawnAtItsPivotWithCanvasAndObjectScale) {
    struct Case {
        float objectScale;
        int insideDx;   // px right of the centre that must be red
        int outsideDx;  // px right of the centre that must not be
    };
    // Half size: 25 px at scale 1, 50 px at scale 2.
    const Case cases[] = {{1, 20, 32}, {2, 45, 58}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectScale);
        RigUi u;
        u.dog->transform().SetLocalScale({c.objectScale, c.objectScale, 1});
        SDL_Surface* f = u.Frame();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(IsRed(Pixel(f, 170, 330)));
        EXPECT_TRUE(IsRed(Pixel(f, 170 + c.insideDx, 330 - c.insideDx)));
        EXPECT_FALSE(IsRed(Pixel(f, 170 + c.outsideDx, 330)));
        EXPECT_FALSE(IsRed(Pixel(f, 170, 330 + c.outsideDx)));
        // Mirrored in y would put it at 960 - 330.
        EXPECT_FALSE(IsRed(Pixel(f, 170, 630)));
    }
}

TEST(UiRigDraw, HiddenRigsAreNotDrawn) {
    RigUi u;
    ASSERT_TRUE(IsRed(Pixel(u.Frame(), 170, 330)));
    u.rig->SetEnabled(false);
    EXPECT_FALSE(IsRed(Pixel(u.Frame(), 170, 330)));
    u.rig->SetEnabled(true);
    u.dog->SetActive(false);
    EXPECT_FALSE(IsRed(Pixel(u.Frame(), 170, 330)));
    u.dog->SetActive(true);
    auto* group = u.canvas->AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_FALSE(IsRed(Pixel(u.Frame(), 170, 330)));
    group->alpha = 1;
    EXPECT_TRUE(IsRed(Pixel(u.Frame(), 170, 330)));
}

TEST(UiRigDraw, DrawnInTreeOrderAndLetsThePointerThrough) {
    RigUi u;
    // A blue panel before the rig (under it) and a green box after it over the rig's right half.
    Object* under = u.w.Box("Under", u.canvas, {-200, 300}, {400, 400});
    under->GetComponent<Image>()->color = {0, 0, 1, 1};
    under->transform().SetAsFirstSibling();
    Object* over = u.w.Box("Over", u.canvas, {-150, 300}, {50, 100});
    over->GetComponent<Image>()->color = {0, 1, 0, 1};
    SDL_Surface* f = u.Frame();
    EXPECT_TRUE(IsRed(Pixel(f, 160, 330)));        // rig over the panel
    EXPECT_TRUE(IsGreen(Pixel(f, 190, 330)));      // the later box over the rig
    EXPECT_TRUE(IsBlue(Pixel(f, 170, 330 + 40)));  // panel beyond the rig
    // The panel, not the rig, is what the pointer finds at the rig's centre.
    Graphic* top = u.w.ui->RaycastTop({170, 630});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject(), under);
}

}  // namespace
}  // namespace pv::test

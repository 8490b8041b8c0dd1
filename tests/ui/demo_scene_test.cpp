// The UI demo scene: loads from data, its controls work by tap, its tween and animator run, and it
// renders (the PNG is left in the test temp folder for a look).
#include <SDL.h>

#include "platform/data/data_module.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_tweens.h"
#include "ui_fixture.h"

namespace pv::test {
namespace {

Object* At(World& w, const std::string& path) {
    for (auto& r : w.roots()) {
        if (path.rfind(r->name + "/", 0) != 0) continue;
        if (Transform* t = r->transform().Find(path.substr(r->name.size() + 1))) return &t->gameObject();
    }
    return nullptr;
}

TEST(DemoUiScene, LoadsRunsAndRenders) {
    UiWorld w({540, 960});
    w.world.AddModule<DataModule>(w.world, PV_DATA_DIR);
    ASSERT_TRUE(w.world.LoadSceneNow("DemoUi"));
    w.world.Step(1.0 / 60);

    Object* play = At(w.world, "Canvas/Play");
    Object* lang = At(w.world, "Canvas/Language");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(lang, nullptr);
    int clicks = 0;
    play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(TapUiObject(w.world, play));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(TapUiObject(w.world, At(w.world, "Canvas/Levels/Level 4")));  // locked tile

    auto* dd = lang->GetComponent<Dropdown>();
    int chosen = -1;
    dd->onValueChanged.AddListener([&](int v) { chosen = v; });
    ASSERT_TRUE(TapUiObject(w.world, lang));
    ASSERT_TRUE(TapUiObject(w.world, At(w.world, "Canvas/Language/Dropdown List/Content/Item 2")));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(At(w.world, "Canvas/Language/Caption")->GetComponent<Label>()->text, "日本語");

    auto* fill = At(w.world, "Canvas/Progress/Fill")->GetComponent<Image>();
    TweenFill(*fill, 0.7f, 0.5f);
    Tweens(w.world).PunchScale(*At(w.world, "Canvas/Top Bar/Gold/Coin"), {0.3f, 0.3f, 0}, 0.5f);
    auto* pulse = play->GetComponent<Animator>();
    EXPECT_EQ(pulse->currentState(), "Pulse");
    w.StepSeconds(0.6, 1.0 / 60);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
    EXPECT_GT(play->transform().localScale().x, 1.0f);  // mid-pulse

    std::string error;
    std::string path = testing::TempDir() + "demo_ui.png";
    ASSERT_TRUE(SaveScreenshot(w.world, path, error)) << error;
    std::printf("demo UI frame: %s\n", path.c_str());
    SDL_Surface* frame = w.render->RenderOffscreen(540, 960);
    ASSERT_NE(frame, nullptr);
    // Progress bar (700 × 60 at 150 above the centre; half scale): filled orange on the left, dark on the
    // right.
    auto pixel = [&](int x, int y) {
        Uint32 v = 0;
        SDL_LockSurface(frame);
        std::memcpy(&v,
                    static_cast<Uint8*>(frame->pixels) + y * frame->pitch + x * frame->format->BytesPerPixel,
                    frame->format->BytesPerPixel);
        SDL_UnlockSurface(frame);
        SDL_Color c{};
        SDL_GetRGBA(v, frame->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    SDL_Color left = pixel(270 - 120, 480 - 75), right = pixel(270 + 160, 480 - 75);
    EXPECT_GT(left.r, 200);
    EXPECT_GT(left.g, 140);
    EXPECT_LT(left.b, 100);
    EXPECT_LT(right.r, 100);

    // The open list over everything, in a second picture.
    ASSERT_TRUE(TapUiObject(w.world, lang));
    w.world.Step(1.0 / 60);
    ASSERT_TRUE(SaveScreenshot(w.world, testing::TempDir() + "demo_ui_list.png", error)) << error;
}

}  // namespace
}  // namespace pv::test

// The shipped scenes at the screen shapes phones and tablets have, with and without a notch: the HUD's
// buttons sit inside the safe area, the background fills the screen, and the whole playfield is in view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/bootstrap.h"
#include "level/game_controller.h"
#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progress/pref_manager.h"

namespace pv {
namespace {

// One screen to test: its size in pixels and, for a notch, the usable part as x, y, width and
// height, with y going up like the UI's world rectangles.
struct Shape {
    const char* name;
    int w, h;
    nlohmann::json safeArea;  // null: the whole screen
};

// Starts the whole game headless at a given window size, with a save folder of its own. Each test
// builds one per shape, steps it to the scene it wants with StepUntil and finds UI objects with
// At.
class ShapedGame {
public:
    explicit ShapedGame(const Shape& s) {
        save_ = std::filesystem::temp_directory_path() /
                (std::string("pv_screen_shapes_") + s.name + "_" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run is cleared first; old
        // progress would change what the menu and the level show.
        std::filesystem::remove_all(save_);
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = save_;
        config.windowWidth = s.w;
        config.windowHeight = s.h;
        // Without a safe area the setting is left out altogether, and the tests then take the
        // whole screen as the limit.
        if (!s.safeArea.is_null()) config.settings = {{"device", {{"safeArea", s.safeArea}}}};
        std::string error;
        world = CreateGameWorld(config, error);
        EXPECT_TRUE(world) << error;
    }
    ~ShapedGame() {
        // The world goes first, so nothing in it is still using the save folder when that is
        // deleted.
        world.reset();
        std::filesystem::remove_all(save_);
    }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        // The condition is checked before each step, so one that already holds costs no frame. Two
        // seconds allow at most 120 steps, and the final check also counts a condition met by the
        // last of them.
        for (int i = 0; i < seconds * 60 && !done(); ++i)
            world->Step(1.0 / 60);
        return done();
    }
    Object* At(const std::string& path) {
        // Looks only below the roots: a bare root name has no slash to match and gives null.
        for (auto& r : world->roots()) {
            if (path.rfind(r->name + "/", 0) != 0) continue;
            if (Transform* t = r->transform().Find(path.substr(r->name.size() + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    std::unique_ptr<World> world;

private:
    std::filesystem::path save_;
};

// Widths follow from the 960 height: 9:19.5 gives 960 * 9 / 19.5, about 443. The tall notch runs
// from y 40 to 900, leaving 40 pixels out at the bottom and 60 at the top.
const Shape kShapes[] = {
    {"9x16", 540, 960, nullptr},
    {"9x19_5", 443, 960, nullptr},
    {"3x4", 720, 960, nullptr},
    {"notch", 540, 960, nlohmann::json::array({0, 0, 540, 880})},
    {"tall_notch", 443, 960, nlohmann::json::array({0, 40, 443, 860})},
};

// Half a pixel of slack on every edge absorbs rounding in the layout: on a 540 wide screen a right
// edge at 540.4 passes and one at 540.6 fails.
bool Inside(const RectF& inner, const RectF& outer) {
    const float eps = 0.5f;
    return inner.x >= outer.x - eps && inner.y >= outer.y - eps &&
           inner.x + inner.w <= outer.x + outer.w + eps && inner.y + inner.h <= outer.y + outer.h + eps;
}

TEST(ScreenShapes, LevelHudInsideTheSafeAreaAndPlayfieldInView) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ShapedGame g(s);
        ASSERT_TRUE(g.world->LoadSceneNow("Start"));
        ASSERT_TRUE(g.StepUntil([&] { return g.world->sceneName() == "LoadingScene"; }, 2));
        g.world->Step(1.0 / 60);
        PrefManager::pref->StartSequence(PrefManager::pref->LoadSlider(1, false, false, false, false));
        ASSERT_TRUE(g.StepUntil([&] { return g.world->sceneName() == "GamePlay"; }, 2));
        ASSERT_TRUE(g.StepUntil([&] { return GameController::gcon && !GameController::gcon->prepare; }, 1));
        g.world->Step(1.0 / 60);

        // The layout's world rectangles are compared directly with window pixels, so no scaling is
        // applied.
        RectF screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        RectF safe = screen;
        if (!s.safeArea.is_null())
            safe = {s.safeArea[0].get<float>(), s.safeArea[1].get<float>(), s.safeArea[2].get<float>(),
                    s.safeArea[3].get<float>()};

        Object* top = g.At("Canvas/Safe/Top");
        ASSERT_NE(top, nullptr);
        int buttons = 0;
        std::vector<Button*> found;
        top->GetComponentsInChildren<Button>(found);
        for (Button* b : found) {
            auto* rt = b->GetComponent<RectTransform>();
            ASSERT_NE(rt, nullptr);
            EXPECT_TRUE(Inside(rt->WorldRect(), safe)) << b->gameObject()->name << " leaves the safe area";
            ++buttons;
        }
        // Without a minimum, an empty list of buttons would pass the loop unchecked.
        EXPECT_GE(buttons, 3);

        Camera* cam = Camera::Main(*g.world);
        ASSERT_NE(cam, nullptr);
        // The view maps world units to a target of this shape's size, so sprite bounds can be
        // compared with the screen in pixels.
        View view = cam->ViewFor(screen.w, screen.h);
        int shown = 0;
        for (SpriteRenderer* r : g.world->FindObjectsOfType<SpriteRenderer>()) {
            if (!r->isActiveAndEnabled()) continue;
            RectF t = view.WorldToTarget(r->bounds());
            // The background is the one sprite meant to run past the edges, so it is held to the
            // opposite rule: it must reach every edge, and it does not count as shown.
            if (r->gameObject()->name == "Background") {
                // Stretched over the whole view, whatever its shape.
                EXPECT_LE(t.x, 0.5f);
                EXPECT_LE(t.y, 0.5f);
                EXPECT_GE(t.x + t.w, screen.w - 0.5f);
                EXPECT_GE(t.y + t.h, screen.h - 0.5f);
                continue;
            }
            EXPECT_TRUE(Inside(t, screen)) << r->gameObject()->name << " is cut by the screen's edge";
            ++shown;
        }
        // At least two sprites besides the background must have been checked, or the test would
        // prove nothing about the playfield.
        EXPECT_GE(shown, 2);
    }
}

TEST(ScreenShapes, MenuHomeControlsInsideTheSafeAreaAndApart) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        ShapedGame g(s);
        ASSERT_TRUE(g.world->LoadSceneNow("Start"));
        ASSERT_TRUE(g.StepUntil([&] { return g.world->sceneName() == "LoadingScene"; }, 2));
        // A few frames run after the scene change before any rectangle is read.
        for (int i = 0; i < 3; ++i)
            g.world->Step(1.0 / 60);
        RectF safe{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        if (!s.safeArea.is_null())
            safe = {s.safeArea[0].get<float>(), s.safeArea[1].get<float>(), s.safeArea[2].get<float>(),
                    s.safeArea[3].get<float>()};
        // The pairs further down refer to these names by position, so inserting or reordering one
        // means renumbering them.
        const char* names[] = {"Top/Gold", "Top/Skins", "Title", "Mascot",  "Modes",
                               "Play",     "Hard",      "Maps",  "Settings"};
        std::vector<RectF> rects;
        for (const char* n : names) {
            Object* o = g.At(std::string("Canvas/Safe/Home/") + n);
            // Stops at a missing control, which keeps rects in step with names; skipping one would
            // shift every later index.
            ASSERT_NE(o, nullptr) << n;
            RectF r = o->GetComponent<RectTransform>()->WorldRect();
            EXPECT_TRUE(Inside(r, safe)) << n << " leaves the safe area";
            rects.push_back(r);
        }
        // The gold and shop buttons stay clear of the title, the title of the mascot, the mode cards and
        // the buttons of each other.
        const std::pair<int, int> apart[] = {{0, 2}, {1, 2}, {2, 3}, {4, 5}, {5, 6}};
        // Each pair holds two positions in names: {2, 3} is Title against Mascot and {5, 6} is
        // Play against Hard. Their intersection must be empty.
        for (auto [a, b] : apart)
            EXPECT_TRUE(RectF::Intersect(rects[a], rects[b]).Empty()) << names[a] << " overlaps " << names[b];
    }
}

}  // namespace
}  // namespace pv

// Every text of every screen, in every language, fits its box: the menu's panels, the persistent popups
// and the level's HUD and popups are shown, drawn once offscreen, and no label may still overflow after
// best fit has shrunk it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/bootstrap.h"
#include "level/game_controller.h"
#include "platform/render/render_module.h"
#include "platform/store/store.h"
#include "platform/ui/label.h"
#include "progress/pref_manager.h"
#include "screens/local_texts.h"

namespace pv {
namespace {

// Builds a headless game world for one language, with a save directory of its own, and collects
// the labels that do not fit. The test takes each world from Start to the menu and on to the
// level, and at both stops shows popups that would otherwise stay hidden. The language has to be
// in the store before the first scene loads, and the test confirms that PrefManager took it up.
// One world is gone before the next is made, since PrefManager and GameController are reached
// through static pointers.
class LanguageRun {
public:
    explicit LanguageRun(int language) {
        // The language and the process id in the name keep test processes running side by side out
        // of each other's saves. A leftover directory of the same name is cleared first.
        save_ = std::filesystem::temp_directory_path() /
                ("pv_text_fit_" + std::to_string(language) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(save_);
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = save_;
        std::string error;
        world = CreateGameWorld(config, error);
        EXPECT_TRUE(world) << error;
        if (world) world->GetModule<StoreModule>()->store().SetInt("Language", language);
    }
    ~LanguageRun() {
        // Members are destroyed after the destructor's body, so without this reset the directory
        // would vanish while the world was still alive.
        world.reset();
        std::filesystem::remove_all(save_);
    }
    // Waits in game time, not real time: 3 seconds are at most 180 steps. The condition is tested
    // before each step, so nothing is stepped if it already holds, and once more at the end, so
    // the last step counts too.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i)
            world->Step(1.0 / 60);
        return done();
    }
    // Resolves a path whose first part is a root's name: for "Canvas/Safe/Maps" the root is
    // "Canvas" and Find gets "Safe/Maps". Comparing with the slash included keeps "Canvas" from
    // matching a path under "Canvas2". If Find fails, the search goes on with the next root; null
    // means no root led to the object.
    Object* At(const std::string& path) {
        for (auto& r : world->roots()) {
            if (path == r->name) return r.get();
            if (path.rfind(r->name + "/", 0) != 0) continue;
            if (Transform* t = r->transform().Find(path.substr(r->name.size() + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    // Shows these objects, draws a frame offscreen and lists every shown label that still overflows.
    std::vector<std::string> Overflowing(const std::vector<std::string>& show) {
        for (const auto& p : show)
            if (Object* o = At(p)) o->SetActive(true);
        // The newly shown objects get one step, then the frame is drawn, and the labels are asked
        // last, so that the answer belongs to the frame just drawn.
        world->Step(1.0 / 60);
        if (SDL_Surface* s = world->GetModule<RenderModule>()->RenderOffscreen(540, 960); !s) ADD_FAILURE();
        std::vector<std::string> out;
        for (Label* l : world->FindObjectsOfType<Label>())
            if (l->isActiveAndEnabled() && l->overflowed()) out.push_back(l->gameObject()->Path() + ": " + l->text);
        return out;
    }
    std::unique_ptr<World> world;

private:
    std::filesystem::path save_;
};

TEST(TextFit, NoTextOverflowsItsBoxInAnyLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        LanguageRun run(language);
        ASSERT_TRUE(run.world->LoadSceneNow("Start"));
        ASSERT_TRUE(run.StepUntil([&] { return run.world->sceneName() == "LoadingScene"; }, 3));
        run.world->Step(1.0 / 60);
        ASSERT_EQ(PrefManager::pref->CurrentLanguage(), language);
        for (const auto& bad : run.Overflowing({"Canvas/Safe/Maps", "Canvas/Safe/Levels", "Canvas/Safe/Settings",
                                                "Canvas/Safe/Hard Check", "Canvas/Safe/Hard Lock",
                                                "Persistent/Canvas/No Internet"}))
            ADD_FAILURE() << "menu: " << bad;

        PrefManager::pref->StartSequence(PrefManager::pref->LoadSlider(1, false, false, false, false));
        ASSERT_TRUE(run.StepUntil([&] { return run.world->sceneName() == "GamePlay"; }, 3));
        // The scene's name alone is not enough: the controller must exist and have left its
        // prepare phase before the popups are shown over the level.
        ASSERT_TRUE(run.StepUntil([&] { return GameController::gcon && !GameController::gcon->prepare; }, 2));
        run.world->Step(1.0 / 60);
        for (const auto& bad :
             run.Overflowing({"Canvas/Win", "Canvas/Collect Star", "Canvas/Rate", "Canvas/Preview"}))
            ADD_FAILURE() << "level: " << bad;
    }
}

}  // namespace
}  // namespace pv

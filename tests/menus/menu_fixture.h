// A game world on a temporary save folder that has landed on the menu scene, with helpers to reach the
// menu's objects by path and to tap its controls.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bootstrap.h"
#include "app/bridge.h"
#include "platform/store/store.h"
#include "platform/ui/ui_module.h"
#include "progress/pref_manager.h"
#include "screens/main_menu.h"

namespace pv::test {

inline std::vector<std::string> LevelNames(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

class MenuRun {
public:
    using Setup = std::function<void(Store&)>;

    explicit MenuRun(const std::string& tag = "menu") {
        save =
            std::filesystem::temp_directory_path() / ("pv_menus_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(save);
    }
    ~MenuRun() {
        world.reset();
        std::filesystem::remove_all(save);
    }

    // Builds the world (again, for a restart on the same save folder) and lands on the menu.
    bool Open(const Setup& setup = {}) {
        world.reset();
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = save;
        std::string error;
        world = CreateGameWorld(config, error);
        if (!world) {
            ADD_FAILURE() << error;
            return false;
        }
        world->events().SetRecording(true);
        if (setup) setup(world->GetModule<StoreModule>()->store());
        if (!world->LoadSceneNow("Start")) return false;
        StepUntil([&] { return world->sceneName() == "LoadingScene"; }, 3);
        Step(2);
        return world->sceneName() == "LoadingScene" && MainMenu::main;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0 / 60);
    }
    void StepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < seconds * 60 && !done(); ++i)
            world->Step(1.0 / 60);
    }

    Object* At(const std::string& path) {
        Object* o = FindByPath(*world, path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <class T>
    T* Get(const std::string& path) {
        Object* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // A finger's press and release on the control, then a frame.
    bool Tap(Object* o) {
        bool ok = o && TapUiObject(*world, o);
        Step();
        return ok;
    }
    bool Tap(const std::string& path) { return Tap(At(path)); }

    // Recorded event lines of `kind` (with `clip` when given).
    int Count(const std::string& kind, const std::string& clip = "") {
        int n = 0;
        for (auto& e : world->events().recorded())
            if (e.value("kind", "") == kind && (clip.empty() || e.value("clip", "") == clip)) ++n;
        return n;
    }

    PrefManager& pref() { return *PrefManager::pref; }
    MainMenu& menu() { return *MainMenu::main; }

    std::filesystem::path save;
    std::unique_ptr<World> world;
};

}  // namespace pv::test

// A headless world with the renderer, input and device modules, over the real data folder.
#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/platform_config.h"
#include "platform/core/world.h"
#include "platform/data/data_module.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/render/render_module.h"

namespace pv::test {

inline PlatformConfig HeadlessConfig() {
    PlatformConfig c;
    c.headless = true;
    c.dataDir = PV_DATA_DIR;
    return c;
}

struct RenderWorld {
    explicit RenderWorld(PlatformConfig config = HeadlessConfig()) : world(std::make_unique<World>(1)) {
        world->deterministic = true;
        RegisterRenderTypes(world->types());
        world->AddModule<DataModule>(*world, config.dataDir);
        render = InstallRender(*world, config);
    }
    std::unique_ptr<World> world;
    RenderModule* render = nullptr;
};

// The scene's main camera: 10 units half-height over a plain blue background, so anything drawn stands out.
inline Camera* AddMainCamera(World& world) {
    Object* o = world.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = 10;
    cam->backgroundColor = {0, 0, 1, 1};
    return cam;
}

inline std::filesystem::path TempPng(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "pv_render_tests";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

}  // namespace pv::test

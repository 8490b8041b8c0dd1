// The gallery scene loads, every rig in it plays a known animation, and a frame of it renders to PNG
// (PV_GALLERY_PNG names the file to keep; otherwise a temporary one is written and removed).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/data/data_module.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"
#include "platform/render/render_module.h"
#include "platform/rig/register.h"
#include "platform/rig/skeleton_animation.h"

namespace pv {
namespace {

TEST(Gallery, LoadsPlaysAndRenders) {
    PlatformConfig config;
    config.headless = true;
    config.dataDir = PV_DATA_DIR;
    World world(7);
    world.AddModule<DataModule>(world, config.dataDir);
    ASSERT_NE(InstallRender(world, config), nullptr);
    InstallRig(world, config);
    RegisterRenderTypes(world.types());
    RegisterRigTypes(world.types());
    ASSERT_TRUE(world.LoadSceneNow("Gallery"));
    // PV_GALLERY_CAMERA="x,y,size" frames a close-up for looking at details.
    if (const char* cam = std::getenv("PV_GALLERY_CAMERA")) {
        float x = 0, y = 0, size = 10;
        if (std::sscanf(cam, "%f,%f,%f", &x, &y, &size) == 3)
            if (Camera* c = Camera::Main(world)) {
                c->transform().SetPosition({x, y, -10});
                c->orthographicSize = size;
            }
    }
    for (int i = 0; i < 40; ++i)
        world.Step(1.0 / 60);

    auto rigs = world.FindObjectsOfType<SkeletonAnimation>();
    EXPECT_GT(rigs.size(), 20u);
    for (auto* r : rigs) {
        EXPECT_TRUE(r->initialized()) << r->gameObject()->Path();
        EXPECT_NE(r->skeleton().animation(), nullptr) << r->gameObject()->Path() << " " << r->AnimationName;
    }

    const char* keep = std::getenv("PV_GALLERY_PNG");
    const std::filesystem::path out =
        keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path() / "pv_gallery_test.png";
    std::string error;
    ASSERT_TRUE(SaveScreenshot(world, out.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(out), 20000u);
    if (!keep) std::filesystem::remove(out);
}

}  // namespace
}  // namespace pv

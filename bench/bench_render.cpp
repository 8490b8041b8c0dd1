// One frame on the software renderer at 540 × 960: 300 sprites, 20 labels, 2 lines of 300 points.
// Target: a median frame under 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/data/data_module.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/register.h"
#include "platform/render/render_module.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace {

using namespace pv;

// Builds a fixed scene of sprites, labels and two wavy lines, then times drawing it off screen.
// The constructor does all the setup, one world step and one throwaway render, and the benchmark
// creates the scene before its loop. The timed part is therefore only RenderOffscreen on a world
// that is not stepped again.
struct Scene {
    World world{7};
    RenderModule* render = nullptr;

    Scene() {
        PlatformConfig config;
        config.headless = true;
        config.dataDir = PV_DATA_DIR;
        RegisterRenderTypes(world.types());
        world.AddModule<DataModule>(world, config.dataDir);
        render = InstallRender(world, config);
        Object* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 10;
        const char* sprites[] = {"demo/ball", "demo/star", "demo/block", "demo/cloud"};
        for (int i = 0; i < 300; ++i) {
            Object* o = world.CreateObject("S");
            // Sprites fill a grid of 20 columns and 15 rows from the lower left: i = 45 is column
            // 5, row 2, at x = -2.25, y = -6.6.
            o->transform().SetPosition(
                {-5.0f + static_cast<float>(i % 20) * 0.55f, -9.0f + static_cast<float>(i / 20) * 1.2f, 0});
            // 17 and 360 share no factor, so all 300 sprites get different angles; i = 30 gives
            // 510 % 360 = 150 degrees.
            o->transform().SetRotation(static_cast<float>(i * 17 % 360));
            o->transform().SetLocalScale({0.6f, 0.6f, 1});
            auto* sr = o->AddComponent<SpriteRenderer>();
            // Twenty columns divide evenly by 4 and by 5, so each column repeats one picture and
            // one sorting order, while neighbours in a row differ in both.
            sr->sprite = render->sprites().Get(sprites[i % 4]);
            sr->sortingOrder = i % 5;
        }
        // The labels mix Latin, Chinese, Cyrillic, Devanagari and Khmer, so text drawing is
        // measured on more than simple left-to-right letters.
        const char* texts[] = {"Level 12", "设置 · 开始", "Қазақ тілі", "सेटिंग्स १२", "ការកំណត់"};
        for (int i = 0; i < 20; ++i) {
            Object* o = world.CreateObject("T");
            o->transform().SetPosition(
                {-4.0f + static_cast<float>(i % 2) * 5, 8.0f - static_cast<float>(i / 2) * 1.5f, 0});
            auto* t = o->AddComponent<TextMesh>();
            t->text = texts[i % 5];
            t->fontSize = 0.5f;
            t->color = {0.1f, 0.1f, 0.2f, 1};
        }
        for (int k = 0; k < 2; ++k) {
            Object* o = world.CreateObject("L");
            auto* lr = o->AddComponent<LineRenderer>();
            for (int i = 0; i < 300; ++i) {
                // Dividing by 300 rather than 299 ends the line one step short of the right edge,
                // at about 5.46.
                float x = -5.5f + static_cast<float>(i) * 11.0f / 300;
                lr->points.push_back(
                    {x, static_cast<float>(k) * 3 + std::sin(static_cast<float>(i) * 0.1f) * 2, 0});
            }
            lr->startWidth = 0.3f;
            lr->endWidth = 0.1f;
            lr->startColor = {1, 0.5f, 0, 1};
            lr->endColor = {0.2f, 0.3f, 0.9f, 1};
        }
        world.Step(1.0 / 60);
        render->RenderOffscreen(540, 960);  // warm the raster and text caches
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.render->RenderOffscreen(540, 960));
}
// Only the aggregates over the five repetitions are printed, and the median among them is the
// figure to hold against the target.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

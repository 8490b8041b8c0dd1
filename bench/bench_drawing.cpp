// Cost of the live line while it is drawn: for a stroke of 1000 accepted points, each point rebuilds the
// outline and the polygon collider's fixtures. Reports the median and worst per-point cost (target: worst
// under 1 ms) and, separately, the finishing step that thins the outline and drops the body.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_manager.h"
#include "drawing/register.h"
#include "level/game_controller.h"
#include "platform/core/log.h"
#include "platform/data/data_module.h"
#include "platform/input/input_module.h"
#include "platform/input/register.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/register.h"
#include "platform/render/camera.h"
#include "platform/render/register.h"

using namespace pv;

namespace {

constexpr int kPoints = 1000;  // the longest stroke measured; Normal levels' 25-unit limit gives about 210
constexpr double kFrame = 1.0 / 60;

// A stroke that meanders over the whole view: rows across it joined by U-turns, with a wiggle, spaced a
// little more than the manager's point spacing so every sample is taken.
std::vector<Vec2> MeanderingStroke(float spacing, int points) {
    std::vector<Vec2> out;
    float x = -4.5f, y = 8.5f, dir = 1;
    while (static_cast<int>(out.size()) < points) {
        x += dir * spacing;
        if (x > 4.5f || x < -4.5f) {
            dir = -dir;
            y -= 1.2f;
            x += dir * spacing;
        }
        out.push_back({x, y + 0.3f * std::sin(x * 3.0f)});
    }
    return out;
}

struct Scene {
    std::unique_ptr<World> world;
    DrawingManager* dm = nullptr;
    Object* pointer = nullptr;
    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    Camera* camera = nullptr;

    Scene() {
        world = std::make_unique<World>(1);
        RegisterPhysicsTypes(world->types());
        RegisterRenderTypes(world->types());
        RegisterDrawingTypes(world->types());
        auto* data = world->AddModule<DataModule>(*world, PV_DATA_DIR);
        input = InstallInput(*world);
        physics = world->AddModule<PhysicsModule>(*world);
        Object* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        world->CreateObject("GameController")->AddComponent<GameController>();
        nlohmann::json doc = {
            {"objects",
             {{{"name", "DrawingManager"},
               {"template", "drawing_manager"},
               {"components",
                {{{"type", "DrawingManager"}, {"overlapHandling", 2}, {"mousePointer", "Pointer"}}}}},
              {{"name", "Pointer"}}}}};
        LoadedScene scene;
        std::string error;
        if (!data->loader().Build(doc, "bench", scene, error)) LogError(error);
        for (auto& root : scene.roots) {
            Object* o = world->Adopt(std::move(root));
            if (o->name == "Pointer") pointer = o;
        }
        dm = DrawingManager::instance;
        for (int i = 0; i < 6; ++i)
            world->Step(kFrame);  // past the level's start delay
    }

    // The game takes at most one point a frame and runs about five physics steps every six frames; the
    // steps matter here because Box2D forgets replaced fixtures' broad-phase moves only when it steps.
    void Take(Vec2 p, int index) {
        pointer->transform().SetPosition({p.x, p.y, 0});
        dm->DrawVisibleLine();
        if (index % 6 != 5) physics->OnFixedStep(0.02f);
    }

    void Begin(Vec2 at) {
        pointer->transform().SetPosition({at.x, at.y, 0});
        input->InjectPointerDown(camera->WorldToScreenPoint(at));
        world->Step(kFrame);
    }
};

void BM_LiveColliderPerPoint(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    std::vector<double> perPoint;
    perPoint.reserve(points);
    double worst = 0, medianSum = 0;
    int strokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene;
        std::vector<Vec2> stroke = MeanderingStroke(scene.dm->verticesDistance * 1.05f, points);
        scene.Begin({-4.5f, 8.5f});
        perPoint.clear();
        state.ResumeTiming();
        for (int i = 0; i < points; ++i) {
            Vec2 p = stroke[i];
            scene.pointer->transform().SetPosition({p.x, p.y, 0});
            auto t0 = std::chrono::steady_clock::now();
            scene.dm->DrawVisibleLine();
            auto t1 = std::chrono::steady_clock::now();
            perPoint.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            if (i % 6 != 5) scene.physics->OnFixedStep(0.02f);
        }
        state.PauseTiming();
        if (static_cast<int>(scene.dm->newVerticies.size()) != points + 1)
            state.SkipWithError("not every point was taken");
        std::sort(perPoint.begin(), perPoint.end());
        worst = std::max(worst, perPoint.back());
        medianSum += perPoint[perPoint.size() / 2];
        ++strokes;
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    state.counters["median_us"] = strokes ? medianSum / strokes : 0;
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_LiveColliderPerPoint)->Arg(kPoints)->Arg(210)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EndDrawing(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Scene scene;
        scene.Begin({-4.5f, 8.5f});
        std::vector<Vec2> stroke = MeanderingStroke(scene.dm->verticesDistance * 1.05f, kPoints);
        for (int i = 0; i < kPoints; ++i)
            scene.Take(stroke[i], i);
        state.ResumeTiming();
        scene.dm->EndDrawing();
        state.PauseTiming();
        state.counters["outline_after_thinning"] = static_cast<double>(
            scene.dm->pathPolygonCollider ? scene.dm->pathPolygonCollider->pointCount() : 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

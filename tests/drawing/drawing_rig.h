// A small level-less world for the line drawing: camera, physics, input, a level controller past its
// preparation, and the shipped drawing manager template with per-test overrides.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "drawing/drawing_manager.h"
#include "drawing/freeze_moving.h"
#include "drawing/register.h"
#include "level/game_controller.h"
#include "level/level_services.h"
#include "platform/core/world.h"
#include "platform/data/data_module.h"
#include "platform/input/input_module.h"
#include "platform/input/register.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/register.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/register.h"

namespace pv::test {

class DrawingRig {
public:
    static constexpr double kFrame = 1.0 / 60;

    // `overrides` are DrawingManager field values laid over the shipped template. With `plainPointer` the
    // pointer is a bare object that the test moves itself (exact positions, no joint lag).
    explicit DrawingRig(const nlohmann::json& overrides = nlohmann::json::object(),
                        bool plainPointer = true) {
        FreezeMoving::freeze = false;
        world = std::make_unique<World>(7);
        RegisterPhysicsTypes(world->types());
        RegisterRenderTypes(world->types());
        RegisterDrawingTypes(world->types());
        data = world->AddModule<DataModule>(*world, PV_DATA_DIR);
        input = InstallInput(*world);
        physics = world->AddModule<PhysicsModule>(*world);
        probe = world->AddModule<ServiceProbe>();

        Object* camObj = world->CreateObject("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 0, -10});
        camera = camObj->AddComponent<Camera>();
        camera->orthographicSize = 10;

        gcon = world->CreateObject("GameController")->AddComponent<GameController>();

        nlohmann::json manager = overrides;
        manager["type"] = "DrawingManager";
        if (plainPointer) manager["mousePointer"] = "Pointer";
        nlohmann::json doc = {{"objects",
                               {{{"name", "DrawingManager"},
                                 {"template", "drawing_manager"},
                                 {"components", nlohmann::json::array({manager})}},
                                {{"name", "Pointer"}}}}};
        LoadedScene scene;
        std::string error;
        EXPECT_TRUE(data->loader().Build(doc, "rig", scene, error)) << error;
        for (auto& root : scene.roots) {
            Object* o = world->Adopt(std::move(root));
            if (o->name == "Pointer") pointer = o;
        }
        dm = DrawingManager::instance;
        if (!plainPointer) pointer = world->Find("DrawingManager")->FindInChildren("MousePointer");
        // Past the level's start delay: the ready state.
        for (int i = 0; i < 6; ++i)
            Step();
        EXPECT_FALSE(gcon->prepare);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }

    Vec2 Screen(Vec2 w) const { return camera->WorldToScreenPoint(w); }

    // One frame each. With a plain pointer the pointer is put where the finger is.
    void Down(Vec2 w) {
        input->InjectPointerDown(Screen(w));
        Step();
    }
    void Move(Vec2 w) {
        input->InjectPointerMove(Screen(w));
        if (plain()) pointer->transform().SetPosition({w.x, w.y, pointer->transform().position().z});
        Step();
    }
    void Up(Vec2 w) {
        input->InjectPointerUp(Screen(w));
        Step();
    }
    void Stroke(const std::vector<Vec2>& points) {
        Down(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            Move(points[i]);
        Up(points.back());
    }

    // A static box (a collider with no body) on the Default layer.
    Object* AddBox(const std::string& name, Vec2 center, Vec2 size, const std::string& tag = "Untagged") {
        Object* o = world->CreateObject(name);
        o->SetTag(tag);
        o->transform().SetPosition({center.x, center.y, 0});
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        return o;
    }

    Object* Line(int number) { return world->Find("Drawing" + std::to_string(number)); }
    int Pieces() const {
        if (!dm->clone) return 0;
        int n = 0;
        for (const auto& ch : dm->clone->children())
            if (ch->IsAlive() && ch->GetComponent<LineRenderer>()) ++n;
        return n;
    }

    std::unique_ptr<World> world;
    DataModule* data = nullptr;
    InputModule* input = nullptr;
    PhysicsModule* physics = nullptr;
    ServiceProbe* probe = nullptr;
    Camera* camera = nullptr;
    GameController* gcon = nullptr;
    DrawingManager* dm = nullptr;
    Object* pointer = nullptr;

private:
    bool plain() const { return pointer && !pointer->GetComponent<Rigidbody2D>(); }
};

}  // namespace pv::test

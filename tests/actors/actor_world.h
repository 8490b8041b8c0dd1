// A world with every module and the real dog and bee templates, and a level controller set up by hand.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "actors/bees/bee_controller.h"
#include "actors/dog/change_dog_face.h"
#include "actors/dog/check_bee_near_dog.h"
#include "actors/dog/dog_controller.h"
#include "app/bootstrap.h"
#include "platform/physics/collision2d.h"
#include "level/game_controller.h"
#include "platform/data/data_module.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/rig/skeleton_animation.h"

namespace pv::test {

// The level scene's face table for all fourteen skins.
inline nlohmann::json FaceTable() {
    // The other three lists start as copies of the still empty skins array and stay parallel to
    // it: index 0 holds "dog:1", "dog/face_1", "dog/eyehole_1" and "dog/pupil_1". Each list must
    // gain one entry per pass, or the skins and their parts drift apart.
    nlohmann::json skins = nlohmann::json::array(), faces = skins, holes = skins, pupils = skins;
    for (int i = 1; i <= 14; ++i) {
        std::string n = std::to_string(i);
        skins.push_back("dog:" + n);
        faces.push_back("dog/face_" + n);
        holes.push_back("dog/eyehole_" + n);
        pupils.push_back("dog/pupil_" + n);
    }
    return {{"type", "ChangeDogFace"}, {"dogSkins", skins}, {"supDog", "dog_alert"}, {"dBombDog", "dog_bomb"},
            {"dogs", faces},           {"eyeHole", holes},  {"eyeL", pupils},        {"eyeR", pupils}};
}

constexpr float kSpotScale = 0.3f;

// Owns one complete game world for a test. The usual order is to construct it, place dogs and
// bees, call Play() and then advance time with Step(). The raw pointers to the world, data module,
// controller and face table are borrowed from `owned` and must not be used after it is reset.
class ActorWorld {
public:
    explicit ActorWorld(uint64_t seed = 3) {
        static int serial = 0;
        // The process id separates test programs running at the same time, and the serial
        // separates several worlds within one process, so no two share a save folder.
        saveDir = std::filesystem::temp_directory_path() /
                  ("pv_actor_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(saveDir);
        PlatformConfig config;
        config.headless = true;
        config.seed = seed;
        config.dataDir = PV_DATA_DIR;
        config.saveDir = saveDir;
        std::string error;
        owned = CreateGameWorld(config, error);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(owned) << error;
        world = owned.get();
        data = world->GetModule<DataModule>();
        LoadedScene scene;
        nlohmann::json doc = {{"name", "GameController"}, {"components", {FaceTable()}}};
        EXPECT_TRUE(data->loader().Build(doc, "test", scene, error)) << error;
        Object* g = world->Adopt(std::move(scene.roots.front()));
        face = g->GetComponent<ChangeDogFace>();
        // The controller is added in code, not loaded from the document, so the fields the actors
        // read are filled in by hand here. The bee speed of 250 is the base that the bee tests
        // multiply: 250 * 1.25 = 312.5 for the first bee.
        gcon = g->AddComponent<GameController>();
        gcon->changeFace = face;
        gcon->_Gravity = 1;
        gcon->_BeeSpeed = 250;
        gcon->sizeDog = 1;
        gcon->DogSkin = 1;
    }
    ~ActorWorld() {
        // The world goes first, so nothing in it still uses the save folder when that is deleted.
        // The error_code overload reports a failed removal without throwing out of the destructor.
        owned.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // Ready, not yet playing: the start delay has passed.
    void Ready() {
        // Six frames run before the flag is cleared by hand; one frame after construction
        // `prepare` is still true, as a bee test asserts.
        Step(0.1);
        gcon->prepare = false;
        gcon->timeLeft = 1000;
    }
    void Play() {
        Ready();
        gcon->playing = true;
    }

    Object* Spawn(const std::string& templ, Vec2 at, Object* parent = nullptr) {
        std::string error;
        const Object* t = data->loader().Template(templ, error);
        EXPECT_TRUE(t) << error;
        Object* o = world->Instantiate(*t, parent);
        // `at` is a world position, set after parenting, so the parent's own placement does not
        // shift it.
        o->transform().SetPosition({at.x, at.y, 0});
        return o;
    }
    // Levels scale their dog spots; the level assembly gives the dog itself scale 1.
    DogController* Dog(Vec2 at) {
        Object* spot = world->CreateObject("Dog Spot");
        spot->transform().SetPosition({at.x, at.y, 0});
        spot->transform().SetLocalScale({kSpotScale, kSpotScale, 1});
        Object* d = Spawn("dog", at, spot);
        // Puts the dog exactly on its spot; from here on, moving the spot moves the dog with it.
        d->transform().SetLocalPosition({0, 0, 0});
        gcon->targets.push_back(d);
        auto* dog = d->GetComponent<DogController>();
        dog->CheckSkin();
        return dog;
    }
    // A bee sitting in a hive object at `at`.
    BeeController* Bee(Vec2 at, int id = 1) {
        Object* hive = world->CreateObject("Hive " + std::to_string(id));
        hive->transform().SetPosition({at.x, at.y, 0});
        Object* b = Spawn("bee", at, hive);
        b->transform().SetLocalPosition({0, 0, 0});
        auto* bee = b->GetComponent<BeeController>();
        bee->_idBee = id;
        // Bee ids count from 1 and box places from 0, so bee 3 gets place 2. The id also matters
        // to the tests, as it decides the exit delay and the speed factor.
        bee->_idInBox = id - 1;
        gcon->Enemies.push_back(b);
        return bee;
    }
    // A static box with a tag; a trigger when `trigger`.
    Object* Box(const std::string& tag, Vec2 at, Vec2 size, bool trigger) {
        Object* o = world->CreateObject(tag + " box");
        o->SetTag(tag);
        o->transform().SetPosition({at.x, at.y, 0});
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return o;
    }

    void Step(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.35 s gives 21 frames. Anything shorter than 1/120 s gives none.
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames)
            world->Step(1.0 / 60);
    }

    std::filesystem::path saveDir;
    std::unique_ptr<World> owned;
    World* world = nullptr;
    DataModule* data = nullptr;
    GameController* gcon = nullptr;
    ChangeDogFace* face = nullptr;
};

inline SkeletonAnimation* RigOf(DogController* dog) {
    return dog->skeleton.Get();
}
inline std::string AnimationOf(DogController* dog) {
    return dog->skeleton->skeleton().animationName();
}

// A collision message as the physics module delivers it, from a collider on `other`.
inline Collision2D ContactWith(Object* other) {
    // Only these two fields are filled; the rest keep their defaults. The lookup by base type
    // accepts a box or a capsule alike.
    Collision2D c;
    c.collider = other->GetComponent<Collider2D>();
    c.gameObject = other;
    return c;
}

}  // namespace pv::test

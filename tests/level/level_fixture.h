// A level scene built in code over level files written for the test: profile, controller, assembly, HUD.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "actors/bees/bee_controller.h"
#include "actors/bees/bee_controller2.h"
#include "actors/bees/green_bee.h"
#include "actors/bees/hard_bee_controller.h"
#include "actors/bees/register.h"
#include "actors/dog/change_dog_face.h"
#include "actors/dog/dog_controller.h"
#include "actors/dog/register.h"
#include "actors/hazards/register.h"
#include "level/game_controller.h"
#include "level/level_containter.h"
#include "level/level_services.h"
#include "level/register.h"
#include "level/ui_controller.h"
#include "platform/data/data_module.h"
#include "platform/device/device_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/register.h"
#include "platform/render/register.h"
#include "platform/store/store.h"
#include "progress/pref_manager.h"

namespace pv::test {

using nlohmann::json;

// A plain level: two hives (the first mirrored), one dog spot, a special bee box, 6 bees.
inline json PlainLevel(json overrides = json::object()) {
    // Object paths start with "Level", the name of the root object below, so renaming that object
    // means changing the hive, dog and marker paths as well.
    json map = {{"type", "MapController"}, {"beeBoxes", {"Level/Hive A", "Level/Hive B"}},
                {"dogs", {"Level/Spot"}},  {"numberOfBees", 6},
                {"_timePlay", 7},          {"_maxLength", 20},
                {"_length2Star", 12},      {"_length3Star", 8}};
    // Overrides reach only the MapController's fields, and each one replaces the whole value:
    // passing "beeBoxes" swaps the full list instead of adding to it.
    map.update(overrides);
    return {{"object",
             {{"name", "Level"},
              {"components", {{{"type", "SpriteRenderer"}}, map}},
              {"children",
               {{{"name", "Hive A"}, {"components", {{{"type", "SpriteRenderer"}, {"flipX", true}}}}},
                {{"name", "Hive B"}, {"components", {{{"type", "SpriteRenderer"}}}}},
                {{"name", "Spot"}, {"components", {{{"type", "SpriteRenderer"}}}}},
                {{"name", "Box"},
                 {"scale", {1, 1, 1}},
                 {"components",
                  {{{"type", "SpriteRenderer"}, {"flipX", true}},
                   {{"type", "beeholdCheck"}, {"connectedMarker", {"Level/M1", "Level/M2"}}}}}},
                {{"name", "M1"}, {"position", {3, 3, 0}}},
                {{"name", "M2"}, {"position", {4, 4, 0}}}}}}}};
}

// The smallest actor template: one object with one component of the given type, whose fields keep
// their defaults.
inline json Actor(const std::string& name, const std::string& type) {
    return {{"object", {{"name", name}, {"scale", {0.8, 0.6, 1}}, {"components", {{{"type", type}}}}}}};
}

// Runs level code in a bare world with a temporary data folder and a probe in place of the
// services. The order of calls matters: construct, StartProfile, change the profile if needed,
// BuildScene, then Step, which builds the level. DrawLine starts play after that, and results are
// read from the recorded events, the probe or the public pointers.
class LevelWorld {
public:
    // `levels` maps file names below levels/ to their JSON.
    explicit LevelWorld(const std::map<std::string, json>& levels = {{"plain", PlainLevel()}}) {
        // The process id separates test programs running side by side, and the counter separates
        // worlds within one program, so no two share a folder.
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() /
              ("pv_level_test_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::create_directories(dir / "levels");
        std::filesystem::create_directories(dir / "actors");
        // The level and actor files are all on disk before the data module is given the folder.
        for (auto& [name, j] : levels)
            Write("levels/" + name + ".json", j);
        Write("actors/bee.json", Actor("Bee", "BeeController"));
        Write("actors/hard_bee.json", Actor("Hard Bee", "BeeController2"));
        Write("actors/dog.json", Actor("Dog", "DogController"));
        Write("actors/shot_bee.json", Actor("Shot Bee", "GreenBee"));
        Write("actors/king_bee.json", Actor("King Bee", "HardBeeController"));
        Write("actors/red_bee.json", Actor("Red Bee", "HardBeeController"));
        // Types are registered before any template is loaded, because the files name their
        // components by type, such as "BeeController".
        RegisterLevelTypes(world.types());
        RegisterBeeTypes(world.types());
        RegisterDogTypes(world.types());
        RegisterHazardTypes(world.types());
        RegisterRenderTypes(world.types());
        RegisterPhysicsTypes(world.types());
        world.AddModule<PhysicsModule>(world);
        // The date is fixed, so results do not depend on the day the tests run.
        world.AddModule<DeviceModule>(world, true, json{{"date", "2024-03-05"}});
        store = &world.AddModule<StoreModule>(MakeMemoryStore())->store();
        data = world.AddModule<DataModule>(world, dir);
        // The probe keeps the calls made to it; tests read them back with Last, Count and Tracked.
        probe = world.AddModule<ServiceProbe>();
        world.events().SetRecording(true);
    }
    ~LevelWorld() {
        // The profile object is destroyed by hand while the world and its modules still exist; the
        // world member itself goes only after this body has finished.
        world.DestroyImmediate(prefObject);
        // With an error code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The profile with `normal`, `hard` and `boss` copies of the named level templates.
    PrefManager* StartProfile(int normal = 30, int hard = 20, int boss = 10,
                              const std::string& level = "levels/plain") {
        // The object is filled in while still outside the world and adopted last, so PrefManager
        // enters the world with its level and skin lists complete.
        auto o = std::make_unique<Object>("Persistent");
        pref = o->AddComponent<PrefManager>();
        pref->openMenuOnStart = false;
        // Every entry repeats the same template name, so any level number loads the same file. The
        // name has the folder but no extension: a file added as "tiny" is passed as "levels/tiny".
        pref->Maps.assign(normal, level);
        pref->HardMaps.assign(hard, level);
        pref->BossMaps.assign(boss, level);
        // Skins are named "1" to "14", and only the first starts unlocked.
        for (int i = 1; i <= 14; ++i)
            pref->skins.push_back({"", i == 1 ? 0 : 100, i == 1 ? ESkinStatus::Unlock : ESkinStatus::Lock,
                                   std::to_string(i), "Skin"});
        // The world owns the object from here on; the pointer is kept for the destructor.
        prefObject = world.Adopt(std::move(o));
        world.DontDestroyOnLoad(prefObject);
        return pref;
    }

    // The level scene's objects; the level is built on the first step (scene start).
    void BuildScene() {
        Object* g = world.CreateObject("GameController");
        face = g->AddComponent<ChangeDogFace>();
        gcon = g->AddComponent<GameController>();
        // Fields can be wired after AddComponent because nothing starts before the first Step; all
        // wiring must be done by then.
        gcon->changeFace = face;
        Object* l = world.CreateObject("LevelContainter");
        container = world.CreateObject("Container", l);
        lcon = l->AddComponent<LevelContainter>();
        lcon->ObjContainter = container;
        // These names must match the actor files the constructor writes.
        lcon->bee = Template("actors/bee");
        lcon->hardBee = Template("actors/hard_bee");
        lcon->dog = Template("actors/dog");
        lcon->shotBee = Template("actors/shot_bee");
        lcon->kingBee = Template("actors/king_bee");
        lcon->redBee = Template("actors/red_bee");
        Object* h = world.CreateObject("HUD");
        checker = world.CreateObject("Checker", h);
        checker->SetActive(false);
        winPanel = world.CreateObject("Win", h);
        // The win panel starts hidden, so finding it active later proves that the win flow opened
        // it.
        winPanel->SetActive(false);
        collectStar = world.CreateObject("Collect Star", h);
        collectStar->SetActive(false);
        ui = h->AddComponent<UIController>();
        ui->_checker = checker;
        ui->winPanel = winPanel;
        ui->UICollectStar = collectStar;
        ui->checkMark = {"hud/cross", "hud/check"};
        ui->fillTime = world.CreateObject("Fill Time", h);
        ui->timeCD = world.CreateObject("Digit", h);
        // The position in the list is the digit it shows.
        for (int i = 0; i < 10; ++i)
            ui->numberCD.push_back("hud/digit_" + std::to_string(i));
        for (int i = 0; i < 3; ++i)
            ui->fillBars.push_back(world.CreateObject("Bar " + std::to_string(i), h));
        // There is one more star than there are bars: star 1 goes with bar 0 and so on, and star 0
        // has no bar.
        for (int i = 0; i < 4; ++i)
            ui->stars.push_back(world.CreateObject("Star " + std::to_string(i), h));
        ui->txtStarCollect = world.CreateObject("Star Count", h);
        ui->starOn = "ui/star_on";
        ui->starOff = "ui/star_off";
    }

    Object* Template(const std::string& name) {
        std::string error;
        // The loader hands out const templates while the scene fields take plain pointers, hence
        // the cast. The error text is dropped.
        return const_cast<Object*>(data->loader().Template(name, error));
    }

    void Step(double seconds) {
        // Rounds to the nearest frame: 0.1 seconds gives 6 frames and 8.8 gives 528, while
        // anything under half a frame runs none.
        for (int frames = static_cast<int>(seconds * 60 + 0.5); frames > 0; --frames)
            world.Step(1.0 / 60);
    }

    // A finished line: the drawing appends it and starts play through the HUD.
    void DrawLine(float length) {
        // The length is reported before play starts, so the stars are settled by then. The line
        // added is an empty object without a shape, so it shields nothing.
        ui->_CheckLineLength(length);
        gcon->DrewLines.push_back(world.CreateObject("Drawing1"));
        ui->StartGame();
    }

    // Needs the level to be built: before the first Step there is no target, and at(0) throws.
    StateDog dogState() const { return gcon->targets.at(0)->GetComponent<DogController>()->currentState; }

    std::vector<json> Results() {
        std::vector<json> out;
        for (auto& e : world.events().recorded())
            if (e.value("kind", "") == "level_result") out.push_back(json(e));
        return out;
    }
    std::vector<std::string> Tracked() const {
        std::vector<std::string> out;
        for (auto& c : probe->calls)
            if (c.op == "TrackEvent") out.push_back(c.value.get<std::string>());
        return out;
    }

    // The path is relative to the test folder and its directory must exist. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    void Write(const std::string& rel, const json& j) { std::ofstream(dir / rel) << j.dump(2); }

    std::filesystem::path dir;
    World world{11};
    // None of these pointers own anything. They stay null until the constructor, StartProfile or
    // BuildScene sets them.
    Store* store = nullptr;
    DataModule* data = nullptr;
    ServiceProbe* probe = nullptr;
    PrefManager* pref = nullptr;
    Object* prefObject = nullptr;
    GameController* gcon = nullptr;
    LevelContainter* lcon = nullptr;
    UIController* ui = nullptr;
    ChangeDogFace* face = nullptr;
    Object* container = nullptr;
    Object* checker = nullptr;
    Object* winPanel = nullptr;
    Object* collectStar = nullptr;
};

}  // namespace pv::test

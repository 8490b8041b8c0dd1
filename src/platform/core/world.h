// The world: the scene graph, the frame loop with its fixed steps, scenes, modules and run-wide services.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/event_log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scheduler.h"
#include "platform/core/time_state.h"
#include "platform/core/type_registry.h"

namespace pv {

class World;

// A platform facility that takes part in the frame loop (physics, tweens, rendering, audio, input).
class WorldModule {
public:
    virtual ~WorldModule() = default;
    virtual void OnFrameBegin() {}             // before the fixed steps (input)
    virtual void OnFixedStep(float /*dt*/) {}  // after every FixedUpdate pass (physics)
    virtual void OnAfterUpdate() {}            // after Update and the timed sequences (tweens, rigs)
    virtual void OnRender() {}                 // after LateUpdate
    virtual void OnSceneLoaded(const nlohmann::json& /*settings*/) {}
};

struct LoadedScene {
    std::vector<std::unique_ptr<Object>> roots;
    nlohmann::json settings = nlohmann::json::object();
};

class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual bool LoadScene(const std::string& name, World& world, LoadedScene& out, std::string& error) = 0;
};

struct AsyncSceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

class World {
public:
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Random& random() { return random_; }
    EventLog& events() { return events_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& types() { return types_; }

    // Deterministic runs wait for background jobs each frame, so their results land on a fixed frame.
    bool deterministic = false;

    // --- objects
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Deep copy of `templ` (live or detached) under `parent`, with references inside it remapped.
    Object* Instantiate(const Object& templ, Object* parent = nullptr);
    Object* Instantiate(const Object& templ, Vec3 position, float rotation, Object* parent = nullptr);
    std::unique_ptr<Object> CloneDetached(const Object& templ);
    // Adopts a detached tree as a child of `parent` (or as a scene root) and brings it to life.
    Object* Adopt(std::unique_ptr<Object> detached, Object* parent = nullptr);

    void Destroy(Object* o);  // at the end of the frame
    void Destroy(Component* c);
    void DestroyImmediate(Object* o);
    void DestroyImmediate(Component* c);

    Object* Find(std::string_view name);  // active objects only
    template <class T>
    T* FindObjectOfType() {
        for (auto* list : {&roots_, &persistent_})
            for (auto& r : *list)
                if (T* t = r->template GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (auto* list : {&roots_, &persistent_})
            for (auto& r : *list)
                r->template GetComponentsInChildren<T>(out);
        return out;
    }
    void DontDestroyOnLoad(Object* o);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<Object>>& persistentRoots() const { return persistent_; }

    // --- scenes
    void SetSceneLoader(SceneLoader* loader) { sceneLoader_ = loader; }
    SceneLoader* sceneLoader() const { return sceneLoader_; }
    // The switch happens at the end of the current frame.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    // Loads at once (used at start-up and by tests); false with a logged error when the scene is broken.
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    const nlohmann::json& sceneSettings() const { return sceneSettings_; }

    // --- layers: named, 0 to 31; "Default" is 0.
    int LayerFromName(std::string_view name);  // adds the name when new; -1 when all 32 are taken
    int FindLayer(std::string_view name) const;
    const std::string& LayerName(int layer) const;

    // --- modules
    template <class M>
    M* GetModule() const {
        for (auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    template <class M, class... Args>
    M* AddModule(Args&&... args) {
        auto m = std::make_unique<M>(std::forward<Args>(args)...);
        M* raw = m.get();
        modules_.push_back(std::move(m));
        return raw;
    }

    // --- the loop
    // One frame of `frameSeconds` real time: posts, input, fixed steps, Update, sequences, LateUpdate,
    // rendering, then deferred destruction and scene switches.
    void Step(double frameSeconds);
    void SendApplicationPause(bool paused);

    // Internals used by Object, Transform and Component.
    friend class Transform;
    friend class Object;
    void OnComponentActivated(Component* c);
    void OnComponentDeactivated(Component* c);
    void QueueStart(Component* c);

private:
    void FlushStarts();
    void ForEachRunning(void (Component::*fn)());
    void ProcessDestroys();
    void ProcessSceneSwitch();
    void SwitchTo(const std::string& name, LoadedScene& scene);
    void CompactRunning();
    void BringToLife(Object* o);
    std::unique_ptr<Object> Unlink(Object* o);

    TimeState time_;
    Random random_;
    EventLog events_{time_};
    Scheduler scheduler_{time_};
    TypeRegistry types_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> persistent_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;

    std::vector<Component*> running_;
    size_t runningHoles_ = 0;
    int iterating_ = 0;
    std::vector<Ref<Component>> pendingStarts_;

    std::vector<std::unique_ptr<WorldModule>> modules_;
    SceneLoader* sceneLoader_ = nullptr;
    std::string sceneName_;
    nlohmann::json sceneSettings_ = nlohmann::json::object();
    std::string pendingScene_;
    std::shared_ptr<AsyncSceneLoad> pendingAsync_;
    std::unique_ptr<LoadedScene> asyncLoaded_;
    std::vector<std::string> layers_;
};

}  // namespace pv

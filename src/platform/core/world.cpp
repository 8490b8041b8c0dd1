// World: object lifetime, the frame loop and scene switching.
#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/log.h"

namespace pv {

namespace {
// Takes object trees from creation to destruction and drives them frame by frame. Adopt links a
// tree and activates it; OnComponentActivated then enters a component in running_ and queues its
// Start. Step flushes those starts, walks running_ once per phase, and ends the frame with the
// queued destroys and the scene switch. Destroyed objects and components move to graveyards that
// Step empties last, so raw pointers used during the frame's callbacks still lead to allocated
// memory.
void SetWorldRecursive(Object* o, World* w, std::vector<Object*>& out) {
    out.push_back(o);
    for (auto& c : o->children())
        SetWorldRecursive(c.get(), w, out);
}
}  // namespace

World::World(uint64_t seed) : random_(seed) {
    layers_.push_back("Default");
}

World::~World() {
    // Tear down every live object so components see OnDisable/OnDestroy and sequences end cleanly.
    for (auto* list : {&roots_, &persistent_}) {
        // Emptying the list first means a Find made from OnDisable or OnDestroy no longer meets
        // these roots, while the local vector keeps them allocated until the loop is done.
        auto objects = std::move(*list);
        list->clear();
        for (auto& r : objects) {
            Object* o = r.get();
            if (!o->IsAlive()) continue;
            o->activeSelf_ = false;
            o->UpdateActiveInHierarchy();
            std::vector<Component*> comps;
            o->GetComponentsInChildren<Component>(comps, true);
            for (auto* c : comps)
                if (c->awoken_) c->OnDestroy();
            o->KillTree();
        }
    }
    // Done in the body, while the members still exist; they are destroyed once it ends.
    scheduler_.JoinWorkers();
}

// ---- objects

Object* World::CreateObject(std::string name, Object* parent) {
    auto o = std::make_unique<Object>(std::move(name));
    return Adopt(std::move(o), parent);
}

Object* World::Adopt(std::unique_ptr<Object> detached, Object* parent) {
    Object* raw = detached.get();
    std::vector<Object*> all;
    // This call only gathers the tree; the loop after it sets world_. Both come before
    // BringToLife, so component callbacks can already reach the world.
    SetWorldRecursive(raw, this, all);
    for (Object* o : all)
        o->world_ = this;
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(detached));
    else
        roots_.push_back(std::move(detached));
    raw->transform_.Touch();
    BringToLife(raw);
    return raw;
}

void World::BringToLife(Object* o) {
    o->UpdateActiveInHierarchy();
}

namespace {
// Builds objects and components without their field values and records each source and its copy in
// the map. CloneDetached fills the fields once the whole tree exists, so a reference to an object
// copied later can be remapped too.
std::unique_ptr<Object> CloneTree(const Object& src, const TypeRegistry& types, RemapTable& map,
                                  std::vector<std::pair<Component*, const Component*>>& pairs) {
    auto dst = std::make_unique<Object>(src.name);
    dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    dst->SetActive(src.activeSelf());
    dst->transform().SetLocalPosition(src.transform().localPosition());
    dst->transform().SetLocalRotation(src.transform().localRotation());
    dst->transform().SetLocalScale(src.transform().localScale());
    map[&src] = dst.get();
    for (auto& c : src.components()) {
        if (!c->IsAlive()) continue;
        auto copy = types.CreateLike(*c);
        // An unregistered component is logged and left out; the rest of the tree is still copied.
        if (!copy) {
            const Component& original = *c;
            LogError(Format("instantiate: component type {} of '{}' is not registered",
                            typeid(original).name(), src.Path()));
            continue;
        }
        copy->SetEnabled(c->enabled());
        Component* raw = dst->AttachComponent(std::move(copy));
        map[c.get()] = raw;
        pairs.emplace_back(raw, c.get());
    }
    for (auto& ch : src.children()) {
        if (!ch->IsAlive()) continue;
        dst->AdoptChild(CloneTree(*ch, types, map, pairs));
    }
    return dst;
}
}  // namespace

std::unique_ptr<Object> World::CloneDetached(const Object& templ) {
    RemapTable map;
    std::vector<std::pair<Component*, const Component*>> pairs;
    auto root = CloneTree(templ, types_, map, pairs);
    for (auto& [dst, src] : pairs) {
        FieldVisitor d, s;
        // Source and copy have the same dynamic type, so both visits run the same Fields code and
        // slot i is the same field on both sides. The smaller count guards against visits that
        // list different numbers of slots.
        dst->Fields(d);
        const_cast<Component*>(src)->Fields(s);
        size_t n = std::min(d.slots.size(), s.slots.size());
        for (size_t i = 0; i < n; ++i)
            d.slots[i].ops->copy(d.slots[i].addr, s.slots[i].addr);
        // Remapping follows copying, because a copied reference still points into the template
        // until the map turns it to the copy's own object.
        for (size_t i = 0; i < n; ++i)
            d.slots[i].ops->remap(d.slots[i].addr, map);
    }
    return root;
}

Object* World::Instantiate(const Object& templ, Object* parent) {
    auto copy = CloneDetached(templ);
    if (parent) {
        // Local values of the template are kept relative to the new parent.
        return Adopt(std::move(copy), parent);
    }
    return Adopt(std::move(copy), nullptr);
}

Object* World::Instantiate(const Object& templ, Vec3 position, float rotation, Object* parent) {
    auto copy = CloneDetached(templ);
    copy->transform().SetLocalPosition(position);
    copy->transform().SetLocalRotation(rotation);
    Object* o = copy.get();
    if (parent) {
        // Position and rotation are world values: set them once the object hangs under its parent.
        copy->activeSelf_ = false;
        // The copy stays inactive while it is linked, so OnEnable first sees the final place.
        // Under an unrotated, unscaled parent at x 10, a wanted x of 3 would otherwise show up as
        // 13. The template's own flag is put back last.
        bool wasActive = templ.activeSelf();
        Adopt(std::move(copy), parent);
        o->transform().SetPosition(position);
        o->transform().SetRotation(rotation);
        o->SetActive(wasActive);
        return o;
    }
    return Adopt(std::move(copy), nullptr);
}

// Takes ownership out of the list that holds the object: its parent's children, else the scene
// roots, else the persistent ones. The result is null when no list holds it, as for a root that
// ~World has moved aside.
std::unique_ptr<Object> World::Unlink(Object* o) {
    std::unique_ptr<Object> owned;
    auto take = [&](std::vector<std::unique_ptr<Object>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == o; });
        if (it == list.end()) return false;
        owned = std::move(*it);
        list.erase(it);
        return true;
    };
    if (o->parent_) {
        take(o->parent_->children_);
    } else if (!take(roots_)) {
        take(persistent_);
    }
    return owned;
}

// The queue may hold the same object twice; the second turn ends at the alive check in
// DestroyImmediate.
void World::Destroy(Object* o) {
    if (o && o->IsAlive()) pendingDestroy_.emplace_back(o);
}

void World::Destroy(Component* c) {
    if (c && c->IsAlive()) pendingComponentDestroy_.emplace_back(c);
}

void World::DestroyImmediate(Object* o) {
    if (!o || !o->IsAlive()) return;
    // OnDisable for everything that was running, then OnDestroy, then the handles die.
    if (o->activeInHierarchy_) {
        o->activeSelf_ = false;
        o->UpdateActiveInHierarchy();
    }
    if (!o->IsAlive()) return;  // an OnDisable destroyed it already
    std::vector<Component*> comps;
    o->GetComponentsInChildren<Component>(comps, true);
    for (auto* c : comps) {
        scheduler_.StopOwner(c);
        // A component that never awoke gets no OnDestroy, and one destroyed by an earlier
        // OnDestroy of this loop does not get a second.
        if (c->awoken_ && c->IsAlive()) c->OnDestroy();
    }
    o->KillTree();
    auto owned = Unlink(o);
    // Not freed here, since the caller may be a method of this very object further up the stack.
    if (owned) graveyard_.push_back(std::move(owned));
}

void World::DestroyImmediate(Component* c) {
    if (!c || !c->IsAlive()) return;
    // Does nothing for a component that is not enabled at the moment, so OnDisable is not sent
    // twice.
    OnComponentDeactivated(c);
    scheduler_.StopOwner(c);
    if (c->awoken_) c->OnDestroy();
    c->MarkDead();
    Object* o = c->object_;
    auto& list = o->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        componentGraveyard_.push_back(std::move(*it));
        list.erase(it);
    }
}

Object* World::Find(std::string_view name) {
    for (auto* list : {&roots_, &persistent_})
        for (auto& r : *list)
            if (Object* o = r->FindInChildren(name, false)) return o;
    return nullptr;
}

void World::DontDestroyOnLoad(Object* o) {
    if (!o || !o->IsAlive()) return;
    while (o->parent_)
        o = o->parent_;  // the whole root goes
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == o; });
    // A root that is already persistent is not in roots_, so a repeated call changes nothing.
    if (it == roots_.end()) return;
    persistent_.push_back(std::move(*it));
    roots_.erase(it);
}

// ---- running components

void World::OnComponentActivated(Component* c) {
    // This flag pairs OnEnable with OnDisable: a second activation without a deactivation between
    // them is ignored.
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    // The stored index lets OnComponentDeactivated find the entry without a search.
    c->activeIndex_ = static_cast<int>(running_.size());
    running_.push_back(c);
    c->OnEnable();
    // Start waits for the next FlushStarts. A component that is enabled again after it has started
    // gets OnEnable but no second Start.
    if (!c->started_) QueueStart(c);
}

void World::OnComponentDeactivated(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    if (c->activeIndex_ >= 0 && c->activeIndex_ < static_cast<int>(running_.size()) &&
        running_[c->activeIndex_] == c) {
        // The entry becomes a hole instead of being erased, so a walk over running_ neither skips
        // nor repeats a neighbour. CompactRunning closes the holes later.
        running_[c->activeIndex_] = nullptr;
        ++runningHoles_;
    }
    c->activeIndex_ = -1;
    c->OnDisable();
}

void World::QueueStart(Component* c) {
    if (c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
}

void World::FlushStarts() {
    while (!pendingStarts_.empty()) {
        // The batch is moved out because a Start may queue more; those run in the next round of
        // the loop, still within this flush.
        auto batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the active check, so a component that was disabled before its turn
            // can be queued again when it is next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            // Set before the call, so being disabled and enabled inside Start does not queue it
            // again.
            c->started_ = true;
            c->Start();
        }
    }
}

void World::ForEachRunning(void (Component::*fn)()) {
    ++iterating_;
    // The count is fixed up front: components enabled during the pass wait for the next one.
    // Access is by index because push_back may move the array.
    size_t n = running_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = running_[i];
        if (c && c->IsAlive() && c->started_) (c->*fn)();
    }
    --iterating_;
}

void World::CompactRunning() {
    // Moving entries during a walk would shift them under its index, so compaction waits until no
    // walk is under way.
    if (iterating_ || runningHoles_ == 0) return;
    size_t w = 0;
    for (size_t i = 0; i < running_.size(); ++i) {
        Component* c = running_[i];
        if (!c) continue;
        // The stored index has to follow the move, or a later deactivation would miss the entry.
        c->activeIndex_ = static_cast<int>(w);
        running_[w++] = c;
    }
    running_.resize(w);
    runningHoles_ = 0;
}

void World::SendApplicationPause(bool paused) {
    ++iterating_;
    size_t n = running_.size();
    // Unlike ForEachRunning, this also reaches components whose Start has not run yet.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = running_[i]; c && c->IsAlive()) c->OnApplicationPause(paused);
    --iterating_;
}

// ---- the frame

void World::Step(double frameSeconds) {
    ++time_.frameCount;
    float dt = static_cast<float>(frameSeconds);
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += frameSeconds;
    // With a time scale of 0 the scaled clock stands still and nothing is added for fixed steps,
    // but Update still runs, with a deltaTime of 0.
    float scaled = dt * time_.timeScale;
    time_.time += scaled;

    scheduler_.DrainPosts(deterministic);
    for (auto& m : modules_)
        m->OnFrameBegin();

    // Fixed steps; at most a third of a second of them per frame, so a long stall cannot spiral.
    time_.fixedAccumulator += std::min(scaled, 0.3333f);
    // The small tolerance lets a sum just short of a step through despite rounding. With a step of
    // 0.02, a frame of 0.05 runs two steps and carries 0.01 over, so the next such frame runs
    // three. A one-second frame is capped at 0.3333 and runs 16 from an empty accumulator.
    while (time_.fixedAccumulator + 1e-7 >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        // Flushed before each pass, so a component enabled during one fixed step has its Start
        // before the FixedUpdate of the next.
        FlushStarts();
        ForEachRunning(&Component::FixedUpdate);
        for (auto& m : modules_)
            m->OnFixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }

    time_.deltaTime = scaled;
    FlushStarts();
    ForEachRunning(&Component::Update);
    scheduler_.Tick();
    for (auto& m : modules_)
        m->OnAfterUpdate();
    ForEachRunning(&Component::LateUpdate);
    for (auto& m : modules_)
        m->OnRender();

    // Destroys come before the switch, so objects queued in this frame end while their own scene
    // is still current. The graveyards are cleared last, when the frame's callbacks have returned.
    ProcessDestroys();
    ProcessSceneSwitch();
    CompactRunning();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void World::ProcessDestroys() {
    // OnDisable and OnDestroy may queue further destroys, so this goes on until both queues are
    // empty.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : objs)
            DestroyImmediate(r.Get());
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& r : comps)
            DestroyImmediate(r.Get());
    }
}

// ---- scenes

void World::LoadScene(const std::string& name) {
    // A later call in the same frame replaces the earlier name.
    pendingScene_ = name;
}

std::shared_ptr<AsyncSceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->name = name;
    if (pendingAsync_) {
        // The replaced request is marked failed and done, so code waiting on it does not wait
        // forever.
        pendingAsync_->failed = true;
        pendingAsync_->isDone = true;
    }
    pendingAsync_ = op;
    asyncLoaded_.reset();
    return op;
}

bool World::LoadSceneNow(const std::string& name) {
    if (!sceneLoader_) {
        LogError(Format("cannot load scene '{}': no scene loader", name));
        return false;
    }
    LoadedScene scene;
    std::string error;
    // The loader fills a separate LoadedScene, so on failure the current scene stays in place.
    if (!sceneLoader_->LoadScene(name, *this, scene, error)) {
        LogError(Format("cannot load scene '{}': {}", name, error));
        return false;
    }
    SwitchTo(name, scene);
    return true;
}

void World::ProcessSceneSwitch() {
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // Cleared before loading, so a LoadScene called by the new scene's callbacks is kept for
        // the end of the next frame.
        pendingScene_.clear();
        LoadSceneNow(name);
    }
    if (!pendingAsync_) return;
    // An asynchronous load reads the scene in one frame and switches to it at the end of the next.
    auto op = pendingAsync_;
    if (!asyncLoaded_) {
        asyncLoaded_ = std::make_unique<LoadedScene>();
        std::string error;
        if (!sceneLoader_ || !sceneLoader_->LoadScene(op->name, *this, *asyncLoaded_, error)) {
            LogError(
                Format("cannot load scene '{}': {}", op->name, sceneLoader_ ? error : "no scene loader"));
            op->failed = true;
            op->isDone = true;
            op->progress = 1;
            pendingAsync_.reset();
            asyncLoaded_.reset();
            return;
        }
        op->progress = 0.9f;
        return;
    }
    auto scene = std::move(asyncLoaded_);
    // The request is cleared before the switch, so a LoadSceneAsync made by a callback during it
    // stays pending as a new request.
    pendingAsync_.reset();
    SwitchTo(op->name, *scene);
    op->progress = 1;
    op->isDone = true;
}

void World::SwitchTo(const std::string& name, LoadedScene& scene) {
    auto old = std::move(roots_);
    roots_.clear();
    for (auto& r : old) {
        Object* o = r.get();
        // Each root goes back into roots_ just before its turn, so that Unlink finds it there and
        // DestroyImmediate can move it to the graveyard.
        roots_.push_back(std::move(r));
        DestroyImmediate(o);
    }
    roots_.clear();
    ProcessDestroys();
    // Drops queued starts whose component is gone; those of persistent objects stay.
    pendingStarts_.erase(
        std::remove_if(pendingStarts_.begin(), pendingStarts_.end(), [](auto& r) { return !r; }),
        pendingStarts_.end());
    sceneName_ = name;
    sceneSettings_ = scene.settings;
    // A scene's first fixed step comes at the same point of its frames however long the frames before the
    // load ran, so one script plays one way whichever path led into the scene.
    time_.fixedAccumulator = 0;
    // Modules receive the settings before any object of the new scene is brought to life.
    for (auto& m : modules_)
        m->OnSceneLoaded(sceneSettings_);
    std::vector<Object*> fresh;
    for (auto& r : scene.roots) {
        Object* o = r.get();
        std::vector<Object*> all;
        SetWorldRecursive(o, this, all);
        for (Object* x : all)
            x->world_ = this;
        o->parent_ = nullptr;
        roots_.push_back(std::move(r));
        // All roots are linked before the first is activated, so an OnEnable can reach roots that
        // come later in the file.
        fresh.push_back(o);
    }
    scene.roots.clear();
    // An earlier root's callbacks may have destroyed this one. Its memory is then still in the
    // graveyard, so the check can be made.
    for (Object* o : fresh)
        if (o->IsAlive()) BringToLife(o);
    events_.Emit("scene_loaded", {{"name", name}});
}

// ---- layers

int World::LayerFromName(std::string_view name) {
    int found = FindLayer(name);
    if (found >= 0) return found;
    if (layers_.size() >= 32) return -1;
    layers_.emplace_back(name);
    return static_cast<int>(layers_.size()) - 1;
}

int World::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::LayerName(int layer) const {
    // Gives an unknown layer number something lasting to refer to, since the result is a
    // reference.
    static const std::string empty;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return empty;
    return layers_[layer];
}

}  // namespace pv

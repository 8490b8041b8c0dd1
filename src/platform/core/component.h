// Components: one behaviour each, with the lifecycle the world drives and timed sequences they own.
#pragma once

#include <functional>
#include <string>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace pv {

class Collider2D;
struct Collision2D;
class World;

class Component : public Lived {
public:
    Component() = default;
    ~Component() override = default;

    Object* gameObject() const { return object_; }
    Transform& transform() const { return object_->transform(); }
    World& world() const { return *object_->world(); }
    bool HasWorld() const { return object_ && object_->world(); }
    const std::string& tag() const { return object_->tag(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

    // The scene-set fields, by name: `f("speed", speed);`.
    virtual void Fields(FieldVisitor&) {}

    // Lifecycle, called by the world.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Physics messages, delivered after each physics step.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    // Timed sequences owned by this component.
    SequenceId StartSequence(Task task);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    // Calls `fn` after `seconds` of scaled time (or real time), unless the owner dies or stops first.
    SequenceId Invoke(std::function<void()> fn, double seconds, bool realtime = false);

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    int activeIndex_ = -1;        // slot in the world's list of running components
    bool startQueued_ = false;
};

}  // namespace pv

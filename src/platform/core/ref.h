// Weak handles between objects and components: a Ref tests false once its target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

namespace pv {

// Shared between a target and every Ref to it; the target clears `alive` when it is destroyed.
struct Liveness {
    bool alive = true;
};

// Base of everything a Ref may point at (objects and components).
class Lived {
public:
    Lived() : life_(std::make_shared<Liveness>()) {}
    Lived(const Lived&) = delete;
    Lived& operator=(const Lived&) = delete;
    virtual ~Lived() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Liveness>& Life() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Liveness> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? static_cast<const Lived*>(target)->Life() : nullptr;
    }
    // The raw pointer as it was set, alive or not; only for identity (template remapping).
    T* Unchecked() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

}  // namespace pv

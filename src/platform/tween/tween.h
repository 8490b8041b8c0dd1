// Tweens: values driven over time towards a target, with delay, easing, completion and kill.
//
//   Tweens(world).Move(*coin, target, 0.5f).SetDelay(0.1f).OnComplete([&] { coin->SetActive(false); });
//   handle.Kill(true);                 // jump to the end and run the completion action
//   Tweens(world).KillAll(*image);     // stop everything driving that target
//
// A tween belongs to a target (an object or a component); when the target is destroyed the tween stops
// without completing. Tweens advance after Update and the timed sequences, by scaled frame time unless
// SetUpdate(true) asks for real time. Start values are read when the delay has passed, so a delayed tween
// starts from wherever its target is by then.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/tween/easing.h"

namespace pv {

struct TweenState;

// Weak handle to a tween; every call is a no-op once the tween has finished or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> s) : s_(std::move(s)) {}

    bool IsActive() const;
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetUpdate(bool realtime);
    TweenHandle& OnComplete(std::function<void()> action);
    // Stops the tween; with `complete` it first jumps to the end value and runs the completion action.
    void Kill(bool complete = false);

private:
    std::weak_ptr<TweenState> s_;
};

class TweenModule : public WorldModule {
public:
    explicit TweenModule(World& world);

    // --- generic: a value read through `get` when the tween starts and written through `set` each frame.
    TweenHandle To(const Lived& target, std::function<float()> get, std::function<void(float)> set, float to,
                   float duration);
    TweenHandle To(const Lived& target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                   float duration);
    // The most general form: `start` runs once when the delay has passed, `apply` gets the eased progress.
    TweenHandle Custom(const Lived& target, std::function<void()> start, std::function<void(float)> apply,
                       float duration);

    // --- object transforms
    TweenHandle Move(Object& target, Vec3 worldPosition, float duration);
    TweenHandle MoveLocal(Object& target, Vec3 localPosition, float duration);
    TweenHandle Scale(Object& target, Vec3 localScale, float duration);
    TweenHandle Rotate(Object& target, float localDegrees, float duration);
    // The scale swings around its value at the start and settles back: `vibrato` swings per second,
    // `elasticity` 0..1 is how far each swing goes back past the rest value.
    TweenHandle PunchScale(Object& target, Vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1);
    // The rotation about the view axis (strength.z degrees) shakes and returns to its start value;
    // `randomness` 0..180 varies each swing, `fadeOut` lets the swings die down.
    TweenHandle ShakeRotation(Object& target, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // Stops every tween of `target`; returns how many were running.
    int KillAll(const Lived& target, bool complete = false);
    int KillAllTweens(bool complete = false);
    int ActiveCount() const;

    void OnAfterUpdate() override;

    Ease defaultEase = Ease::OutQuad;

private:
    TweenHandle Add(const Lived& target, std::function<void()> start, std::function<void(float)> apply,
                    float duration);
    World& world_;
    Random random_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

// The world's tween module (installed on first use).
TweenModule& Tweens(World& world);

// Offset of a punch at raw progress p (0..1) for a unit strength: decaying swings that end at 0.
float PunchCurve(float p, int swings, float elasticity);

}  // namespace pv

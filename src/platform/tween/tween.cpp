// Tween bookkeeping: creation, per-frame advance, completion and kill.
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace pv {

namespace {
// Advances values over time for targets that may die at any moment. The creators funnel through
// Add, which stores a start closure, an apply closure and the target's life flag in a shared
// state. OnAfterUpdate adds frame time to each state, calls Begin once the delay has passed, feeds
// eased progress to apply and calls Finish at the end. Handles and kill calls work on the same
// states, but they just mark a tween done; the next pass erases it from the list.
constexpr double kTimeSlack = 1e-5;
}  // namespace

struct TweenState {
    // Compared by address in KillAll and not dereferenced, since the target may already be gone;
    // targetLife answers whether it is.
    const void* target = nullptr;
    std::shared_ptr<Liveness> targetLife;
    float duration = 0;
    float delay = 0;
    // Counts from creation and includes the delay. A double keeps the rounding of many small float
    // steps from adding up.
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool realtime = false;
    bool started = false;
    bool done = false;
    std::function<void()> start;
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    bool TargetAlive() const { return targetLife && targetLife->alive; }
    void Begin() {
        if (started) return;
        started = true;
        if (start) start();
    }
    // Ends the tween; when completing, lands on the end value and runs the action once.
    void Finish(bool complete) {
        if (done) return;
        // Set before any callback runs, so an action that kills this same tween returns at the
        // check above instead of completing it twice.
        done = true;
        if (!complete || !TargetAlive()) return;
        // A tween completed while still in its delay has not read its start value yet, and apply
        // may depend on it.
        Begin();
        // Passes 1 without easing, which is where the curves end anyway.
        if (apply) apply(1.0f);
        if (auto action = std::move(onComplete)) action();
    }
};

// A tween still waiting out its delay counts as active.
bool TweenHandle::IsActive() const {
    auto s = s_.lock();
    return s && !s->done && s->TargetAlive();
}

// The delay is subtracted from elapsed on each pass rather than counted down, so it can be set
// after creation. Negative values count as 0.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = s_.lock()) s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = s_.lock()) s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realtime) {
    if (auto s = s_.lock()) s->realtime = realtime;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    if (auto s = s_.lock()) s->onComplete = std::move(action);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto s = s_.lock()) s->Finish(complete);
}

// Derives a separate generator from the world's seed, so shakes take no draws from the world's own
// sequence.
TweenModule::TweenModule(World& world) : world_(world), random_(world.random().seed() ^ 0x7733a5a5u) {}

// Runs neither closure: the first call comes from a later pass or a completing kill, which leaves
// time to chain the handle's setters. The list owns the state and the handle refers to it weakly.
// A duration of 0 or less finishes on the first pass after the delay.
TweenHandle TweenModule::Add(const Lived& target, std::function<void()> start,
                             std::function<void(float)> apply, float duration) {
    auto s = std::make_shared<TweenState>();
    s->target = &target;
    s->targetLife = target.Life();
    s->duration = std::max(0.0f, duration);
    s->ease = defaultEase;
    s->start = std::move(start);
    s->apply = std::move(apply);
    tweens_.push_back(s);
    return TweenHandle(s);
}

TweenHandle TweenModule::Custom(const Lived& target, std::function<void()> start,
                                std::function<void(float)> apply, float duration) {
    return Add(target, std::move(start), std::move(apply), duration);
}

TweenHandle TweenModule::To(const Lived& target, std::function<float()> get, std::function<void(float)> set,
                            float to, float duration) {
    // Shared by both closures: the first stores the start value, the second reads it on each step.
    // The blend is not clamped, so overshooting curves pass the target: from 10 to 20 at progress
    // 1.1 gives 21.
    auto from = std::make_shared<float>(0.0f);
    return Add(
        target, [from, get = std::move(get)] { *from = get(); },
        [from, set = std::move(set), to](float p) { set(LerpUnclamped(*from, to, p)); }, duration);
}

TweenHandle TweenModule::To(const Lived& target, std::function<Vec3()> get, std::function<void(Vec3)> set,
                            Vec3 to, float duration) {
    auto from = std::make_shared<Vec3>();
    return Add(
        target, [from, get = std::move(get)] { *from = get(); },
        [from, set = std::move(set), to](float p) { set(*from + (to - *from) * p); }, duration);
}

// The closures hold a plain Transform pointer, so they rely on TargetAlive being tested before a
// pass or Finish calls them.
TweenHandle TweenModule::Move(Object& target, Vec3 worldPosition, float duration) {
    Transform* t = &target.transform();
    return To(
        target, [t] { return t->position(); }, [t](Vec3 v) { t->SetPosition(v); }, worldPosition, duration);
}

TweenHandle TweenModule::MoveLocal(Object& target, Vec3 localPosition, float duration) {
    Transform* t = &target.transform();
    return To(
        target, [t] { return t->localPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, localPosition,
        duration);
}

TweenHandle TweenModule::Scale(Object& target, Vec3 localScale, float duration) {
    Transform* t = &target.transform();
    return To(
        target, [t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, localScale, duration);
}

// Blends the angles as plain numbers and does not pick the shorter way: from 350 to 10 turns back
// through 340 degrees.
TweenHandle TweenModule::Rotate(Object& target, float localDegrees, float duration) {
    Transform* t = &target.transform();
    return To(
        target, [t] { return t->localRotation(); }, [t](float v) { t->SetLocalRotation(v); }, localDegrees,
        duration);
}

// Each swing is one half wave of the sine. With 2 swings, p = 0.25 gives 1 * 0.75 = 0.75 and p =
// 0.75 gives -1 * 0.25 = -0.25, which elasticity 0 would flatten to 0.
float PunchCurve(float p, int swings, float elasticity) {
    p = std::clamp(p, 0.0f, 1.0f);
    float s = std::sin(kPi * static_cast<float>(swings) * p);
    if (s < 0) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * (1 - p);
}

namespace {
// Truncates: 10 per second over 0.35 s makes 3 swings. The minimum of 2 gives a shake at least one
// waypoint between its two zero ends.
int SwingCount(int vibrato, float duration) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}
}  // namespace

TweenHandle TweenModule::PunchScale(Object& target, Vec3 punch, float duration, int vibrato,
                                    float elasticity) {
    Transform* t = &target.transform();
    auto rest = std::make_shared<Vec3>();
    int swings = SwingCount(vibrato, duration);
    return Add(
        target, [t, rest] { *rest = t->localScale(); },
        [t, rest, punch, swings, elasticity](float p) {
            // The curve is 0 at p = 1, so the closing apply(1) puts back the scale read at the
            // start.
            t->SetLocalScale(*rest + punch * PunchCurve(p, swings, elasticity));
        },
        duration);
}

TweenHandle TweenModule::ShakeRotation(Object& target, float duration, Vec3 strength, int vibrato,
                                       float randomness, bool fadeOut) {
    Transform* t = &target.transform();
    struct Shake {
        float rest = 0;
        std::vector<float> points;  // rotation offsets at evenly spaced waypoints, 0 at both ends
    };
    auto shake = std::make_shared<Shake>();
    int swings = SwingCount(vibrato, duration);
    float spread = std::clamp(randomness, 0.0f, 180.0f) / 180.0f;
    Random* random = &random_;
    return Add(
        target,
        [t, shake, swings, spread, fadeOut, strength, random] {
            shake->rest = t->localRotation();
            // One more point than swings, with both ends left at 0, so the rotation leaves from
            // rest and returns to it, and reading point i + 1 below stays in range.
            shake->points.assign(static_cast<size_t>(swings) + 1, 0.0f);
            for (int i = 1; i < swings; ++i) {
                // With 4 swings and fadeOut the three inner waypoints get 0.75, 0.5 and 0.25 of
                // the strength.
                float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
                // Randomness 90 makes spread 0.5, so a draw of 0.4 keeps 0.8 of the swing.
                float vary = 1.0f - spread * random->Value();
                float side = (i % 2 == 1) ? 1.0f : -1.0f;
                shake->points[static_cast<size_t>(i)] = strength.z * amplitude * vary * side;
            }
        },
        [t, shake, swings](float p) {
            float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(swings);
            // At p = 1, x equals swings; the cap keeps the last segment with f = 1, which lands on
            // the final zero point. With 4 swings, p = 0.3 gives x = 1.2, so segment 1 at f = 0.2.
            int i = std::min(static_cast<int>(x), swings - 1);
            float f = x - static_cast<float>(i);
            float smooth = f * f * (3 - 2 * f);
            float a = shake->points[static_cast<size_t>(i)];
            float b = shake->points[static_cast<size_t>(i) + 1];
            t->SetLocalRotation(shake->rest + a + (b - a) * smooth);
        },
        duration);
}

int TweenModule::KillAll(const Lived& target, bool complete) {
    int n = 0;
    // Completion actions may add tweens; walk a snapshot.
    auto snapshot = tweens_;
    for (auto& s : snapshot) {
        if (s->done || s->target != &target) continue;
        s->Finish(complete);
        ++n;
    }
    return n;
}

int TweenModule::KillAllTweens(bool complete) {
    int n = 0;
    auto snapshot = tweens_;
    for (auto& s : snapshot) {
        // An action run earlier in this loop may have killed this tween already; it is not counted
        // again.
        if (s->done) continue;
        s->Finish(complete);
        ++n;
    }
    return n;
}

int TweenModule::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& s) { return !s->done && s->TargetAlive(); }));
}

void TweenModule::OnAfterUpdate() {
    const TimeState& time = world_.time();
    // Tweens created by completion actions during this pass start advancing next frame.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Callbacks may add tweens and reallocate the list, so this holds its own reference and
        // the loop goes by index. Nothing is erased before the loop ends, which keeps the indices
        // valid.
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->done) continue;
        if (!s->TargetAlive()) {
            s->done = true;
            continue;
        }
        s->elapsed += s->realtime ? time.unscaledDeltaTime : time.deltaTime;
        // Frame times are floats: a tween that many frames should have finished must finish.
        double running = s->elapsed - s->delay + kTimeSlack;
        if (running < 0) continue;
        s->Begin();
        if (running >= s->duration) {
            s->Finish(true);
            continue;
        }
        // Takes the slack off again so progress isn't pushed ahead; the max covers a tween let in
        // just before its delay ended. Duration is above 0 here, because 0 has already finished
        // above.
        float p = static_cast<float>(std::max(0.0, running - kTimeSlack) / s->duration);
        if (s->apply) s->apply(EaseValue(s->ease, p));
    }
    std::erase_if(tweens_, [](const auto& s) { return s->done || !s->TargetAlive(); });
}

TweenModule& Tweens(World& world) {
    if (auto* m = world.GetModule<TweenModule>()) return *m;
    return *world.AddModule<TweenModule>(world);
}

}  // namespace pv

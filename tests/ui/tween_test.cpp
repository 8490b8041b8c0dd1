// Tweens: timing, delay, easing, completion, kill, dead targets, real time.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace pv {
namespace {

// Plays tweens in fixed frames and reads the target's value, the completion count or the handle
// between runs. Most tests build their own TweenWorld, start tweens through its module, then call
// Run, because tween time passes through the world's steps; the curve tests call the easing and
// punch functions directly. The module and the target both come from the world, so the world is
// declared first. Run's 1e-9 keeps summed rounding from adding a frame: Run(0.5) makes 50 steps of
// 0.01.
struct TweenWorld {
    World world{3};
    TweenModule& tweens = Tweens(world);
    Object* obj = world.CreateObject("Target");
    void Run(double seconds, double frame = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += frame)
            world.Step(frame);
    }
};

TEST(Tween, MoveReachesTargetAtDurationAndCompletesOnce) {
    TweenWorld w;
    int completed = 0;
    w.tweens.MoveLocal(*w.obj, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    w.Run(0.5);
    EXPECT_NEAR(w.obj->transform().localPosition().x, 5.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
    w.Run(0.5);
    EXPECT_FLOAT_EQ(w.obj->transform().localPosition().x, 10.0f);
    EXPECT_EQ(completed, 1);
    // Running past the end shows that a finished tween does not fire its callback again.
    w.Run(0.5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(w.tweens.ActiveCount(), 0);
}

TEST(Tween, DefaultEaseIsOutQuad) {
    TweenWorld w;
    // No SetEase call, so the default curve applies; a linear one would be at 0.5 here.
    w.tweens.MoveLocal(*w.obj, {1, 0, 0}, 1.0f);
    w.Run(0.5);
    EXPECT_NEAR(w.obj->transform().localPosition().x, 0.75f, 1e-3f);  // 0.5 * (2 - 0.5)
}

TEST(Tween, WorldMoveUnderAScaledParent) {
    TweenWorld w;
    Object* parent = w.world.CreateObject("Parent");
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalPosition({5, 0, 0});
    Object* child = w.world.CreateObject("Child", parent);
    w.tweens.Move(*child, {9, 4, 0}, 0.2f);
    w.Run(0.3);
    // The target is a world position: the parent sits at x 5 with scale 2, so the child's local x
    // ends at (9 - 5) / 2 = 2.
    EXPECT_NEAR(child->transform().position().x, 9.0f, 1e-4f);
    EXPECT_NEAR(child->transform().position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST(Tween, DelayHoldsAndStartValueIsReadWhenTheDelayEnds) {
    TweenWorld w;
    w.tweens.MoveLocal(*w.obj, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    w.Run(0.3);
    EXPECT_FLOAT_EQ(w.obj->transform().localPosition().x, 0.0f);
    w.obj->transform().SetLocalPosition({4, 0, 0});  // moved during the delay
    w.Run(0.2);
    // The delay is used up after 0.3 + 0.2 s, so this run covers half the move: 4 + 6 * 0.5 = 7.
    // One frame moves 0.06, so the 0.02 tolerance still catches a slip of one frame.
    w.Run(0.5);
    EXPECT_NEAR(w.obj->transform().localPosition().x, 7.0f, 0.02f);  // halfway from 4 to 10
}

TEST(Tween, KillWithAndWithoutCompletion) {
    struct Case {
        bool complete;
        float expectX;
        int expectCompleted;
    };
    // Killed a quarter of the way, a plain kill leaves x at 2.5 with no callback, while a
    // completing kill jumps to 10 and fires it once.
    for (Case c : {Case{false, 2.5f, 0}, Case{true, 10.0f, 1}}) {
        TweenWorld w;
        int completed = 0;
        TweenHandle h = w.tweens.MoveLocal(*w.obj, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
            ++completed;
        });
        w.Run(0.25);
        h.Kill(c.complete);
        EXPECT_FALSE(h.IsActive());
        w.Run(1.0);
        EXPECT_NEAR(w.obj->transform().localPosition().x, c.expectX, 0.01f) << c.complete;
        EXPECT_EQ(completed, c.expectCompleted) << c.complete;
        h.Kill(true);  // a second kill does nothing
        EXPECT_EQ(completed, c.expectCompleted);
    }
}

TEST(Tween, KillAllStopsOnlyThatTargetsTweens) {
    TweenWorld w;
    Object* other = w.world.CreateObject("Other");
    w.tweens.MoveLocal(*w.obj, {10, 0, 0}, 1.0f);
    w.tweens.Scale(*w.obj, {2, 2, 1}, 1.0f);
    w.tweens.MoveLocal(*other, {10, 0, 0}, 1.0f);
    // The return value counts the tweens stopped, here the move and the scale. No frame has run
    // yet, so the target stays at 0.
    EXPECT_EQ(w.tweens.KillAll(*w.obj), 2);
    w.Run(1.1);
    EXPECT_FLOAT_EQ(w.obj->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 10.0f);
}

TEST(Tween, DestroyedTargetStopsSilently) {
    TweenWorld w;
    int completed = 0;
    TweenHandle h = w.tweens.MoveLocal(*w.obj, {10, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    w.Run(0.1);
    // From here w.obj points to a destroyed object, so the rest of the test uses only the handle,
    // the module and the counter.
    w.world.DestroyImmediate(w.obj);
    w.Run(1.0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(w.tweens.ActiveCount(), 0);
    h.Kill(true);  // must not touch the dead target
    EXPECT_EQ(completed, 0);
}

TEST(Tween, ScaledTimeStopsAtTimeScaleZeroUnlessRealtime) {
    TweenWorld w;
    Object* real = w.world.CreateObject("Real");
    w.tweens.MoveLocal(*w.obj, {1, 0, 0}, 0.5f);
    w.tweens.MoveLocal(*real, {1, 0, 0}, 0.5f).SetUpdate(true);
    // Set after both tweens have started; only the one with SetUpdate(true) keeps moving.
    w.world.time().timeScale = 0;
    w.Run(1.0);
    EXPECT_FLOAT_EQ(w.obj->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(real->transform().localPosition().x, 1.0f);
}

TEST(Tween, CompletionMayStartTheNextTweenOfALoop) {
    TweenWorld w;
    int pulses = 0;
    std::function<void()> pulse = [&] {
        ++pulses;
        // The callback starts a new tween on the same target while the old one is completing. Each
        // cycle is 0.5 s of delay plus 0.5 s of punch.
        w.tweens.PunchScale(*w.obj, {0.1f, 0.1f, 0.1f}, 0.5f, 10, 1).SetDelay(0.5f).OnComplete(pulse);
    };
    pulse();
    w.Run(3.2);
    EXPECT_EQ(pulses, 4);  // started at 0, then after each cycle of about 1 s
}

TEST(Tween, PunchSwingsBothWaysAndSettlesAtRest) {
    TweenWorld w;
    w.obj->transform().SetLocalScale({2, 2, 1});
    w.tweens.PunchScale(*w.obj, {0.5f, 0.5f, 0}, 1.0f, 10, 1).SetEase(Ease::Linear);
    float lo = 2, hi = 2;
    // 99 frames stop just short of the 1 s duration, so the extremes come from the swing itself;
    // the later run crosses the end. With rest at 2 and a punch of 0.5, the peak may not pass 2.5.
    for (int i = 0; i < 99; ++i) {
        w.world.Step(0.01);
        lo = std::min(lo, w.obj->transform().localScale().x);
        hi = std::max(hi, w.obj->transform().localScale().x);
    }
    EXPECT_GT(hi, 2.3f);
    EXPECT_LT(lo, 1.8f);
    EXPECT_LE(hi, 2.5f + 1e-4f);
    w.Run(0.1);
    EXPECT_FLOAT_EQ(w.obj->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(w.obj->transform().localScale().z, 1.0f);
}

TEST(Tween, PunchWithoutElasticityNeverGoesBelowRest) {
    // The curve gives an offset from rest, so a negative value would be a swing to the other side.
    for (float p = 0; p <= 1.0f; p += 0.01f)
        EXPECT_GE(PunchCurve(p, 5, 0), 0.0f) << p;
    EXPECT_FLOAT_EQ(PunchCurve(1, 5, 1), 0.0f);
}

TEST(Tween, ShakeRotationStaysWithinStrengthAndReturns) {
    TweenWorld w;
    w.obj->transform().SetLocalRotation(30);
    w.tweens.ShakeRotation(*w.obj, 0.5f, {0, 0, 15}, 10, 90, true);
    float maxDev = 0;
    for (int i = 0; i < 49; ++i) {
        w.world.Step(0.01);
        maxDev = std::max(maxDev, std::fabs(w.obj->transform().localRotation() - 30));
    }
    // The lower bound fails a shake that barely moves; the upper one holds the angle between 15
    // and 45 degrees.
    EXPECT_GT(maxDev, 3.0f);
    EXPECT_LE(maxDev, 15.0f + 1e-3f);
    w.Run(0.05);
    EXPECT_FLOAT_EQ(w.obj->transform().localRotation(), 30.0f);
}

TEST(Tween, GenericFloatTweenOnAComponentlessTarget) {
    TweenWorld w;
    float value = 1;
    // The tween reads and writes the local variable through the two lambdas, so the variable has
    // to outlive the runs. Halfway from 1 to 3 is 2.
    w.tweens
        .To(
            *w.obj, [&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.4f)
        .SetEase(Ease::Linear);
    w.Run(0.2);
    EXPECT_NEAR(value, 2.0f, 1e-3f);
    w.Run(0.2);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST(Easing, EndsAreFixedForEveryCurve) {
    // Walks the enum by number, so a curve placed after OutBounce would go unchecked unless this
    // bound moves too.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1.0f, 1e-5f) << e;
    }
    Ease out;
    EXPECT_TRUE(EaseFromName("OutBack", out));
    EXPECT_EQ(out, Ease::OutBack);
    EXPECT_FALSE(EaseFromName("sideways", out));
}

}  // namespace
}  // namespace pv

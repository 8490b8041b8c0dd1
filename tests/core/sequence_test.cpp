// Timed sequences: waits under time scale 0 and 1, real-time waits, owner death, nesting, delayed calls.
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace pv;

namespace {

// The coroutines log around their waits, so the order and length of `log` show how far a body has
// run. They write through `this`, so a sequence must not be resumed once its Runner is gone.
class Runner : public Component {
public:
    std::vector<std::string> log;
    Task WaitScaled(double s) {
        log.push_back("begin");
        co_await Wait(s);
        log.push_back("after");
    }
    Task WaitReal(double s) {
        co_await WaitRealtime(s);
        log.push_back("real");
    }
    Task Frames() {
        log.push_back("f0");
        co_await NextFrame();
        log.push_back("f1");
        co_await NextFrame();
        log.push_back("f2");
    }
    Task Inner() {
        log.push_back("inner");
        co_await Wait(0.1);
        log.push_back("inner done");
    }
    Task Outer() {
        co_await Inner();
        log.push_back("outer done");
    }
};

struct SequenceTest : ::testing::Test {
    World world;
    Runner* r = nullptr;
    void SetUp() override { r = world.CreateObject("r")->AddComponent<Runner>(); }
    // Steps of 1/60 s: 30 frames make 0.5 s, 6 make 0.1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60);
    }
};

TEST_F(SequenceTest, StartRunsToFirstWaitThenWaitsScaledTime) {
    r->StartSequence(r->WaitScaled(0.5));
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    // After 29 frames about 0.483 s have passed, short of 0.5; the 30th reaches it.
    Frames(29);
    EXPECT_EQ(r->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->log.back(), "after");
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealtime) {
    world.time().timeScale = 0;
    r->StartSequence(r->WaitScaled(0.1));
    r->StartSequence(r->WaitReal(0.1));
    // Two seconds of frames, far beyond both 0.1 s waits, yet only the real-time one ends because
    // scaled time stands still.
    Frames(120);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "real"}));
    world.time().timeScale = 1;
    // Seven frames give about 0.117 s, one frame more than the 0.1 s needs, so rounding at the
    // boundary does not matter.
    Frames(7);
    EXPECT_EQ(r->log.back(), "after");
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    r->StartSequence(r->Frames());
    EXPECT_EQ(r->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->log.back(), "f1");
    Frames(1);
    EXPECT_EQ(r->log.back(), "f2");
}

TEST_F(SequenceTest, OwnerDestructionAndDeactivationEndSequences) {
    r->StartSequence(r->WaitScaled(0.1));
    std::vector<std::string>* log = &r->log;
    (void)log;
    Ref<Runner> ref(r);
    // Switching off and on again shows that reactivation does not revive a stopped sequence. The
    // 20 frames that follow, about 0.33 s, outlast its 0.1 s wait.
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Frames(20);
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));  // deactivation stopped it

    // A fresh sequence is needed so that the destruction meets one still waiting. Afterwards `r`
    // dangles and only `ref` may be asked.
    r->StartSequence(r->WaitScaled(0.1));
    world.DestroyImmediate(r->gameObject());
    Frames(20);  // must not touch the dead owner (the sanitizer build checks this)
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.scheduler().Count(), 0u);
}

TEST_F(SequenceTest, StopAllSequences) {
    r->StartSequence(r->WaitScaled(0.1));
    r->StopAllSequences();
    Frames(20);
    EXPECT_EQ(r->log.size(), 1u);
}

TEST_F(SequenceTest, AwaitingATaskRunsItFirst) {
    r->StartSequence(r->Outer());
    // Inner starts inside the StartSequence call, without waiting for a frame; Outer resumes once
    // Inner has finished.
    EXPECT_EQ(r->log, (std::vector<std::string>{"inner"}));
    Frames(7);
    EXPECT_EQ(r->log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

TEST_F(SequenceTest, DelayedCallsAndWaitUntil) {
    int calls = 0;
    r->Invoke([&] { ++calls; }, 0.05);
    // Two frames are 0.033 s; the third reaches 0.05 s. The ten after that show the call is not
    // repeated.
    Frames(2);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(10);
    EXPECT_EQ(calls, 1);

    bool flag = false;
    // A coroutine lambda reaches its captures through the closure object, so `waiter` is a named
    // local that outlives the sequence. A temporary would be gone by the first resume.
    auto waiter = [&]() -> Task {
        co_await WaitUntil([&] { return flag; });
        ++calls;
    };
    r->StartSequence(waiter());
    Frames(3);
    EXPECT_EQ(calls, 1);
    flag = true;
    Frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceTest, BackgroundJobsLandOnTheMainThreadDeterministically) {
    world.deterministic = true;
    int result = 0;
    // The job returns a second function, and that one sets `result`. It runs during the next step,
    // so the value is still 0 right after the call.
    world.scheduler().RunInBackground([&] { return std::function<void()>([&] { result = 42; }); });
    EXPECT_EQ(result, 0);
    Frames(1);
    EXPECT_EQ(result, 42);
}

}  // namespace

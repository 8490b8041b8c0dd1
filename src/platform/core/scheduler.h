// The scheduler of timed sequences, delayed calls and main-thread posts.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace pv {

class Component;
struct TimeState;

struct SequenceState {
    SequenceId id = 0;
    Component* owner = nullptr;
    std::shared_ptr<Liveness> ownerLife;
    Task::Handle top;
    Task::Handle leaf;
#if !PV_SYMMETRIC_TRANSFER
    Task::Handle handOff;  // the coroutine the resume loop runs next: an awaited task, or the one awaiting it
#endif
    WaitKind kind = WaitKind::None;
    double until = 0;
    uint64_t frameSet = 0;
    std::function<bool()> predicate;
    std::function<void()> callback;  // set for delayed calls instead of a coroutine
    bool running = false;
    bool cancelled = false;
    const TimeState* time = nullptr;
};

class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : time_(time) {}
    ~Scheduler();

    SequenceId Start(Component* owner, Task task);
    SequenceId Delay(Component* owner, double seconds, bool realtime, std::function<void()> fn);
    void Stop(SequenceId id);
    void StopOwner(const Component* owner);
    bool IsRunning(SequenceId id) const;
    size_t Count() const;

    // Resumes every sequence whose wait is over; runs due delayed calls.
    void Tick();

    // Thread-safe: queue `fn` to run on the main thread at the next drain.
    void Post(std::function<void()> fn);
    // Runs `job` on a worker thread; the continuation it returns runs on the main thread.
    void RunInBackground(std::function<std::function<void()>()> job);
    // Runs posted work. With `waitForWorkers`, first waits until every background job has posted.
    void DrainPosts(bool waitForWorkers);
    void JoinWorkers();

private:
    bool Due(const SequenceState& s) const;
    void Resume(SequenceState& s);
    void Finish(SequenceState& s);

    const TimeState& time_;
    std::vector<std::unique_ptr<SequenceState>> states_;
    SequenceId nextId_ = 1;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posts_;
    std::atomic<int> pendingJobs_{0};
    std::vector<std::thread> workers_;
};

}  // namespace pv

// Scheduler: resumes sequences whose waits are over, never touching a dead owner.
#include "platform/core/scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/time_state.h"

namespace pv {

#if PV_SYMMETRIC_TRANSFER
// Runs each sequence as a chain of coroutines that share one SequenceState. An awaiter writes the
// wait into that state, Due reads it once per Tick, and Resume continues `leaf`, the innermost
// coroutine, until it waits again or the top one ends. Stopping or finishing only sets
// `cancelled`; the sweep at the end of Tick frees the frames. Background jobs take another path: a
// worker hands its continuation to Post, and DrainPosts runs it on the calling thread.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto cont = h.promise().continuation;
    if (cont) {
        if (SequenceState* s = h.promise().state) s->leaf = cont;
        return cont;
    }
    // With no awaiting coroutine this is the top task. The no-op handle gives control back to
    // Resume, which then finds it done.
    return std::noop_coroutine();
}

// The awaited task joins the sequence of its parent: the copied state pointer lets its own waits
// be recorded there, and `leaf` makes the next Resume enter it directly. FinalAwaiter sets `leaf`
// back to the parent.
std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().state = parent.promise().state;
    if (SequenceState* s = parent.promise().state) s->leaf = handle_;
    return handle_;
}
#else
// Each side suspends and leaves the next coroutine to Scheduler::Resume. A task awaited outside any
// sequence has no resume loop: it is resumed in place.
void Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto cont = h.promise().continuation;
    if (!cont) return;
    if (SequenceState* s = h.promise().state) {
        s->leaf = cont;
        s->handOff = cont;
    } else {
        cont.resume();
    }
}

void Task::await_suspend(Handle parent) noexcept {
    handle_.promise().continuation = parent;
    handle_.promise().state = parent.promise().state;
    if (SequenceState* s = parent.promise().state) {
        s->leaf = handle_;
        s->handOff = handle_;
    } else {
        handle_.resume();
    }
}
#endif

void WaitAwaiter::await_suspend(Task::Handle h) noexcept {
    SequenceState* s = h.promise().state;
    if (!s) return;
    s->kind = kind;
    s->predicate = std::move(predicate);
    // Due requires a later frame than this one, so even a wait of 0 seconds does not end in the
    // frame that set it.
    s->frameSet = s->time->frameCount;
    if (kind == WaitKind::Scaled) s->until = s->time->time + seconds;
    if (kind == WaitKind::Realtime) s->until = s->time->unscaledTime + seconds;
}

Scheduler::~Scheduler() {
    // Workers use the mutex, the post list and the job counter of this object, so they must end
    // before its members are destroyed.
    JoinWorkers();
    for (auto& s : states_)
        if (s->top) s->top.destroy();
}

// Returns 0 for an empty task; real ids start at 1. The body runs up to its first wait before this
// returns, so the id may belong to a sequence that has already ended.
SequenceId Scheduler::Start(Component* owner, Task task) {
    if (!task.Valid()) return 0;
    auto st = std::make_unique<SequenceState>();
    st->id = nextId_++;
    st->owner = owner;
    st->ownerLife = owner ? owner->Life() : nullptr;
    st->time = &time_;
    st->top = task.Release();
    st->leaf = st->top;
    // Awaiters find the sequence through the promise, so this must be set before the first Resume.
    st->top.promise().state = st.get();
    // The state has its own heap allocation, so this pointer holds even if the body starts more
    // sequences and the vector grows.
    SequenceState* raw = st.get();
    states_.push_back(std::move(st));
    Resume(*raw);
    return raw->id;
}

SequenceId Scheduler::Delay(Component* owner, double seconds, bool realtime, std::function<void()> fn) {
    auto st = std::make_unique<SequenceState>();
    st->id = nextId_++;
    st->owner = owner;
    st->ownerLife = owner ? owner->Life() : nullptr;
    st->time = &time_;
    st->callback = std::move(fn);
    st->kind = realtime ? WaitKind::Realtime : WaitKind::Scaled;
    // The end time is absolute on the chosen clock: at time 12.0 a delay of 0.5 gives 12.5.
    st->until = (realtime ? time_.unscaledTime : time_.time) + seconds;
    st->frameSet = time_.frameCount;
    SequenceId id = st->id;
    states_.push_back(std::move(st));
    return id;
}

void Scheduler::Stop(SequenceId id) {
    // Only marks the sequence, because it may be stopping itself and its frame cannot be destroyed
    // while it executes.
    for (auto& s : states_)
        if (s->id == id) s->cancelled = true;
}

void Scheduler::StopOwner(const Component* owner) {
    for (auto& s : states_)
        if (s->owner == owner) s->cancelled = true;
}

bool Scheduler::IsRunning(SequenceId id) const {
    return std::any_of(states_.begin(), states_.end(),
                       [id](auto& s) { return s->id == id && !s->cancelled && (s->top || s->callback); });
}

size_t Scheduler::Count() const {
    return std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->cancelled; });
}

bool Scheduler::Due(const SequenceState& s) const {
    if (time_.frameCount <= s.frameSet) return false;
    switch (s.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Scaled:
            // The margin absorbs rounding: ten double steps of 0.1 add up to just under 1.0, and a
            // wait of 1 second should still end on the tenth.
            return time_.time + 1e-9 >= s.until;
        case WaitKind::Realtime:
            return time_.unscaledTime + 1e-9 >= s.until;
        case WaitKind::Until:
            return !s.predicate || s.predicate();
    }
    return true;
}

void Scheduler::Resume(SequenceState& s) {
    s.kind = WaitKind::None;
    s.running = true;
    s.leaf.resume();
#if !PV_SYMMETRIC_TRANSFER
    // The slot is emptied before each resume because the coroutine may fill it again. If an
    // awaited task returns without waiting, the loop runs that task, then its parent, then stops.
    while (Task::Handle next = std::exchange(s.handOff, {}))
        next.resume();
#endif
    s.running = false;
    if (s.top.done()) s.cancelled = true;
}

void Scheduler::Finish(SequenceState& s) {
    // Tasks being awaited are held inside the frames that await them, so destroying the top frame
    // releases the chain; `leaf` owns nothing.
    if (s.top) s.top.destroy();
    s.top = {};
    s.leaf = {};
    s.callback = nullptr;
}

void Scheduler::Tick() {
    // The count is fixed up front, so sequences started during this pass are first checked in the
    // next Tick.
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceState& s = *states_[i];
        if (s.cancelled) continue;
        // The shared liveness flag outlives the owner, so this never reads through the owner
        // pointer.
        if (s.ownerLife && !s.ownerLife->alive) {
            s.cancelled = true;
            continue;
        }
        if (!Due(s)) continue;
        if (s.callback) {
            // The call is moved out and marked as ended before it runs, so IsRunning is already
            // false for its id inside `fn`.
            auto fn = std::move(s.callback);
            s.cancelled = true;
            fn();
            continue;
        }
        Resume(s);
    }
    // Drop finished and cancelled sequences; frames still executing are left for the next tick.
    std::vector<std::unique_ptr<SequenceState>> keep;
    keep.reserve(states_.size());
    for (auto& s : states_) {
        if (s->cancelled && !s->running) {
            Finish(*s);
        } else {
            keep.push_back(std::move(s));
        }
    }
    states_ = std::move(keep);
}

void Scheduler::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posts_.push_back(std::move(fn));
}

void Scheduler::RunInBackground(std::function<std::function<void()>()> job) {
#if defined(__EMSCRIPTEN__)
    // The web build has no threads: the job runs now, and its continuation still waits for the next drain.
    if (auto cont = job()) Post(std::move(cont));
    return;
#endif
    // Counted before the thread starts, so a drain that follows at once already sees the job.
    ++pendingJobs_;
    workers_.emplace_back([this, job = std::move(job)] {
        auto cont = job();
        // Posting comes before the decrement: once the counter reads 0, every continuation is in
        // the queue, which is what DrainPosts waits for.
        if (cont) Post(std::move(cont));
        --pendingJobs_;
    });
}

void Scheduler::DrainPosts(bool waitForWorkers) {
    if (waitForWorkers)
        while (pendingJobs_.load() > 0)
            std::this_thread::yield();
    if (pendingJobs_.load() == 0) JoinWorkers();
    std::vector<std::function<void()>> todo;
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        // The list is taken under the lock but run outside it, so a posted function may call Post
        // without deadlock. What it adds runs at the next drain.
        todo.swap(posts_);
    }
    for (auto& fn : todo)
        fn();
}

void Scheduler::JoinWorkers() {
    for (auto& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
}

}  // namespace pv

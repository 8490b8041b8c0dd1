// Timed sequences: C++20 coroutines owned by a component and resumed by the world's scheduler.
//
//   Task Blink() { co_await Wait(0.5f); Hide(); co_await NextFrame(); Show(); }
//   StartSequence(Blink());
//
// Starting a sequence runs it to its first wait. It ends when it returns, when its owner is destroyed or
// deactivated, or when the owner stops its sequences. A sequence may `co_await` another Task; the inner
// one runs to completion first.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace pv {

struct SequenceState;

enum class WaitKind { None, Scaled, Realtime, NextFrame, Until };

// Going into an awaited task and back out of it is a symmetric transfer (await_suspend returns the
// coroutine to run next), which compiles to a tail call. WebAssembly has tail calls only in newer browsers,
// so the web build hands the next coroutine to the scheduler's resume loop instead.
#if !defined(PV_SYMMETRIC_TRANSFER)
#if defined(__EMSCRIPTEN__)
#define PV_SYMMETRIC_TRANSFER 0
#else
#define PV_SYMMETRIC_TRANSFER 1
#endif
#endif
#if PV_SYMMETRIC_TRANSFER
using TransferTo = std::coroutine_handle<>;
#else
using TransferTo = void;
#endif

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        TransferTo await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it inside the awaiting sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    TransferTo await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. They record what the sequence waits for; the scheduler checks it once a frame.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (paused while the time scale is 0).
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Scaled, seconds, {}};
}
// Waits `seconds` of unscaled time (the frame clock in headless runs).
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::Realtime, seconds, {}};
}
// Resumes in the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// Resumes in the first frame (after this one) in which `pred` is true.
inline WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {WaitKind::Until, 0, std::move(pred)};
}

using SequenceId = uint64_t;

}  // namespace pv

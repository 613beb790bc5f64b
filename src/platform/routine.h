// Frame routines: multi-frame sequences written as C++20 coroutines. A component starts one with
// startRoutine(someRoutine()); it runs synchronously up to its first wait and then resumes in the
// routine phase of a later frame. The owner's destruction or a scene reload ends it (its frame is
// destroyed, so locals are cleaned up).
//
//   Routine NextLevel() {
//       co_await waitSeconds(0.2f);      // scaled game time
//       co_await nextFrame();
//       co_await waitRealSeconds(0.15f); // real time, ignores timeScale
//   }
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace rf {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;          // time (scaled or real) at which the wait ends
        int64_t suspendedFrame = 0;  // a wait never ends in the frame it began
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0.0};
}
inline WaitAwaiter waitSeconds(double seconds) {
    return {WaitKind::ScaledSeconds, seconds};
}
inline WaitAwaiter waitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds};
}

// Identifies one started routine, for stopRoutine().
struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace rf

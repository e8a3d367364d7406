#pragma once
// Routines: C++20 coroutines resumed by the frame loop.
//
//   Engine::Routine Blink(Light& l) {
//       for (;;) { l.Toggle(); co_await Engine::WaitForSeconds(0.5f); }
//   }
//   component.StartRoutine(Blink(light));
//
// A routine runs at once up to its first co_await. Waits: WaitForSeconds (game time),
// WaitForSecondsRealtime (unscaled time), NextFrame, WaitForFixedUpdate (after the next physics
// step), WaitForEndOfFrame, and another Routine (resumes when that one has finished).
// Frame-time waits resume in the routine phase after the update passes.
#include "engine/core/Object.h"

#include <coroutine>
#include <cstdint>

namespace Engine {

enum class WaitKind : std::uint8_t { None, Seconds, RealSeconds, NextFrame, FixedStep, EndOfFrame, Routine };

using RoutineHandle = Handle<struct RoutineTag>;

class Routine {
public:
    struct promise_type {
        WaitKind Kind = WaitKind::None;
        double Until = 0.0;
        RoutineHandle Awaited;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine starts it under the awaiting routine's owner and waits for its end.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    std::coroutine_handle<promise_type> _handle;
};

namespace detail {
struct WaitAwaiter {
    WaitKind Kind;
    double Seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
} // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::Seconds, seconds};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::RealSeconds, seconds};
}
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0.0};
}
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedStep, 0.0};
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0.0};
}

// The scheduler the frame loop drives. Routines belong to an owner id; they end when stopped, when
// finished, or when the frame loop finds their owner gone.
namespace Routines {

RoutineHandle Start(Routine routine, ObjectId owner);
void Stop(RoutineHandle handle);
void StopAllOf(ObjectId owner);
bool IsRunning(RoutineHandle handle);
int Count();

// Frame loop side: resumes every routine whose wait of this kind is over.
void ResumeFrame();     // Seconds, RealSeconds, NextFrame, Routine
void ResumeFixedStep(); // FixedStep
void ResumeEndOfFrame();
void Reset();

} // namespace Routines

} // namespace Engine

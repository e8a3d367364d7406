#include "engine/core/Routine.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <vector>

namespace Engine {
namespace {

struct Slot {
    std::coroutine_handle<Routine::promise_type> Handle;
    ObjectId Owner;
    std::uint32_t Generation = 0;
    long ReadyFrame = 0; // NextFrame waits resume from this frame on
    bool Running = false;
    bool Resuming = false;
};

struct Scheduler {
    std::vector<Slot> Slots{Slot{}}; // slot 0 unused: a zeroed handle is never valid
    std::vector<std::uint32_t> Free;
    int Live = 0;
    std::uint32_t Current = 0; // slot of the routine being resumed, for nested starts
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

void Finish(std::uint32_t index) {
    Slot& slot = S().Slots[index];
    if (slot.Handle) {
        slot.Handle.destroy();
    }
    slot.Handle = {};
    slot.Running = false;
    S().Free.push_back(index);
    --S().Live;
}

void ResumeSlot(std::uint32_t index) {
    Slot* slot = &S().Slots[index];
    auto handle = slot->Handle;
    handle.promise().Kind = WaitKind::None;
    slot->Resuming = true;
    const std::uint32_t outer = S().Current;
    S().Current = index;
    handle.resume(); // may start other routines and grow the slot vector
    S().Current = outer;
    slot = &S().Slots[index];
    slot->Resuming = false;
    if (!slot->Running) {
        // Stopped itself while running; Stop deferred the cleanup to here.
        handle.destroy();
        slot->Handle = {};
        S().Free.push_back(index);
        --S().Live;
        return;
    }
    if (handle.done()) {
        Finish(index);
    } else if (handle.promise().Kind == WaitKind::NextFrame) {
        slot->ReadyFrame = Time::FrameCount() + 1;
    }
}

bool IsOver(const Slot& slot) {
    const auto& p = slot.Handle.promise();
    switch (p.Kind) {
    case WaitKind::Seconds:
        return Time::GameTime() + 1e-9 >= p.Until;
    case WaitKind::RealSeconds:
        return Time::UnscaledTime() + 1e-9 >= p.Until;
    case WaitKind::NextFrame:
        return Time::FrameCount() >= slot.ReadyFrame;
    case WaitKind::Routine:
        return !Routines::IsRunning(p.Awaited);
    default:
        return false;
    }
}

template <typename Pred>
void ResumeWhere(Pred&& ready) {
    Scheduler& s = S();
    const std::size_t count = s.Slots.size(); // routines started now wait for the next pass
    for (std::uint32_t i = 1; i < count; ++i) {
        Slot& slot = s.Slots[i];
        if (!slot.Running || slot.Resuming) {
            continue;
        }
        if (!slot.Owner.IsNone() && !Object::IsAlive(slot.Owner)) {
            Finish(i);
            continue;
        }
        if (ready(slot)) {
            ResumeSlot(i);
        }
    }
}

} // namespace

void Routine::promise_type::unhandled_exception() {
    const CaughtError e = DescribeCurrentException();
    Log::Error("[Routine] Unhandled ex:: {} Stack: {}", e.Message, e.Stack);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

void Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) {
    const ObjectId owner = S().Current != 0 ? S().Slots[S().Current].Owner : ObjectId{};
    const RoutineHandle child = Routines::Start(std::move(*this), owner);
    awaiting.promise().Kind = WaitKind::Routine;
    awaiting.promise().Awaited = child;
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.Kind = Kind;
    if (Kind == WaitKind::Seconds) {
        p.Until = Time::GameTime() + Seconds;
    } else if (Kind == WaitKind::RealSeconds) {
        p.Until = Time::UnscaledTime() + Seconds;
    }
}

namespace Routines {

RoutineHandle Start(Routine routine, ObjectId owner) {
    auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    Scheduler& s = S();
    std::uint32_t index;
    if (!s.Free.empty()) {
        index = s.Free.back();
        s.Free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.Slots.size());
        s.Slots.emplace_back();
    }
    Slot& slot = s.Slots[index];
    slot.Handle = handle;
    slot.Owner = owner;
    slot.Generation = slot.Generation + 1 == 0 ? 1 : slot.Generation + 1;
    slot.Running = true;
    slot.Resuming = false;
    ++s.Live;
    const RoutineHandle result{index, slot.Generation};
    ResumeSlot(index);
    return result;
}

bool IsRunning(RoutineHandle h) {
    const Scheduler& s = S();
    return h.IsValid() && h.Slot < s.Slots.size() && s.Slots[h.Slot].Generation == h.Generation &&
           s.Slots[h.Slot].Running;
}

void Stop(RoutineHandle h) {
    if (!IsRunning(h)) {
        return;
    }
    Slot& slot = S().Slots[h.Slot];
    if (slot.Resuming) {
        slot.Running = false; // freed when its resume returns
        return;
    }
    Finish(h.Slot);
}

void StopAllOf(ObjectId owner) {
    Scheduler& s = S();
    for (std::uint32_t i = 1; i < s.Slots.size(); ++i) {
        if (s.Slots[i].Running && s.Slots[i].Owner == owner) {
            Stop({i, s.Slots[i].Generation});
        }
    }
}

int Count() {
    return S().Live;
}

void ResumeFrame() {
    ResumeWhere([](const Slot& slot) {
        const WaitKind k = slot.Handle.promise().Kind;
        return (k == WaitKind::Seconds || k == WaitKind::RealSeconds || k == WaitKind::NextFrame ||
                k == WaitKind::Routine) &&
               IsOver(slot);
    });
}

void ResumeFixedStep() {
    ResumeWhere([](const Slot& slot) { return slot.Handle.promise().Kind == WaitKind::FixedStep; });
}

void ResumeEndOfFrame() {
    ResumeWhere([](const Slot& slot) { return slot.Handle.promise().Kind == WaitKind::EndOfFrame; });
}

void Reset() {
    Scheduler& s = S();
    for (std::uint32_t i = 1; i < s.Slots.size(); ++i) {
        if (s.Slots[i].Handle) {
            s.Slots[i].Handle.destroy();
            s.Slots[i].Handle = {};
        }
        s.Slots[i].Running = false;
    }
    s.Slots.resize(1);
    s.Free.clear();
    s.Live = 0;
    s.Current = 0;
}

} // namespace Routines
} // namespace Engine

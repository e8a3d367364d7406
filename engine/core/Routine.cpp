/*
 * Keeps every started coroutine in a slot pool and resumes it when its wait is over. Start runs a
 * routine at once up to its first wait; awaiting stores the kind of wait in the promise, and the
 * three Resume passes later pick the entries that are due. Each resume goes through ResumeSlot,
 * which also removes finished entries. A frame must not be destroyed while it runs, so Stop only
 * marks a routine that is being resumed.
 */
#include "engine/core/Routine.h"

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/SlotPool.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

// One started routine. Owns its coroutine frame: removing the entry destroys it.
struct Entry {
    Entry(std::coroutine_handle<Routine::promise_type> handle, ObjectId owner, std::uint64_t pass)
        : Handle(handle), Owner(owner), StartPass(pass) {}
    // A copy would destroy the same frame twice.
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { Handle.destroy(); }

    std::coroutine_handle<Routine::promise_type> Handle;
    ObjectId Owner;
    std::uint64_t StartPass; // a routine is first resumed by a pass that began after its start
    long ReadyFrame = 0;     // NextFrame waits resume from this frame on
    bool Running = true;     // false: stopped during its own resume, removed when that returns
    bool Resuming = false;
};

struct Scheduler {
    SlotPool<Entry, RoutineHandle> Entries;
    Entry* Current = nullptr; // the routine being resumed, for nested starts
    std::uint64_t Pass = 0;   // resume passes begun
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

void ResumeSlot(std::uint32_t index) {
    Scheduler& s = S();
    Entry& entry = s.Entries.At(index); // entries never move, whatever the routine starts
    const auto handle = entry.Handle;
    // Cleared so that the old wait can't be taken for a new one; the next awaiter sets it again.
    handle.promise().Kind = WaitKind::None;
    entry.Resuming = true;
    // Start resumes a child inside its parent's resume, so the parent must become current again
    // afterwards.
    Entry* outer = s.Current;
    s.Current = &entry;
    handle.resume();
    s.Current = outer;
    entry.Resuming = false;
    if (!entry.Running || handle.done()) {
        s.Entries.RemoveAt(index);
    } else if (handle.promise().Kind == WaitKind::NextFrame) {
        // A wait begun in frame 10 is ready from frame 11, so a later pass in frame 10 leaves it
        // alone.
        entry.ReadyFrame = Time::FrameCount() + 1;
    }
}

bool IsOver(const Entry& entry) {
    const auto& p = entry.Handle.promise();
    switch (p.Kind) {
    case WaitKind::Seconds:
        // The margin absorbs rounding: ten steps of 0.1 add up to just under 1, yet must end a
        // one-second wait.
        return Time::GameTime() + 1e-9 >= p.Until;
    case WaitKind::RealSeconds:
        return Time::UnscaledTime() + 1e-9 >= p.Until;
    case WaitKind::NextFrame:
        return Time::FrameCount() >= entry.ReadyFrame;
    case WaitKind::Routine:
        return !Routines::IsRunning(p.Awaited);
    default:
        return false;
    }
}

template <typename Pred>
void ResumeWhere(Pred&& ready) {
    Scheduler& s = S();
    // Start stores the current pass number, so a routine started during pass 7 is skipped by it
    // and first considered in pass 8.
    const std::uint64_t pass = ++s.Pass;
    // By index: a resumed routine may start others (into reused slots too, skipped by StartPass).
    for (std::uint32_t i = 0; i < s.Entries.SlotCount(); ++i) {
        if (!s.Entries.IsAlive(i)) {
            continue;
        }
        Entry& entry = s.Entries.At(i);
        if (!entry.Running || entry.Resuming || entry.StartPass == pass) {
            continue;
        }
        // The owner is gone: dropping the entry destroys the frame without resuming it.
        if (!entry.Owner.IsNone() && !Object::IsAlive(entry.Owner)) {
            s.Entries.RemoveAt(i);
            continue;
        }
        if (ready(entry)) {
            ResumeSlot(i);
        }
    }
}

} // namespace

void Routine::promise_type::unhandled_exception() {
    const CaughtError e = DescribeCurrentException();
    // Logging without rethrowing keeps the exception out of resume(), so the pass goes on to the
    // other routines.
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
    const Entry* current = S().Current;
    if (current != nullptr && !current->Running) {
        return; // stopped during this resume: it starts nothing, and ends when the resume returns
    }
    // The child runs at once, under the parent's owner. Even if it ends there, the parent stays
    // suspended until a ResumeFrame pass finds the child gone. With the parent in slot 0 and the
    // child in slot 1, the parent is tested first, so it goes on one pass after the child ends.
    const RoutineHandle child =
        Routines::Start(std::move(*this), current != nullptr ? current->Owner : ObjectId{});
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

// The returned handle is already stale when the routine ended before its first wait.
RoutineHandle Start(Routine routine, ObjectId owner) {
    const auto handle = routine.Release();
    if (!handle) {
        return {};
    }
    Scheduler& s = S();
    const RoutineHandle result = s.Entries.Emplace(handle, owner, s.Pass);
    ResumeSlot(result.Index);
    return result;
}

bool IsRunning(RoutineHandle h) {
    const Entry* entry = S().Entries.Get(h);
    return entry != nullptr && entry->Running;
}

void Stop(RoutineHandle h) {
    Entry* entry = S().Entries.Get(h);
    if (entry == nullptr || !entry->Running) {
        return;
    }
    if (entry->Resuming) {
        entry->Running = false; // removed when its resume returns
        return;
    }
    S().Entries.RemoveAt(h.Index);
}

// An owner of none matches every routine started without one.
void StopAllOf(ObjectId owner) {
    auto& entries = S().Entries;
    for (std::uint32_t i = 0; i < entries.SlotCount(); ++i) {
        if (entries.IsAlive(i) && entries.At(i).Owner == owner) {
            Stop(entries.HandleOf(i));
        }
    }
}

int Count() {
    return S().Entries.Count();
}

void ResumeFrame() {
    ResumeWhere([](const Entry& entry) {
        const WaitKind k = entry.Handle.promise().Kind;
        return (k == WaitKind::Seconds || k == WaitKind::RealSeconds || k == WaitKind::NextFrame ||
                k == WaitKind::Routine) &&
               IsOver(entry);
    });
}

void ResumeFixedStep() {
    ResumeWhere([](const Entry& entry) { return entry.Handle.promise().Kind == WaitKind::FixedStep; });
}

void ResumeEndOfFrame() {
    ResumeWhere([](const Entry& entry) { return entry.Handle.promise().Kind == WaitKind::EndOfFrame; });
}

// Not from inside a routine: this would destroy the frame that is running.
void Reset() {
    S().Entries.Clear();
    S().Current = nullptr;
}

} // namespace Routines
} // namespace Engine

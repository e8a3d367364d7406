/*
 * Reads and changes tweens through their ids. Every call looks the record up afresh, so after a
 * tween has ended the setters do nothing and the queries return false or 0. All state is in the
 * record, which is why const methods can alter a tween and why copies of a handle act on the same
 * one.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/internal/TweenPool.h"

namespace Engine::Tween {
namespace {

using Internal::Pool;
using Internal::Record;

// Applies the change at once if the record exists, and returns the handle either way so that calls
// can be chained.
template <typename F>
TweenHandle Change(TweenHandle handle, F&& change) {
    if (Record* r = Pool::Get().Find(handle.Id())) {
        change(*r);
    }
    return handle;
}

} // namespace

bool TweenHandle::IsActive() const {
    return Pool::Get().Find(_id) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const Record* r = Pool::Get().Find(_id);
    // A nested tween does not count as playing, since its sequence drives it. One still waiting
    // out its delay does, because only the pause flag and the state are tested.
    return r != nullptr && !r->Paused && r->State != Internal::Status::Nested;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    return Change(*this, [ease](Record& r) { r.EaseType = ease; });
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    return Change(*this, [seconds](Record& r) { r.Delay = seconds > 0.f ? seconds : 0.f; });
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    return Change(*this, [count, type](Record& r) {
        if (r.State == Internal::Status::Nested && count < 0) {
            // Returns before either field is written, so the loop type stays unchanged too.
            return; // a sequence needs an end; its own loops are the place for endless ones
        }
        // Any negative count is stored as -1 and zero as one run: -5 becomes -1, 0 becomes 1, 3
        // stays 3.
        r.Loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r.Loop = type;
    });
}

TweenHandle TweenHandle::SetTimeMode(TimeMode mode) const {
    return Change(*this, [mode](Record& r) { r.Clock = mode; });
}

TweenHandle TweenHandle::SetTarget(const Object* target) const {
    return Change(*this, [target](Record& r) {
        if (r.Access.Set != nullptr) {
            // Its target is the object it writes to; rebinding would write through a stale pointer.
            Log::Error("Tween: SetTarget on a tween of an object's property; it is bound to that object");
            return;
        }
        // Only the lifetime link changes; the callables still write wherever they did before. Null
        // removes the link.
        r.HasTarget = target != nullptr;
        r.TargetId = target != nullptr ? target->Id() : ObjectId{};
    });
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
    // Capturing by reference is enough because Change runs the lambda before it returns. If the
    // tween has ended, the callback is never stored. OnUpdate and OnComplete work the same way.
    return Change(*this, [&callback](Record& r) { r.StartFn = std::move(callback); });
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
    return Change(*this, [&callback](Record& r) { r.UpdateFn = std::move(callback); });
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    return Change(*this, [&callback](Record& r) { r.CompleteFn = std::move(callback); });
}

void TweenHandle::Pause() const {
    // Only sets a flag; the record keeps its progress, so Play can carry on from there.
    Change(*this, [](Record& r) { r.Paused = true; });
}

void TweenHandle::Play() const {
    Change(*this, [](Record& r) { r.Paused = false; });
}

void TweenHandle::Kill(bool complete) const {
    Pool::Get().Kill(_id, complete);
}

float TweenHandle::Duration() const {
    const Record* r = Pool::Get().Find(_id);
    return r != nullptr ? Pool::RunLength(*r) : 0.f;
}

float TweenHandle::FullDuration() const {
    const Record* r = Pool::Get().Find(_id);
    // The delay is added once, on top of the play length.
    return r != nullptr ? r->Delay + Pool::PlayLength(*r) : 0.f;
}

} // namespace Engine::Tween

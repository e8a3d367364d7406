/*
 * Builds a timeline inside a single pool record. Each call finds the sequence again by its id,
 * takes a start time from the record or the caller, and hands the item to the pool; an interval is
 * the exception and edits the record directly. The order of calls matters, since Append and Join
 * depend on what was placed before them.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/internal/TweenPool.h"

namespace Engine::Tween {

using Internal::Pool;
using Internal::Record;

SequenceHandle NewSequence() {
    Pool& pool = Pool::Get();
    const TweenId id = pool.Create();
    Record& r = *pool.Find(id);
    r.IsSequence = true;
    // Linear keeps the playhead at an even speed, so the nested tweens' own eases are not bent by
    // a second one.
    r.EaseType = Ease::Linear;
    return SequenceHandle(id);
}

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    const Record* s = Pool::Get().Find(Id());
    Pool::Get().Nest(Id(), tween.Id(), s != nullptr ? s->Length : 0.f);
    return *this;
}

SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    const Record* s = Pool::Get().Find(Id());
    Pool::Get().Nest(Id(), tween.Id(), s != nullptr ? s->LastItemStart : 0.f);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float time, TweenHandle tween) {
    Pool::Get().Nest(Id(), tween.Id(), time);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Record* s = Pool::Get().Find(Id()); s != nullptr && s->IsSequence && !s->Started) {
        // Saved before Length grows, so a following Join starts together with the pause. With
        // Length 0.4, an interval of 0.2 puts the next Join at 0.4 and the next Append at 0.6.
        s->LastItemStart = s->Length;
        s->Length += seconds > 0.f ? seconds : 0.f;
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    const Record* s = Pool::Get().Find(Id());
    Pool::Get().AddCallback(Id(), s != nullptr ? s->Length : 0.f, std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float time, std::function<void()> callback) {
    Pool::Get().AddCallback(Id(), time, std::move(callback));
    return *this;
}

} // namespace Engine::Tween

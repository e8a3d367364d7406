/*
 * Advances tweens and sequences on each step and runs their callbacks. Create queues a record as
 * pending; Step activates it, adds the delta to its clock and passes the time beyond the delay to
 * Apply, which works out loop and eased progress. Apply then writes a value or moves a sequence's
 * playhead, and the sequence steps its children back through Apply, so sequences can nest. A
 * callback may end the record being worked on, so the id is looked up again after it, and an open
 * Scope keeps the record's memory in place until the outermost one closes.
 */
#include "engine/tween/internal/TweenPool.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/internal/PathSampling.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

namespace Engine::Tween::Internal {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// The lanes keep w last, while the quaternion constructor takes it first.
glm::quat AsQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 AsLanes(const glm::quat& q) {
    return glm::vec4(q.x, q.y, q.z, q.w);
}

// A record without a target counts as alive, so it is never ended by this check.
bool TargetAlive(const Record& r) {
    return !r.HasTarget || Object::IsAlive(r.TargetId);
}

glm::vec4 Read(Record& r) {
    if (r.CustomGet) {
        return r.CustomGet();
    }
    if (r.Access.Get != nullptr && r.HasTarget && Object::IsAlive(r.TargetId)) {
        return r.Access.Get(*r.Target, r.Access.Param);
    }
    return glm::vec4(0.f);
}

} // namespace

Pool& Pool::Get() {
    static Pool pool;
    return pool;
}

// Only the outermost scope releases records. The one opened by Finish inside Step leaves them
// queued, so references held further up the call stack stay usable.
Pool::Scope::~Scope() {
    if (--P._depth == 0) {
        for (std::uint32_t index : P._graveyard) {
            P.Release(index);
        }
        P._graveyard.clear();
    }
}

float Pool::PlayLength(const Record& r) {
    const float run = RunLength(r);
    // Tested before the loop count, so an endless tween with a run of length 0 has length 0 and
    // ends on its first step.
    if (run <= 0.f) {
        return 0.f;
    }
    return r.Loops < 0 ? Infinity : run * static_cast<float>(r.Loops);
}

void Pool::Install(DisposableGroup& lifetime) {
    DropAll();
    lifetime.Own(World::AddFrameHook(FrameStage::Tweens,
                                     [] { Pool::Get().Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }));
}

void Pool::DropAll() {
    _records.Clear();
    _active.clear();
    _pending.clear();
    _graveyard.clear();
}

TweenId Pool::Create() {
    const TweenId id = _records.Emplace();
    if (_active.capacity() < _records.SlotCount()) {
        // Every list can hold every record, so steps never grow them.
        const std::size_t room = _records.SlotCount() * 2;
        _spares.reserve(room);
        _active.reserve(room);
        _pending.reserve(room);
        _graveyard.reserve(room);
    }
    // Release has already cleared these buffers, so the new record gets their capacity without old
    // samples, items or callbacks.
    if (!_spares.empty()) {
        Record& r = _records.At(id.Index);
        Spare& spare = _spares.back();
        r.PathSamples = std::move(spare.PathSamples);
        r.PathDistances = std::move(spare.PathDistances);
        r.Items = std::move(spare.Items);
        r.Callbacks = std::move(spare.Callbacks);
        _spares.pop_back();
    }
    _pending.push_back(id);
    return id;
}

// A dead record keeps its slot until the outermost scope closes, so the state check is what makes
// its handles stale until then.
Record* Pool::Find(TweenId id) {
    Record* r = _records.Get(id);
    return r != nullptr && r->State != Status::Dead ? r : nullptr;
}

void Pool::Step(float scaledDelta, float unscaledDelta) {
    Scope scope(*this);
    for (TweenId id : _pending) {
        // A tween killed or nested since its creation fails this test and leaves the pending list
        // without being activated.
        if (Record* r = Find(id); r != nullptr && r->State == Status::Pending) {
            r->State = Status::Active;
            _active.push_back(id);
        }
    }
    _pending.clear();

    const std::size_t count = _active.size(); // created by callbacks below: first step next frame
    for (std::size_t i = 0; i < count; ++i) {
        const TweenId id = _active[i];
        Record* r = Find(id);
        // An earlier callback in this loop may have killed or nested this tween. A paused one
        // stays listed while its clock stands still.
        if (r == nullptr || r->State != Status::Active || r->Paused) {
            continue;
        }
        if (!TargetAlive(*r)) {
            Finish(id, false);
            continue;
        }
        r->Elapsed += r->Clock == TimeMode::Unscaled ? unscaledDelta : scaledDelta;
        // Time beyond the delay is carried into the first run: delay 0.2 and elapsed 0.25 start at
        // 0.05.
        const float t = r->Elapsed - r->Delay;
        if (t < 0.f) {
            continue;
        }
        if (Apply(id, t) == StepResult::Done) {
            Finish(id, true);
        }
    }
    // Entries are removed after the loop, so the indices above stay valid while callbacks end
    // tweens.
    std::erase_if(_active, [this](TweenId id) {
        const Record* r = Find(id);
        return r == nullptr || r->State != Status::Active;
    });
}

// Called on the first applied step, so the start value is the one present once the delay has
// passed. A path has its start in its samples.
void Pool::CaptureFrom(Record& r) {
    if (r.Mode != Interp::Path) {
        r.From = Read(r);
    }
}

void Pool::Write(Record& r, float eased) {
    if (!TargetAlive(r)) {
        return; // a nested tween of a destroyed target: the sequence goes on without it
    }
    glm::vec4 value;
    switch (r.Mode) {
    case Interp::Lanes:
    case Interp::Slerp:
        // The ends are written as given: a blend at 1 can miss the target by a rounding step, and
        // whoever chains from a finished tween expects exactly its target.
        if (eased == 1.f) {
            value = r.To;
        } else if (eased == 0.f) {
            value = r.From;
        } else if (r.Mode == Interp::Lanes) {
            value = r.From + (r.To - r.From) * eased;
        } else {
            value = AsLanes(glm::normalize(glm::slerp(AsQuat(r.From), AsQuat(r.To), eased)));
        }
        break;
    case Interp::Path:
        // An ease that leaves the range 0 to 1 is held at the path's ends here, while Lanes runs
        // past its target: 1.1 between 0 and 10 writes 11.
        value = glm::vec4(PathPositionAt(r.PathSamples, r.PathDistances, eased), 0.f);
        break;
    }
    if (r.CustomSet) {
        r.CustomSet(value);
    } else if (r.Access.Set != nullptr && r.HasTarget) {
        r.Access.Set(*r.Target, r.Access.Param, value);
    }
}

// Takes time without the delay. Gone means a callback ended the record during the step, so the
// caller must not finish it again.
StepResult Pool::Apply(TweenId id, float localTime) {
    Record& r = _records.At(id.Index);
    const float total = PlayLength(r);
    const float t = std::clamp(localTime, 0.f, total);
    if (!r.Started) {
        // Set before StartFn runs, so completing the tween from inside that callback re-enters
        // Apply without a second start.
        r.Started = true;
        CaptureFrom(r);
        if (r.StartFn) {
            r.StartFn();
            if (Find(id) == nullptr) {
                return StepResult::Gone;
            }
        }
    }
    const float run = RunLength(r);
    const bool done = t >= total;
    // These defaults serve a run of length 0, which goes straight to its end.
    int loop = 0;
    float progress = 1.f;
    if (run > 0.f && done) {
        // At the end, dividing would name a loop that doesn't exist: 3 runs of 2 seconds at t = 6
        // give 3, but the last loop is 2.
        loop = std::max(r.Loops, 1) - 1;
    } else if (run > 0.f) {
        // With a run of 2 and t = 5, loops is 2 and progress is 0.5. The cap keeps the cast within
        // the range of int on long endless tweens.
        const float loops = std::floor(t / run);
        loop = static_cast<int>(std::min(loops, 1e9f));
        progress = std::clamp((t - loops * run) / run, 0.f, 1.f);
    }
    // Odd loops run backwards, so a Yoyo with 2 loops finishes at its start value. Flipping before
    // the ease makes the way back retrace the way out.
    if (r.Loop == LoopType::Yoyo && (loop & 1) != 0) {
        progress = 1.f - progress;
    }
    const float eased = Evaluate(r.EaseType, progress);
    if (r.IsSequence) {
        // The ease of a sequence bends its timeline: the playhead goes to eased progress times
        // length, not to plain time.
        if (!DriveSequence(id, loop, eased * run)) {
            return StepResult::Gone;
        }
    } else {
        Write(r, eased);
    }
    // StepChild compares against this to skip a repeated time, and Kill uses it to find the run in
    // progress.
    r.Applied = t;
    if (r.UpdateFn) {
        r.UpdateFn();
        if (Find(id) == nullptr) {
            return StepResult::Gone;
        }
    }
    return done ? StepResult::Done : StepResult::Running;
}

// Moves the playhead to pos, closing the previous run first when the loop has changed. With length
// 4, going from 3.5 to 0.5 in the next loop drives 3.5 to 4, 4 to 0 and -1 to 0.5 for Restart.
// Yoyo going from 3.5 to 3 drives 3.5 to 4, then 4 to 3. False means a callback ended the
// sequence.
bool Pool::DriveSequence(TweenId id, int loop, float pos) {
    Record& s = _records.At(id.Index);
    float from = s.PlayheadPos;
    // The playhead starts at -1, meaning no run has begun and there is nothing to close.
    if (from >= 0.f && loop != s.PlayheadLoop) {
        // Finish the run the playhead was in, in its own direction, before the new one.
        const bool wasForward = s.Loop == LoopType::Restart || (s.PlayheadLoop & 1) == 0;
        const float turn = wasForward ? s.Length : 0.f;
        if (!Drive(id, from, turn, wasForward)) {
            return false;
        }
        from = turn;
        if (s.Loop == LoopType::Restart) {
            if (!Drive(id, s.Length, 0.f, false)) { // rewind every nested tween to its start
                return false;
            }
            from = -1.f; // callbacks at time 0 run again
        }
    }
    if (!Drive(id, from, pos, true)) {
        return false;
    }
    s.PlayheadPos = pos;
    s.PlayheadLoop = loop;
    return true;
}

bool Pool::Drive(TweenId id, float from, float to, bool callbacks) {
    Record& s = _records.At(id.Index);
    const bool forward = to >= from;
    const std::size_t n = s.Items.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Forward in start order so later tweens of a property win; backward in reverse, so the
        // earliest tween's start value is what remains at the beginning.
        const SequenceItem item = s.Items[forward ? k : n - 1 - k];
        if (item.Callback >= 0) {
            // The start of the interval is excluded and its end included, so touching steps run a
            // callback once: one at 1.0 runs in 0.9 to 1.0 but not in 1.0 to 1.1. Backward moves
            // run none.
            if (callbacks && forward && from < item.Start && item.Start <= to) {
                // AddCallback refuses a started sequence, so the vector can't grow and move this
                // function while it runs.
                const auto& fn = s.Callbacks[static_cast<std::size_t>(item.Callback)];
                if (fn) {
                    fn();
                    if (Find(id) == nullptr) {
                        return false;
                    }
                }
            }
            continue;
        }
        const Record* child = Find(item.Child);
        if (child == nullptr) {
            continue;
        }
        // With the playhead at 3, a child placed at 1 with delay 0.5 gets local time 1.5. A
        // negative time lies before its first run.
        StepChild(item.Child, to - item.Start - child->Delay, to > from);
        if (Find(id) == nullptr) {
            return false;
        }
    }
    return true;
}

void Pool::StepChild(TweenId child, float localTime, bool moved) {
    Record& c = _records.At(child.Index);
    float t = localTime;
    if (t < 0.f) {
        if (!c.Started) {
            return; // not reached yet
        }
        // The playhead is now before a child that has already run, so time 0 puts its start value
        // back.
        t = 0.f;
    } else if (t == 0.f && !c.Started && !moved) {
        return;
    }
    // Times past the end become the same value, so a child of length 1 is applied at 1.3 and
    // skipped at 1.6 by the next check.
    t = std::min(t, PlayLength(c));
    if (c.Started && t == c.Applied) {
        return;
    }
    const StepResult result = Apply(child, t);
    if (result == StepResult::Gone) {
        return; // a callback ended it (or its sequence, which the caller checks)
    }
    if (result == StepResult::Running) {
        // Stepping back from the end clears the flag, so CompleteFn runs again when a later run of
        // the sequence reaches the end.
        c.AtEnd = false;
        return;
    }
    if (!c.AtEnd) {
        c.AtEnd = true;
        if (c.CompleteFn) {
            c.CompleteFn();
        }
    }
}

// Marks the whole tree below the record and queues the children for release; queuing the record
// itself is left to Finish. Callback items have no child to find and are passed over.
void Pool::MarkDead(Record& r) {
    r.State = Status::Dead;
    for (const SequenceItem& item : r.Items) {
        if (Record* child = Find(item.Child)) {
            MarkDead(*child);
            _graveyard.push_back(item.Child.Index);
        }
    }
}

void Pool::Finish(TweenId id, bool callComplete) {
    Scope scope(*this);
    Record& r = _records.At(id.Index);
    // Marked dead before CompleteFn runs, so the handle is already stale inside the callback and
    // killing it there does nothing.
    MarkDead(r);
    _graveyard.push_back(id.Index);
    if (callComplete && r.CompleteFn) {
        r.CompleteFn(); // the record stays intact until the scope ends
    }
}

void Pool::Kill(TweenId id, bool complete) {
    Record* r = Find(id);
    if (r == nullptr) {
        return;
    }
    if (r->State == Status::Nested) {
        Log::Error(
            "Tween: a tween inside a sequence can't be killed or completed on its own; end the sequence");
        return;
    }
    Scope scope(*this);
    if (complete) {
        if (r->Loops < 0) {
            // Endless: complete the run in progress.
            const float run = RunLength(*r);
            // Gives an endless tween a finite length: with a run of 2 and 5 seconds applied, done
            // is 2, Loops becomes 3 and the end is at 6. A tween not yet started has -1 applied
            // and gets one run.
            const float done = run > 0.f ? std::floor(std::max(r->Applied, 0.f) / run) : 0.f;
            r->Loops = static_cast<int>(std::min(done, 1e9f)) + 1;
        }
        if (TargetAlive(*r)) {
            // Going through Apply runs StartFn and UpdateFn as usual, even during the delay. On
            // Gone a callback has already finished the record, and finishing it again would queue
            // its slot for release twice.
            if (Apply(id, PlayLength(*r)) == StepResult::Gone) {
                return;
            }
        } else {
            complete = false; // a destroyed target ends silently
        }
    }
    Finish(id, complete);
}

int Pool::KillTarget(ObjectId target, bool complete) {
    if (target.IsNone()) {
        return 0;
    }
    // Held over the whole loop so no slot is released and reused while the scan is under way.
    Scope scope(*this);
    int killed = 0;
    // By index: completion callbacks may make new tweens.
    for (std::uint32_t i = 0; i < _records.SlotCount(); ++i) {
        if (!_records.IsAlive(i)) {
            continue;
        }
        const Record& r = _records.At(i);
        // Nested tweens are neither killed nor counted here, since they end only with their
        // sequence.
        if ((r.State == Status::Pending || r.State == Status::Active) && r.HasTarget &&
            r.TargetId == target) {
            Kill(_records.HandleOf(i), complete);
            ++killed;
        }
    }
    return killed;
}

// The result counts top-level tweens; nested ones end with their sequence through MarkDead and are
// not added.
int Pool::KillAll(bool complete) {
    Scope scope(*this);
    int killed = 0;
    for (std::uint32_t i = 0; i < _records.SlotCount(); ++i) {
        if (!_records.IsAlive(i)) {
            continue;
        }
        const Record& r = _records.At(i);
        if (r.State == Status::Pending || r.State == Status::Active) {
            Kill(_records.HandleOf(i), complete);
            ++killed;
        }
    }
    return killed;
}

// Paused and delayed tweens count, but nested ones don't: an object moved only from inside a
// sequence gives false.
bool Pool::IsTweening(ObjectId target) {
    bool found = false;
    _records.ForEach([&](TweenId, const Record& r) {
        found = found || ((r.State == Status::Pending || r.State == Status::Active) && r.HasTarget &&
                          r.TargetId == target);
    });
    return found;
}

// Nested tweens are included, so a sequence holding two tweens counts as 3.
int Pool::LiveCount() const {
    int n = 0;
    _records.ForEach([&](TweenId, const Record& r) { n += r.State != Status::Dead ? 1 : 0; });
    return n;
}

bool Pool::Nest(TweenId sequence, TweenId child, float start) {
    Record* s = Find(sequence);
    Record* c = Find(child);
    if (s == nullptr || !s->IsSequence) {
        Log::Error("Tween: Append/Join/Insert on a sequence that has ended");
        return false;
    }
    if (c == nullptr) {
        Log::Error("Tween: a sequence was given a tween that has ended");
        return false;
    }
    // Elapsed is tested as well as Started because a tween still waiting out its delay has already
    // used part of it.
    if (sequence == child || c->State == Status::Nested || c->Started || c->Elapsed > 0.f) {
        Log::Error("Tween: a sequence takes only fresh tweens (not started, not already in a sequence)");
        return false;
    }
    if (s->Started) {
        Log::Error("Tween: a sequence can't be changed once it has started");
        return false;
    }
    if (c->Loops < 0) {
        Log::Error("Tween: a tween with endless loops can't be placed in a sequence");
        return false;
    }
    // From now on Step passes over the child, leaving its sequence as the only thing that advances
    // it.
    c->State = Status::Nested;
    start = std::max(start, 0.f);
    SequenceItem item;
    item.Start = start;
    item.Child = child;
    // Inserting after equal starts keeps the order of addition, which Drive relies on to let later
    // tweens win.
    const auto at = std::upper_bound(s->Items.begin(), s->Items.end(), start,
                                     [](float value, const SequenceItem& i) { return value < i.Start; });
    s->Items.insert(at, item);
    // The delay and loops of the child count: start 1, delay 0.5 and two runs of 1 second reach
    // 3.5.
    s->Length = std::max(s->Length, start + c->Delay + PlayLength(*c));
    s->LastItemStart = start;
    return true;
}

void Pool::AddCallback(TweenId sequence, float start, std::function<void()> callback) {
    Record* s = Find(sequence);
    if (s == nullptr || !s->IsSequence || s->Started) {
        Log::Error("Tween: a callback can only be added to a sequence that has not started");
        return;
    }
    start = std::max(start, 0.f);
    SequenceItem item;
    item.Start = start;
    // Items are kept sorted while Callbacks keep the order of addition, so the item stores an
    // index that later insertions don't change.
    item.Callback = static_cast<int>(s->Callbacks.size());
    s->Callbacks.push_back(std::move(callback));
    const auto at = std::upper_bound(s->Items.begin(), s->Items.end(), start,
                                     [](float value, const SequenceItem& i) { return value < i.Start; });
    s->Items.insert(at, item);
    // A callback placed after the last tween lengthens the sequence, so the playhead still reaches
    // it.
    s->Length = std::max(s->Length, start);
    s->LastItemStart = start;
}

void Pool::Release(std::uint32_t index) {
    Record& r = _records.At(index);
    // Keep the buffers' capacity for the next tween made.
    Spare& spare = _spares.emplace_back();
    spare.PathSamples = std::move(r.PathSamples);
    spare.PathDistances = std::move(r.PathDistances);
    spare.Items = std::move(r.Items);
    spare.Callbacks = std::move(r.Callbacks);
    spare.PathSamples.clear();
    spare.PathDistances.clear();
    spare.Items.clear();
    // Clearing destroys the stored functions and what they captured, so a spare keeps only
    // capacity.
    spare.Callbacks.clear();
    _records.RemoveAt(index);
}

} // namespace Engine::Tween::Internal

#pragma once
// The tween pool behind the public API: records, their lists, and the step. Not for game code.
//
// Records sit in a slot pool, whose values never move, so references stay valid when the pool grows
// from inside a callback. A killed record is marked dead at once (its handles go stale: Find skips
// it) but is only removed once no step or callback is running, so a callback may kill anything,
// itself included.
#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace Engine::Tween::Internal {

enum class Interp : std::uint8_t { Lanes, Slerp, Path };
enum class Status : std::uint8_t { Pending, Active, Nested, Dead };
enum class StepResult : std::uint8_t { Running, Done, Gone };

struct SequenceItem {
    float Start = 0.f;
    TweenId Child;     // a nested tween, or
    int Callback = -1; // an index into Record::Callbacks
};

struct Record {
    Status State = Status::Pending;
    bool IsSequence = false;
    bool Started = false;
    bool Paused = false;
    bool AtEnd = false; // nested: the last step reached the end

    ObjectId TargetId;
    Object* Target = nullptr; // read only while TargetId is alive
    bool HasTarget = false;
    Accessor Access;
    std::function<glm::vec4()> CustomGet;
    std::function<void(const glm::vec4&)> CustomSet;
    Interp Mode = Interp::Lanes;
    glm::vec4 From{0.f};
    glm::vec4 To{0.f};
    // Path tweens: the polyline followed and the distance along it at every sample.
    std::vector<glm::vec3> PathSamples;
    std::vector<float> PathDistances;

    float Duration = 0.f;
    float Delay = 0.f;
    float Elapsed = 0.f;  // top-level: time since creation, delay included
    float Applied = -1.f; // local time of the last applied step
    int Loops = 1;        // -1: endless
    LoopType Loop = LoopType::Restart;
    Ease EaseType = DefaultEase;
    TimeMode Clock = TimeMode::Scaled;
    std::function<void()> StartFn;
    std::function<void()> UpdateFn;
    std::function<void()> CompleteFn;

    // Sequences: items sorted by start time, the timeline's length, and the playhead.
    std::vector<SequenceItem> Items;
    std::vector<std::function<void()>> Callbacks;
    float Length = 0.f;
    float LastItemStart = 0.f;
    float PlayheadPos = -1.f;
    int PlayheadLoop = 0;
};

class Pool {
public:
    static Pool& Get();
    // Drops every tween (those of an earlier world must not run in this one) and adds the hook.
    void Install(DisposableGroup& lifetime);

    // A new pending record (takes its first step in the next tween step), with the hook installed.
    TweenId Create();
    // The live record of `id` (pending, active or nested), or null.
    Record* Find(TweenId id);

    void Step(float scaledDelta, float unscaledDelta);
    void Kill(TweenId id, bool complete);
    int KillTarget(ObjectId target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectId target);
    int LiveCount() const;

    // Hands `child` to `sequence` at `start`; false (with an error logged) when it can't be nested.
    bool Nest(TweenId sequence, TweenId child, float start);
    void AddCallback(TweenId sequence, float start, std::function<void()> callback);

    static float RunLength(const Record& r) { return r.IsSequence ? r.Length : r.Duration; }
    // Length without the delay; infinite for endless loops.
    static float PlayLength(const Record& r);

private:
    // Counts nested steps and callbacks; dead records are reused only when it drops to 0.
    struct Scope {
        explicit Scope(Pool& p) : P(p) { ++P._depth; }
        ~Scope();
        Pool& P;
    };

    void DropAll();
    StepResult Apply(TweenId id, float localTime);
    bool DriveSequence(TweenId id, int loop, float pos);
    bool Drive(TweenId id, float from, float to, bool callbacks);
    void StepChild(TweenId child, float localTime, bool moved);
    void CaptureFrom(Record& r);
    void Write(Record& r, float eased);
    void Finish(TweenId id, bool callComplete);
    void MarkDead(Record& r);
    void Release(std::uint32_t index);

    // Buffers of removed records, handed to the next records made so steady tweening allocates
    // nothing.
    struct Spare {
        std::vector<glm::vec3> PathSamples;
        std::vector<float> PathDistances;
        std::vector<SequenceItem> Items;
        std::vector<std::function<void()>> Callbacks;
    };

    SlotPool<Record, TweenId> _records;
    std::vector<Spare> _spares;
    std::vector<TweenId> _active;
    std::vector<TweenId> _pending;
    std::vector<std::uint32_t> _graveyard;
    int _depth = 0;
};

} // namespace Engine::Tween::Internal

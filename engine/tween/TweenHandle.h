#pragma once
// A small value handle to a running tween or sequence. It goes stale (IsActive() false, every call a
// no-op) once the tween completes or is killed, so it is safe to keep across frames.
//
//   Tween::MoveLocal(hands, target, 1.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([this] { Hide();
//   });
//
// Settings made right after creation, in the same frame, apply before the tween's first step. Every
// setter returns the handle, so calls chain. Callbacks are stored once when set; running them
// allocates nothing.
//
// Tweens nested in a sequence are driven by it: kill or complete the sequence, not them.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

#include <functional>

namespace Engine::Tween {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }
    // True until the tween completes or is killed.
    bool IsActive() const;
    // Active, not paused and not nested in a sequence.
    bool IsPlaying() const;

    TweenHandle SetEase(Ease ease) const;
    // Seconds before the first run; the start value is read when the delay has passed.
    TweenHandle SetDelay(float seconds) const;
    // Total number of runs: 1 plays once, -1 repeats without end. 0 counts as 1.
    TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
    TweenHandle SetTimeMode(TimeMode mode) const;
    // Binds the tween to an object for KillTarget and for ending silently with it (sequences and value
    // tweens have none unless given one).
    TweenHandle SetTarget(const Object* target) const;

    // OnStart runs once, when the delay has passed and the first step is applied; OnUpdate after every
    // step that changed the value; OnComplete once when the last run ends, or on Complete() or
    // Kill(true). A tween that ends because its target was destroyed calls none of them.
    TweenHandle OnStart(std::function<void()> callback) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;
    TweenHandle OnComplete(std::function<void()> callback) const;

    void Pause() const;
    void Play() const;
    // Ends the tween. With `complete`, it first jumps to its end value and calls OnComplete.
    void Kill(bool complete = false) const;
    // Jumps to the end value, calls OnComplete and ends the tween.
    void Complete() const { Kill(true); }

    // Length of one run, and of the whole tween with delay and loops (infinite for endless loops).
    float Duration() const;
    float FullDuration() const;

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

private:
    TweenId _id;
};

} // namespace Engine::Tween

#pragma once
// A sequence: tweens, pauses and callbacks placed on one timeline and played as one tween.
//
//   auto seq = Tween::NewSequence();
//   seq.Append(Tween::MoveLocal(coin, up, 0.4f)).Join(Tween::Scale(coin, 0.7f, 0.4f))
//      .Append(Tween::Rotate(coin, {270, 0, 180}, 0.18f)).Append(Tween::Scale(coin, 0.f, 0.4f));
//
// Append places an item at the current end of the sequence; Join at the start of the item placed last
// (a tween, an interval or a callback); Insert at a given time. A tween handed to a sequence belongs
// to it from then on: it must not have started, it must end (no endless loops), and its own delay
// shifts it within the sequence. Each nested tween reads its start value when the sequence reaches
// it, so chained moves of one property follow on from each other.
//
// Callbacks inside the sequence run when its playhead passes their time going forward. A sequence
// has the linear ease unless it is given another; it can loop (restart or yoyo) like any tween.
#include "engine/tween/TweenHandle.h"

namespace Engine::Tween {

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(TweenId id) : TweenHandle(id) {}

    SequenceHandle& Append(TweenHandle tween);
    SequenceHandle& Join(TweenHandle tween);
    SequenceHandle& Insert(float time, TweenHandle tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float time, std::function<void()> callback);
};

// An empty sequence, playing from the next tween step (an empty one completes at once).
SequenceHandle NewSequence();

} // namespace Engine::Tween

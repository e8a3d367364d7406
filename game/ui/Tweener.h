#pragma once
// The tweening kit's base: a component that runs one move at a time and tells listeners when a move
// starts, after each step and when it completes.
#include "engine/core/Component.h"
#include "engine/core/Stream.h"
#include "engine/data/FieldCodec.h"

namespace UI {

enum class ABState { AState = 0, BState = 1 };

// Gaps in the numbering are kinds of move the kit keeps for layouts but the single-value operation
// does not support.
enum class TweenType { MoveTowards = 0, Lerp = 1, InOutBack = 5, CustomCurve = 6 };

// The kit's single-value operation: MoveTowards moves `from` toward `to` by at most `t`; Lerp blends
// with t clamped to 0..1. Other types log an error and give `to`, so a move never hangs short of it.
float TweenValue(TweenType type, float from, float to, float t);

class Tweener : public Engine::Component {
public:
    Engine::Stream<Engine::Unit>& OnStarted() { return _onStarted; }
    Engine::Stream<Engine::Unit>& OnTween() { return _onTween; }
    Engine::Stream<Engine::Unit>& Complete() { return _complete; }
    bool IsRunning() const { return _isRunning; }

    virtual void Stop() = 0;

protected:
    void SetRunning(bool running) { _isRunning = running; }

private:
    Engine::Stream<Engine::Unit> _onStarted;
    Engine::Stream<Engine::Unit> _onTween;
    Engine::Stream<Engine::Unit> _complete;
    bool _isRunning = false;
};

// Two end states A and B, animated to or jumped to.
class ABTweener : public Tweener {
public:
    virtual ABState CurrentState() const = 0;
    virtual void SetCurrentState(ABState state) = 0;
    virtual void DoA() = 0;
    virtual void DoB() = 0;
    virtual void ForceA() = 0;
    virtual void ForceB() = 0;

    Engine::Stream<Engine::Unit>& AReached() { return _aReached; }
    Engine::Stream<Engine::Unit>& BReached() { return _bReached; }

private:
    Engine::Stream<Engine::Unit> _aReached;
    Engine::Stream<Engine::Unit> _bReached;
};

} // namespace UI

template <>
struct Engine::Data::EnumNames<::UI::ABState> {
    static constexpr std::array<std::string_view, 2> Names{"AState", "BState"};
};

// TweenType reads by name or number; its numbers have gaps, so names are matched by hand.
template <>
struct Engine::Data::FieldCodec<::UI::TweenType> {
    static bool Read(const Node& n, ::UI::TweenType& out, LoadContext& ctx);
};

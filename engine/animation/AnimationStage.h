#pragma once
// The one animation stage of the frame (FrameStage::Animation, after tweens and the ragdolls'
// before-animation point, before their after-animation point and the render).
//
// Each run: every enabled animator component on an active object steps by the frame's scaled delta
// and writes its animated bones; then the events they fired are delivered, in animator order, to
// the IAnimationEventReceiver components of each animator's object (every one that is not being
// destroyed, enabled or not, each asked in component order). Delivery is after every
// animator has posed, so a handler sees this frame's poses. A handler may disable or destroy
// objects: later events of an animator that is gone, disabled or being destroyed are dropped, and
// a receiver gone in the meantime is skipped. A receiver that throws is logged and the others are
// still asked. An event no receiver takes logs one warning per function name.
#include "engine/core/Subscription.h"

namespace Engine::Animation {

class Animator;

class AnimationStage {
public:
    // Forgets undelivered events and warnings of an earlier world and adds the Animation stage hook
    // to `lifetime`.
    static void Install(DisposableGroup& lifetime);
    // One run with this delta: what the hook does each frame with Time::DeltaTime(). Benchmarks call
    // it to time the stage alone.
    static void Run(float dt);
    // Animators the stage steps now.
    static int AnimatorCount();

private:
    friend class Animator;
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
};

} // namespace Engine::Animation

#pragma once
// On the animated model (the animator's object): relays the "DeathEnd" event placed at the end of
// the death clip, on which the body lets its ragdoll go limp.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Stream.h"

namespace Enemies {

class EnemyModel : public Engine::Component, public Engine::Animation::IAnimationEventReceiver {
public:
    Engine::Stream<Engine::Unit> AnimationDeathEnd;

    void DeathEnd() { AnimationDeathEnd.Publish(); }

    bool OnAnimationEvent(std::string_view method, const Engine::Animation::FiredEvent& event) override;
};

} // namespace Enemies

#pragma once
// Components of the demo_characters scene: humanoids that idle, run and die on cue, and a hitter
// that every so often strikes one of them, so it staggers, or falls and gets up.
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <glm/glm.hpp>
#include <vector>

namespace Demos {

// Sets a character's "IsMoving" at start and, when "_dieAfter" is not negative, its "IsDead" after
// that many seconds; once the death clip has played out the ragdoll goes limp.
class CharacterCue : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_character", &CharacterCue::_character)
            .Field("_moving", &CharacterCue::_moving)
            .Field("_dieAfter", &CharacterCue::_dieAfter);
    }
    bool HasDied() const { return _died; }

private:
    void Start() override;
    Engine::Routine DieLater();

    Engine::Weak<Engine::Ragdoll::RagdollController> _character;
    bool _moving = false;
    float _dieAfter = -1.0f;
    bool _died = false;
};

// Every "_interval" seconds hits the next standing character of "_targets" on a random bone, as a
// tap would: the muscle hit pushes away from the camera side with "_force" newtons.
class TapHitter : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_targets", &TapHitter::_targets)
            .Field("_interval", &TapHitter::_interval)
            .Field("_unpin", &TapHitter::_unpin)
            .Field("_force", &TapHitter::_force);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }
    int Hits() const { return _hits; }

private:
    void Update() override;

    std::vector<Engine::Weak<Engine::Ragdoll::RagdollController>> _targets;
    float _interval = 1.0f;
    float _unpin = 5.0f;
    float _force = 1500.0f;
    float _untilNext = 0.0f;
    size_t _next = 0;
    int _hits = 0;
};

// Registers the demo's own components (the app registers the ragdoll and installs the physics scene).
void RegisterCharactersDemo();

} // namespace Demos

/*
 * Drives ragdoll characters in two independent ways. CharacterCue sets animator flags and, for a
 * character that is to die, waits for the death clip before it switches the ragdoll to Dead.
 * TapHitter goes round its targets on a timer and strikes the first one fit to be hit. Both hold
 * their characters weakly and look them up again when needed, since a character can vanish between
 * frames.
 */
#include "app/demos/CharactersDemo.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/physics/Rigidbody.h"

namespace Demos {

using Engine::Animation::Animator;
using Engine::Ragdoll::RagdollController;
using Engine::Ragdoll::RagdollState;

namespace {
Animator* AnimatorOf(RagdollController& character) {
    return character.Owner().GetComponentInChildren<Animator>(true);
}
} // namespace

void CharacterCue::Start() {
    RagdollController* character = _character.Get();
    Animator* animator = character != nullptr ? AnimatorOf(*character) : nullptr;
    if (animator == nullptr) {
        Engine::Log::Error("{}:: ({}) needs \"_character\": a ragdoll with an animator", TypeName(), Name());
        return;
    }
    animator->SetBool("IsMoving", _moving);
    // A delay of 0 still counts as a wish to die; only a negative one means the character lives
    // on.
    if (_dieAfter >= 0.0f) {
        StartRoutine(DieLater());
    }
}

Engine::Routine CharacterCue::DieLater() {
    co_await Engine::WaitForSeconds(_dieAfter);
    // Looked up afresh, because the character may have been destroyed during the wait and a
    // pointer from Start would then dangle.
    RagdollController* character = _character.Get();
    Animator* animator = character != nullptr ? AnimatorOf(*character) : nullptr;
    if (animator == nullptr) {
        co_return;
    }
    animator->SetBool("IsDead", true);
    // Limp once the death clip has played out, as the enemy body does on the clip's end event.
    for (float waited = 0.0f; waited < 5.0f; waited += Engine::Time::DeltaTime()) {
        // Yields before looking, so the animator gets a frame to act on the flag, and then fetches
        // both pointers again. If the clip never reports its end, the loop gives up after about
        // five seconds of game time and the ragdoll goes limp anyway.
        co_await Engine::NextFrame();
        character = _character.Get();
        if (character == nullptr || AnimatorOf(*character) == nullptr) {
            co_return;
        }
        animator = AnimatorOf(*character);
        if (animator->CurrentStateName() == "Death" && animator->NormalizedTime() >= 1.0f) {
            break;
        }
    }
    if (character != nullptr) {
        character->SetState(RagdollState::Dead);
        // Set only after the switch to Dead, so HasDied stays false for a character that vanished
        // on the way.
        _died = true;
    }
}

void TapHitter::Update() {
    // Starts at zero, so the first strike is tried on the first update with time to spend or none.
    _untilNext -= Engine::Time::DeltaTime();
    if (_untilNext > 0.0f || _targets.empty()) {
        return;
    }
    // Reset before the search, so a round that finds nobody fit also waits a full interval instead
    // of searching again each frame.
    _untilNext = _interval;
    // The next character that stands and lives; the others sit this round out.
    for (size_t tried = 0; tried < _targets.size(); ++tried) {
        RagdollController* target = _targets[_next].Get();
        // Moves on before the target is tested, so an unfit one cannot hold up the round. With
        // three targets and _next at 2, the order tried is 2, 0, 1, each at most once.
        _next = (_next + 1) % _targets.size();
        // The null test must come first, as the others use the pointer. A ragdoll without bones is
        // passed over because there would be no bone to pick.
        if (target == nullptr || target->State() != RagdollState::Alive || !target->HasBalance() ||
            target->BoneCount() == 0) {
            continue;
        }
        const int bone = Engine::Random::Range(0, target->BoneCount());
        Engine::Physics::Rigidbody* body = target->Body(bone);
        if (body == nullptr) {
            continue;
        }
        // Away from the camera, a little to one side, as a finger's push would look.
        const glm::vec3 direction =
            glm::normalize(glm::vec3(Engine::Random::Range(-0.4f, 0.4f), 0.1f, -1.0f));
        // The direction has length 1, so the strength is exactly _force however far the random
        // part leans sideways. The push is applied at the bone's own position.
        target->MuscleHit(bone, _unpin, direction * _force, body->Position());
        ++_hits;
        return;
    }
}

void RegisterCharactersDemo() {
    Engine::Data::Registry::RegisterComponent<CharacterCue>("CharacterCue");
    Engine::Data::Registry::RegisterComponent<TapHitter>("TapHitter");
}

} // namespace Demos

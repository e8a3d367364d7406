/*
 * Answers questions about an animator by hashing its current state's name and comparing that with
 * a stored id; asking about a layer other than 0 gives false.
 */
#include "game/utility/AnimationStateExt.h"

#include "engine/animation/AnimatorRuntime.h"

namespace Utility::AnimationStateExt {

std::int32_t StateHash(std::string_view stateName) {
    std::uint32_t h = 2166136261u;
    for (const char c : stateName) {
        // Going through unsigned char stops bytes above 0x7F from sign-extending into the hash's
        // upper bits.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

int GetCurrentLayer(Engine::Animation::Animator&) {
    return 0;
}

bool IsPlayingState(Engine::Animation::Animator& animator, std::int32_t stateIndex, int layer) {
    return layer == 0 && animator.IsReady() && StateHash(animator.CurrentStateName()) == stateIndex;
}

bool IsTransitioning(Engine::Animation::Animator& animator, int layer) {
    const Engine::Animation::AnimatorRuntime* a = animator.GetAnimator();
    return layer == 0 && a != nullptr && a->IsInTransition();
}

} // namespace Utility::AnimationStateExt

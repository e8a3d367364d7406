#pragma once
// Questions about an animator's state. Our animators have one layer, so the current layer is
// always 0; states are named, and a state's short-name hash is StateHash(name).
#include "engine/animation/Animator.h"

#include <cstdint>
#include <string_view>

namespace Utility::AnimationStateExt {

// A stable 32-bit hash of a state's name (FNV-1a), for comparing against stored state ids.
std::int32_t StateHash(std::string_view stateName);

// The layer with the greatest weight; 0 when none weighs more than 0 (one layer: always 0).
int GetCurrentLayer(Engine::Animation::Animator& animator);
// Whether the current state's short-name hash on `layer` is `stateIndex`.
bool IsPlayingState(Engine::Animation::Animator& animator, std::int32_t stateIndex, int layer = 0);
// Whether `layer` is blending between two states.
bool IsTransitioning(Engine::Animation::Animator& animator, int layer = 0);

} // namespace Utility::AnimationStateExt

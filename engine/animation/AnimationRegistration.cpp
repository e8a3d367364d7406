/*
 * Makes one registry call that binds the name "Animator" to the AnimatorComponent type.
 */
#include "engine/animation/AnimationRegistration.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/data/Registry.h"

namespace Engine::Animation {

void RegisterTypes() {
    Engine::Data::Registry::RegisterComponent<AnimatorComponent>("Animator");
}

} // namespace Engine::Animation

/*
 * Turns an object by a small rotation each frame, scaled by frame time.
 */
#include "app/demos/ModelsDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"

#include <glm/gtc/quaternion.hpp>

namespace Demos {

void Turntable::Update() {
    const float angle = glm::radians(_degreesPerSecond) * Engine::Time::DeltaTime();
    Engine::Transform& t = GetTransform();
    // Multiplying from the left turns about the parent's vertical axis, so a tilted model keeps
    // its tilt.
    t.SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)) * t.LocalRotation());
}

void RegisterModelsDemo() {
    Engine::Data::Registry::RegisterComponent<Turntable>("Turntable");
}

} // namespace Demos

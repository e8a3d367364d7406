/*
 * Turns a wanted ray length into a particle lifetime, for one system or a group, skipping systems
 * that are gone.
 */
#include "game/fx/ParticleSetup.h"

namespace Particles {

void StretchToDistance(Engine::Render::ParticleSystem& system, float distance) {
    const float speed = system.StartSpeedUpperConstant();
    if (!(speed > 0.0f)) {
        return; // would divide by zero; a still system has no distance to cover
    }
    // Distance 10 at speed 4 gives a constant lifetime of 2.5.
    system.SetStartLifetime(Engine::Render::MinMax::Constant(distance / speed));
}

void ParticleGroupSetup::SetDistance(float distance) {
    // Each system is timed by its own speed, so fast and slow ones reach the same length.
    for (const auto& weak : _particles) {
        if (Engine::Render::ParticleSystem* system = weak.Get()) {
            StretchToDistance(*system, distance);
        }
    }
}

void ParticleSetup::SetDistance(float distance) {
    if (Engine::Render::ParticleSystem* system = _system.Get()) {
        StretchToDistance(*system, distance);
    }
}

} // namespace Particles

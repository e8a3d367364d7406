#pragma once
// Stretch particle systems to a length: particles emitted at the system's top start speed live
// exactly long enough to travel `distance` (the ray effect sets its length through these).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace Particles {

// distance / top start speed; a system that doesn't move (speed 0) keeps its lifetime.
void StretchToDistance(Engine::Render::ParticleSystem& system, float distance);

class ParticleGroupSetup : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_particles", &ParticleGroupSetup::_particles);
    }
    void SetDistance(float distance);

private:
    std::vector<Engine::Weak<Engine::Render::ParticleSystem>> _particles;
};

class ParticleSetup : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_system", &ParticleSetup::_system);
    }
    void SetDistance(float distance);

private:
    Engine::Weak<Engine::Render::ParticleSystem> _system;
};

} // namespace Particles

#pragma once
// A pooled visual effect made of several particle systems. Handed out, it restarts every system;
// set to disappear, it returns itself to its pool after its lifetime.
#include "engine/core/Weak.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Updatables.h"
#include "game/pooling/GenericPoolElement.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Particles {

class ParticleFX : public Pooling::GenericPoolElement, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_disappear", &ParticleFX::_disappear)
            .Field("_lifeTime", &ParticleFX::_lifeTime)
            .Field("_particleSystems", &ParticleFX::_particleSystems)
            .Field("_transform", &ParticleFX::_transform);
    }

    // The effect's own root node; callers place the effect through it.
    Engine::Transform* GetRootTransform() const;
    void SetPosition(const glm::vec3& position);
    // Under `parent`, keeping the world placement.
    void SetParent(Engine::Transform* parent);

    void Restart();
    void Play();
    void Stop();

    void OnSystemUpdate(float deltaTime) override;
    float TimeLeft() const { return _timeLeft; }

private:
    void OnCommission() override;
    void OnDisable() override;

    bool _disappear = true;
    float _lifeTime = 2.0f;
    std::vector<Engine::Weak<Engine::Render::ParticleSystem>> _particleSystems;
    Engine::Weak<Engine::GameObject> _transform;
    float _timeLeft = 0.0f;
};

} // namespace Particles

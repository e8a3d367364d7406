#pragma once
// A particle system on a scene object: the renderer's particle settings as fields, emitting from
// the object's position and rotation. `_playOnAwake` plays it whenever it is enabled; disabling
// (or deactivating the object) stops it and clears its particles.
//
// Start values read as a number (a constant) or [min, max] (a range) in data.
#include "engine/core/Component.h"
#include "engine/render/ParticleEmitter.h"

#include <vector>

namespace Engine::Render {

class MaterialAsset;

class ParticleSystem : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_playOnAwake", &ParticleSystem::_playOnAwake)
            .Field("_material", &ParticleSystem::_material)
            .Field("_looping", &ParticleSystem::_looping)
            .Field("_duration", &ParticleSystem::_duration)
            .Field("_startLifetime", &ParticleSystem::_startLifetime)
            .Field("_startSpeed", &ParticleSystem::_startSpeed)
            .Field("_startSize", &ParticleSystem::_startSize)
            .Field("_startColor", &ParticleSystem::_startColor)
            .Field("_endSizeFactor", &ParticleSystem::_endSizeFactor)
            .Field("_colorOverLifetime", &ParticleSystem::_colorOverLifetime)
            .Field("_gravityModifier", &ParticleSystem::_gravityModifier)
            .Field("_rateOverTime", &ParticleSystem::_rateOverTime)
            .Field("_bursts", &ParticleSystem::_bursts)
            .Field("_shape", &ParticleSystem::_shape)
            .Field("_coneAngle", &ParticleSystem::_coneAngle)
            .Field("_radius", &ParticleSystem::_radius)
            .Field("_simulationSpace", &ParticleSystem::_simulationSpace)
            .Field("_maxParticles", &ParticleSystem::_maxParticles)
            .Field("_seed", &ParticleSystem::_seed);
    }
    ~ParticleSystem() override;

    void Play();
    void Stop();
    void Pause();
    void Clear();
    void Emit(int count);
    bool IsPlaying();
    bool IsPaused();
    bool IsEmitting();
    // Playing, or still showing particles.
    bool IsAlive();
    int ParticleCount();

    // Live settings of the running system (MaxParticles needs SetSettings to take effect).
    Render::ParticleSettings& Settings() { return System().Settings(); }
    void SetSettings(const Render::ParticleSettings& settings) { System().SetSettings(settings); }

    Render::MinMax StartLifetime() { return Settings().StartLifetime; }
    void SetStartLifetime(Render::MinMax lifetime) { Settings().StartLifetime = lifetime; }
    // The constant, or the range's upper end; setting it keeps a range a range.
    float StartLifetimeUpperConstant() { return Settings().StartLifetime.UpperConstant(); }
    void SetStartLifetimeUpperConstant(float seconds) { Settings().StartLifetime.SetUpperConstant(seconds); }
    Render::MinMax StartSpeed() { return Settings().StartSpeed; }
    void SetStartSpeed(Render::MinMax speed) { Settings().StartSpeed = speed; }
    float StartSpeedUpperConstant() { return Settings().StartSpeed.UpperConstant(); }
    void SetStartSpeedUpperConstant(float speed) { Settings().StartSpeed.SetUpperConstant(speed); }

    const Render::MaterialAsset* Material() const { return _material; }
    void SetMaterial(const Render::MaterialAsset* material);

    // The world system behind this component, made from the fields on first use.
    Render::ParticleEmitter& System();
    Render::ParticleEmitterHandle Handle();
    // Moves the emitter to the object; the render stage calls it before simulating.
    void SyncToWorld();

private:
    void OnEnable() override;
    void OnDisable() override;
    Render::ParticleSettings BuildSettings() const;

    bool _playOnAwake = true;
    const Render::MaterialAsset* _material = nullptr;
    bool _materialResolved = false;
    bool _looping = true;
    float _duration = 5.0f;
    Render::MinMax _startLifetime = Render::MinMax::Constant(5.0f);
    Render::MinMax _startSpeed = Render::MinMax::Constant(5.0f);
    Render::MinMax _startSize = Render::MinMax::Constant(1.0f);
    glm::vec4 _startColor{1.0f};
    float _endSizeFactor = 1.0f;
    std::vector<Render::ColorKey> _colorOverLifetime;
    float _gravityModifier = 0.0f;
    float _rateOverTime = 10.0f;
    std::vector<Render::Burst> _bursts;
    Render::EmitterShape _shape = Render::EmitterShape::Cone;
    float _coneAngle = 25.0f;
    float _radius = 1.0f;
    Render::SimulationSpace _simulationSpace = Render::SimulationSpace::Local;
    int _maxParticles = 1000;
    int _seed = 1;
    Render::ParticleEmitterHandle _system;
};

} // namespace Engine::Render

#pragma once
// A CPU particle system: emission by rate and bursts, start values as constants or ranges,
// colour and size over lifetime, gravity, cone and sphere shapes, local or world simulation.
// All storage is taken when the system is made (MaxParticles); emission beyond it is dropped,
// so simulating never allocates. Deterministic for a given seed.
#include "engine/render/Handles.h"

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

namespace Engine::Render {

// A value that is either one constant or a uniform range between two constants.
struct MinMax {
    float Min = 0.0f;
    float Max = 0.0f;
    bool IsRange = false;

    static MinMax Constant(float value) { return MinMax{value, value, false}; }
    static MinMax Range(float min, float max) { return MinMax{min, max, true}; }
    // The constant, or the upper end of the range.
    float UpperConstant() const { return IsRange ? Max : Min; }
    void SetUpperConstant(float value);
    void SetConstant(float value) { *this = Constant(value); }
};

struct Burst {
    float Time = 0.0f; // seconds into each cycle of the system
    int Count = 10;
    template <class B>
    static void Describe(B& b) {
        b.Field("time", &Burst::Time).Field("count", &Burst::Count);
    }
};

enum class EmitterShape { Cone, Sphere };
enum class SimulationSpace { Local, World };

struct ColorKey {
    float Time = 0.0f; // 0 .. 1 of the particle's life
    glm::vec4 Color{1.0f};
    template <class B>
    static void Describe(B& b) {
        b.Field("time", &ColorKey::Time).Field("color", &ColorKey::Color);
    }
};

struct ParticleSettings {
    bool Looping = true;
    float Duration = 5.0f; // one cycle, seconds
    MinMax StartLifetime = MinMax::Constant(5.0f);
    MinMax StartSpeed = MinMax::Constant(5.0f);
    MinMax StartSize = MinMax::Constant(1.0f);
    glm::vec4 StartColor{1.0f};
    float EndSizeFactor = 1.0f; // size at death as a factor of the start size
    // Multiplied into the start colour over life; no keys means no change. Up to 4 keys.
    std::array<ColorKey, 4> ColorOverLifetime{};
    int ColorKeyCount = 0;
    float GravityModifier = 0.0f; // 1 = 9.81 m/s² down
    float RateOverTime = 10.0f;   // particles per second
    std::array<Burst, 4> Bursts{};
    int BurstCount = 0;
    EmitterShape Shape = EmitterShape::Cone;
    float ConeAngle = 25.0f; // degrees from EmitterAxis
    float Radius = 1.0f;     // of the cone's base or the sphere
    SimulationSpace Space = SimulationSpace::Local;
    int MaxParticles = 1000;
    std::uint32_t Seed = 1;
};

// The cone emits around the emitter's local +Y, the usual "up out of the ground" for effects.
inline constexpr glm::vec3 EmitterAxis{0.0f, 1.0f, 0.0f};

struct Particle {
    glm::vec3 Position{0.0f}; // in the simulation space
    glm::vec3 Velocity{0.0f};
    glm::vec4 StartColor{1.0f};
    float StartSize = 1.0f;
    float Age = 0.0f;
    float Lifetime = 1.0f;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleSettings& settings = {});

    // Changing MaxParticles needs SetSettings (it resizes storage); other fields may be edited live.
    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }
    void SetSettings(const ParticleSettings& settings);

    // Where the emitter is. World-space particles keep where they were emitted; local ones move with it.
    void SetTransform(glm::vec3 position, glm::quat rotation);
    const glm::mat4& EmitterMatrix() const { return _emitter; }

    void Play();  // starts or resumes; a stopped system starts a new cycle
    void Stop();  // emission ends; live particles finish their lives
    void Pause(); // freezes particles and emission until Play
    void Clear(); // removes every live particle at once
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _playing && !_paused && _emitting; }
    // Playing or still showing particles.
    bool IsAlive() const { return (_playing && _emitting) || !_particles.empty(); }

    void Simulate(float deltaTime);
    // Emits now, regardless of the play state; what a burst call from game code does.
    void Emit(int count);

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    std::span<const Particle> Particles() const { return _particles; }
    float Time() const { return _time; }

    // Colour and size of a particle now, with the over-lifetime factors applied.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // World position of a particle, whatever the simulation space.
    glm::vec3 WorldPosition(const Particle& p) const;

    MaterialHandle Material;
    int Layer = 0;

private:
    float NextFloat();
    float Sample(const MinMax& value);
    void EmitOne();
    void Reseed();

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    glm::mat4 _emitter{1.0f};
    glm::quat _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _position{0.0f};
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    std::uint32_t _rng = 1;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
};

} // namespace Engine::Render

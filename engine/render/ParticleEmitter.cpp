/*
 * Steps a pool of particles on the CPU: Simulate ages and moves the live ones, then walks the
 * elapsed time through the cycle and sends bursts and rate emission through Emit to EmitOne.
 * Random values come from one generator state, so the same seed and the same sequence of calls
 * give the same particles. In world space the transform must be set before emitting, since a
 * particle takes the emitter's place at birth. Colour and size are worked out on demand from a
 * particle's age.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render {

// A range keeps its lower end: 2 to 5 set to 8 becomes 2 to 8, while a constant 5 becomes 8 in
// both fields.
void MinMax::SetUpperConstant(float value) {
    if (IsRange) {
        Max = value;
    } else {
        Min = Max = value;
    }
}

ParticleEmitter::ParticleEmitter(const ParticleSettings& settings) {
    SetSettings(settings);
}

// Time, carry and play state survive a change of settings, but the random sequence restarts. The
// key and burst counts are clamped because later loops index the fixed arrays by them.
void ParticleEmitter::SetSettings(const ParticleSettings& settings) {
    _settings = settings;
    _settings.MaxParticles = std::max(_settings.MaxParticles, 0);
    _settings.ColorKeyCount =
        std::clamp(_settings.ColorKeyCount, 0, static_cast<int>(_settings.ColorOverLifetime.size()));
    _settings.BurstCount = std::clamp(_settings.BurstCount, 0, static_cast<int>(_settings.Bursts.size()));
    _particles.reserve(static_cast<std::size_t>(_settings.MaxParticles));
    // New particles go to the back, so cutting the tail keeps the oldest.
    if (_particles.size() > static_cast<std::size_t>(_settings.MaxParticles)) {
        _particles.resize(static_cast<std::size_t>(_settings.MaxParticles));
    }
    Reseed();
}

void ParticleEmitter::Reseed() {
    // Xorshift can't leave a state of zero, so a zero seed is replaced by a fixed one.
    _rng = _settings.Seed != 0 ? _settings.Seed : 0x9E3779B9u;
}

void ParticleEmitter::SetTransform(glm::vec3 position, glm::quat rotation) {
    _position = position;
    _rotation = rotation;
    _emitter = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

void ParticleEmitter::Play() {
    if (_playing && !_paused && _emitting) {
        return;
    }
    // A paused system that was still emitting skips this and carries on mid-cycle. Otherwise time
    // returns to exactly 0, which lets bursts at time 0 fire again.
    if (!_playing || !_emitting) {
        _time = 0.0f;
        _emitCarry = 0.0f;
        _emitting = true;
    }
    _playing = true;
    _paused = false;
}

void ParticleEmitter::Stop() {
    _emitting = false;
    _paused = false;
}

void ParticleEmitter::Pause() {
    if (_playing) {
        _paused = true;
    }
}

void ParticleEmitter::Clear() {
    _particles.clear();
}

float ParticleEmitter::NextFloat() {
    // xorshift32: cheap, deterministic, good enough for visuals.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(_rng >> 8) * (1.0f / 16777216.0f);
}

// A constant draws no random number, so turning one into a range shifts the sequence for
// everything drawn later.
float ParticleEmitter::Sample(const MinMax& value) {
    return value.IsRange ? value.Min + (value.Max - value.Min) * NextFloat() : value.Min;
}

void ParticleEmitter::EmitOne() {
    if (_particles.size() >= static_cast<std::size_t>(_settings.MaxParticles)) {
        return;
    }
    glm::vec3 offset(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    if (_settings.Shape == EmitterShape::Sphere) {
        // Uniform direction on the sphere, uniform point inside it.
        const float z = NextFloat() * 2.0f - 1.0f;
        const float a = NextFloat() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = glm::vec3(r * std::cos(a), z, r * std::sin(a));
        // Volume grows with the cube of the radius, so the cube root keeps the density even: a
        // draw of 0.125 lands at half the radius.
        offset = direction * (_settings.Radius * std::cbrt(NextFloat()));
    } else {
        const float a = NextFloat() * glm::two_pi<float>();
        // Area grows with the square of the radius, so a draw of 0.25 lands halfway out.
        const float radial = std::sqrt(NextFloat());
        const glm::vec2 disc(std::cos(a) * radial, std::sin(a) * radial);
        offset = glm::vec3(disc.x, 0.0f, disc.y) * _settings.Radius;
        // Directions spread with the distance from the axis, as a cone through the base disc.
        const float spread = std::tan(glm::radians(std::clamp(_settings.ConeAngle, 0.0f, 89.0f)));
        // At 45 degrees the spread is 1: a particle on the rim leans 45 degrees, one at the centre
        // goes straight along the axis.
        direction = glm::normalize(EmitterAxis + glm::vec3(disc.x, 0.0f, disc.y) * spread);
    }
    Particle p;
    p.Lifetime = Sample(_settings.StartLifetime);
    const float speed = Sample(_settings.StartSpeed);
    p.StartSize = Sample(_settings.StartSize);
    p.StartColor = _settings.StartColor;
    if (_settings.Space == SimulationSpace::World) {
        p.Position = _position + _rotation * offset;
        p.Velocity = _rotation * direction * speed;
    } else {
        p.Position = offset;
        p.Velocity = direction * speed;
    }
    // A particle with no life never shows; keep the count honest by not adding it.
    if (p.Lifetime <= 0.0f) {
        return;
    }
    _particles.push_back(p);
}

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (_paused || dt <= 0.0f) {
        return;
    }
    // Age and move the living first, so particles born this step start fresh.
    const glm::vec3 gravity = glm::vec3(0.0f, -9.81f * _settings.GravityModifier, 0.0f);
    // Local velocities are in the emitter's frame, so gravity is turned by the inverse rotation to
    // keep pulling down in the world.
    const glm::vec3 localGravity =
        _settings.Space == SimulationSpace::Local ? glm::conjugate(_rotation) * gravity : gravity;
    std::size_t alive = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            continue;
        }
        p.Velocity += localGravity * dt;
        p.Position += p.Velocity * dt;
        // Survivors are packed towards the front in their old order. The write index never passes
        // the read index, so no unread particle is overwritten.
        _particles[alive++] = p;
    }
    _particles.resize(alive);

    // Particles above still age when emission is off, including those from a direct Emit. A
    // stopped system counts as playing until its last particle dies.
    if (!_playing || !_emitting) {
        if (_playing && !_emitting && _particles.empty()) {
            _playing = false;
        }
        return;
    }
    // With a duration of 0 the looping branch would subtract nothing and never end, hence the
    // small minimum.
    const float duration = std::max(_settings.Duration, 0.0001f);
    float start = _time;
    float end = _time + dt;
    // Bursts and rate, one cycle segment at a time so a long step can cross a loop.
    while (true) {
        // With a duration of 5, time 4.9 and a step of 0.3, the first pass covers 4.9 to 5 and the
        // second 0 to 0.2.
        const float segmentEnd = std::min(end, duration);
        for (int b = 0; b < _settings.BurstCount; ++b) {
            const Burst& burst = _settings.Bursts[static_cast<std::size_t>(b)];
            // A burst at time 0 fires on the first step of each cycle.
            const bool atStart = burst.Time <= 0.0f && start == 0.0f;
            // The start is excluded and the end included, so a burst exactly on a step boundary
            // fires once, in the step that reaches it.
            if (atStart || (burst.Time > start && burst.Time <= segmentEnd)) {
                Emit(burst.Count);
            }
        }
        _emitCarry += _settings.RateOverTime * (segmentEnd - start);
        // A hair of slack so float sums like 0.2 × 50 still make their whole count.
        const int count = static_cast<int>(_emitCarry + 1e-4f);
        // The fraction waits for later steps: 10 per second at 0.016 s adds 0.16 a step, so the
        // seventh step reaches 1.12, emits one and keeps 0.12.
        _emitCarry -= static_cast<float>(count);
        Emit(count);
        if (end < duration) {
            _time = end;
            break;
        }
        if (!_settings.Looping) {
            _time = duration;
            _emitting = false;
            break;
        }
        end -= duration;
        start = 0.0f;
        if (end <= 0.0f) {
            _time = 0.0f;
            break;
        }
    }
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
    if (_settings.ColorKeyCount == 0) {
        return p.StartColor;
    }
    const float t = p.Lifetime > 0.0f ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 1.0f;
    const auto& keys = _settings.ColorOverLifetime;
    const int n = _settings.ColorKeyCount;
    // Stays in use when the age falls before the first key's time.
    glm::vec4 factor = keys[0].Color;
    if (t >= keys[static_cast<std::size_t>(n - 1)].Time) {
        factor = keys[static_cast<std::size_t>(n - 1)].Color;
    } else {
        for (int k = 0; k + 1 < n; ++k) {
            const ColorKey& a = keys[static_cast<std::size_t>(k)];
            const ColorKey& b = keys[static_cast<std::size_t>(k + 1)];
            if (t >= a.Time && t <= b.Time) {
                const float span = b.Time - a.Time;
                // Between keys at 0.2 and 0.6, an age of 0.3 mixes in a quarter of the later
                // colour. Two keys at the same time would divide by zero, so the later one is
                // taken.
                factor = span > 0.0f ? glm::mix(a.Color, b.Color, (t - a.Time) / span) : b.Color;
                break;
            }
        }
    }
    return p.StartColor * factor;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    const float t = p.Lifetime > 0.0f ? std::clamp(p.Age / p.Lifetime, 0.0f, 1.0f) : 1.0f;
    // A start size of 2 with an end factor of 0.5 gives 1.5 at half life.
    return p.StartSize * (1.0f + (_settings.EndSizeFactor - 1.0f) * t);
}

glm::vec3 ParticleEmitter::WorldPosition(const Particle& p) const {
    return _settings.Space == SimulationSpace::World ? p.Position
                                                     : glm::vec3(_emitter * glm::vec4(p.Position, 1.0f));
}

} // namespace Engine::Render

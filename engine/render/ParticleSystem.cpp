/*
 * Connects a scene object to a particle emitter owned by the render world. The emitter is made on
 * first need by System(), from the component's fields, and is reached through a handle afterwards.
 * The play controls and queries forward to it, so even a query can create it. SyncToWorld copies
 * the object's transform, layer and material across and has to run before emission that should
 * start at the object's current place.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

#include <algorithm>

namespace Engine::Render {

ParticleSystem::~ParticleSystem() {
    // The scene may already be gone at shutdown, and asking for it then is avoided.
    if (Render::RenderScene::Alive()) {
        Render::RenderScene::Get().World().DestroyParticleEmitter(_system);
    }
}

// Copies the fields within the emitter's limits: six colour keys, for example, become the first
// four. System() reads this only when it makes an emitter, so later field changes don't reach a
// living one by themselves.
Render::ParticleSettings ParticleSystem::BuildSettings() const {
    Render::ParticleSettings s;
    s.Looping = _looping;
    s.Duration = _duration;
    s.StartLifetime = _startLifetime;
    s.StartSpeed = _startSpeed;
    s.StartSize = _startSize;
    s.StartColor = _startColor;
    s.EndSizeFactor = _endSizeFactor;
    const std::size_t keys = std::min(_colorOverLifetime.size(), s.ColorOverLifetime.size());
    for (std::size_t i = 0; i < keys; ++i) {
        s.ColorOverLifetime[i] = _colorOverLifetime[i];
    }
    s.ColorKeyCount = static_cast<int>(keys);
    s.GravityModifier = _gravityModifier;
    // A negative rate would push the emitter's carry below zero and hold back later emission.
    s.RateOverTime = std::max(_rateOverTime, 0.0f);
    const std::size_t bursts = std::min(_bursts.size(), s.Bursts.size());
    for (std::size_t i = 0; i < bursts; ++i) {
        s.Bursts[i] = {_bursts[i].Time, std::max(_bursts[i].Count, 0)};
    }
    s.BurstCount = static_cast<int>(bursts);
    s.Shape = _shape;
    s.ConeAngle = _coneAngle;
    s.Radius = _radius;
    s.Space = _simulationSpace;
    s.MaxParticles = std::max(_maxParticles, 0);
    s.Seed = static_cast<std::uint32_t>(_seed);
    if (_colorOverLifetime.size() > keys || _bursts.size() > bursts || _maxParticles < 0) {
        Log::Warning("{}: ({}) takes at most {} colour keys, {} bursts and no negative maximum; the rest is "
                     "ignored",
                     TypeName(), Name(), s.ColorOverLifetime.size(), s.Bursts.size());
    }
    return s;
}

Render::ParticleEmitterHandle ParticleSystem::Handle() {
    System();
    return _system;
}

Render::ParticleEmitter& ParticleSystem::System() {
    Render::RenderWorld& world = Render::RenderScene::Get().World();
    // The handle is looked up on each call instead of keeping a pointer, so an emitter that no
    // longer exists is replaced by a new one.
    if (Render::ParticleEmitter* system = world.GetParticleEmitter(_system)) {
        return *system;
    }
    _system = world.CreateParticleEmitter(BuildSettings(), {});
    // The new emitter starts without this component's material, so the next sync has to assign it
    // again.
    _materialResolved = false;
    return world.ParticleEmitters().At(_system.Index); // made just now
}

void ParticleSystem::SetMaterial(const Render::MaterialAsset* material) {
    _material = material;
    _materialResolved = false;
}

void ParticleSystem::SyncToWorld() {
    Render::RenderScene& scene = Render::RenderScene::Get();
    Render::ParticleEmitter& system = System();
    // The material is looked up once per change, while the transform and layer are copied on every
    // sync.
    if (!_materialResolved) {
        system.Material = _material != nullptr ? scene.MaterialFor(*_material) : Render::MaterialHandle{};
        _materialResolved = true;
    }
    const Transform& transform = GetTransform();
    system.SetTransform(transform.Position(), transform.Rotation());
    system.Layer = Owner().Layer();
}

void ParticleSystem::Play() {
    System().Play();
}
void ParticleSystem::Stop() {
    System().Stop();
}
void ParticleSystem::Pause() {
    System().Pause();
}
void ParticleSystem::Clear() {
    System().Clear();
}
void ParticleSystem::Emit(int count) {
    SyncToWorld(); // emitted particles start where the object is now
    System().Emit(count);
}
bool ParticleSystem::IsPlaying() {
    return System().IsPlaying();
}
bool ParticleSystem::IsPaused() {
    return System().IsPaused();
}
bool ParticleSystem::IsEmitting() {
    return System().IsEmitting();
}
bool ParticleSystem::IsAlive() {
    return System().IsAlive();
}
int ParticleSystem::ParticleCount() {
    return System().ParticleCount();
}

void ParticleSystem::OnEnable() {
    Render::RenderScene::Get().Add(*this);
    // Places the emitter before playback starts, so the first particles don't appear at the
    // origin.
    SyncToWorld();
    if (_playOnAwake) {
        System().Play();
    }
}

void ParticleSystem::OnDisable() {
    Render::RenderScene::Get().Remove(*this);
    Render::ParticleEmitter& system = System();
    system.Stop();
    // Stop alone would let live particles finish their lives; clearing removes them at once, so
    // none reappear when the component is enabled again.
    system.Clear();
}

} // namespace Engine::Render

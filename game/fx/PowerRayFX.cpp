/*
 * Draws a ray between two marker objects and keeps a line, a particle group and a scrolling
 * texture matched to it. The setters move the markers, and the ray's length is then read back from
 * them, so a change to a marker reaches the particles and the tiling alike. SetEnd measures from
 * wherever the start marker stands, so the start has to be placed first. The frame update touches
 * the texture alone; line points and particles change inside the setters.
 */
#include "game/fx/PowerRayFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Properties.h"
#include "game/core/UpdateSystemExt.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace FX {

Engine::Result<void> PowerRayFX::Validate() const {
    if (_start.Get() == nullptr) {
        return Engine::Result<void>::Failure("_start is not set: name the ray's start marker");
    }
    if (_end.Get() == nullptr) {
        return Engine::Result<void>::Failure("_end is not set: name the ray's end marker");
    }
    if (!std::isfinite(_textureLengthScale) || _textureLengthScale <= 0.0f) {
        return Engine::Result<void>::Failure("_textureLengthScale must be more than 0");
    }
    return Engine::Result<void>::Success();
}

void PowerRayFX::Awake() {
    Engine::Render::LineRenderer* line = _line.Get();
    if (line != nullptr) {
        line->SetPositionCount(2);
    }
    if (_updateScaleOffset && line != nullptr) {
        glm::vec4 st{1.0f, 1.0f, 0.0f, 0.0f};
        if (const Engine::Render::Material* material = line->CurrentMaterial()) {
            st = material->Properties.GetVector(Engine::Render::Prop::MainTexST(), st);
        }
        // Tiling and offset on y are fixed at 1 and 0. The x tiling is replaced at the first
        // update, so what lasts from the material is the x offset the scroll starts from.
        _scaleOffset = {st.x, 1.0f, st.z, 0.0f};
        line->GetPropertyBlock(_properties); // keeps any overrides the line already had
    }
}

void PowerRayFX::OnEnable() {
    if (_updateScaleOffset && _line.Get() != nullptr) {
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    }
}

void PowerRayFX::OnDisable() {
    // Unconditional, because the line may have gone since OnEnable and testing it again could
    // leave the ray registered.
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void PowerRayFX::SetStart(const glm::vec3& pos) {
    if (Engine::GameObject* start = _start.Get()) {
        start->GetTransform().SetPosition(pos);
    }
    if (Engine::Render::LineRenderer* line = _line.Get()) {
        line->SetPosition(0, pos);
    }
}

void PowerRayFX::SetEnd(const glm::vec3& pos) {
    Engine::GameObject* start = _start.Get();
    const glm::vec3 forward = start != nullptr ? start->GetTransform().Forward() : glm::vec3(0.0f);
    // With forward (0, 0, 1), an offset of 0.5 and pos (0, 0, 10), the end lands at (0, 0, 9.5).
    // Without a start marker forward is zero and nothing is pulled back.
    const glm::vec3 end = pos - forward * _endOffset;
    if (Engine::GameObject* marker = _end.Get()) {
        marker->GetTransform().SetPosition(end);
    }
    if (start != nullptr) {
        start->GetTransform().LookAt(end); // a zero-length ray keeps its last heading
    }
    if (Engine::Render::LineRenderer* line = _line.Get()) {
        line->SetPosition(1, end);
    }
    if (Particles::ParticleGroupSetup* particles = _particlesSetup.Get()) {
        // Measured after the end marker has moved, so the particles cover the shortened ray.
        particles->SetDistance(glm::distance(StartPosition(), EndPosition()));
    }
}

glm::vec3 PowerRayFX::StartPosition() const {
    const Engine::GameObject* start = _start.Get();
    return start != nullptr ? start->GetTransform().Position() : glm::vec3(0.0f);
}

glm::vec3 PowerRayFX::EndPosition() const {
    const Engine::GameObject* end = _end.Get();
    return end != nullptr ? end->GetTransform().Position() : glm::vec3(0.0f);
}

void PowerRayFX::OnSystemUpdate(float deltaTime) {
    Engine::Render::LineRenderer* line = _line.Get();
    if (line == nullptr) {
        return;
    }
    const float length = glm::distance(StartPosition(), EndPosition());
    // A ray 6 long with a scale of 2 repeats the texture 3 times; Validate requires the divisor to
    // be above 0.
    _scaleOffset.x = length / _textureLengthScale;
    _scaleOffset.z -= _textureScrollSpeed * deltaTime;
    _properties.Properties.SetVector(Engine::Render::Prop::MainTexST(), _scaleOffset);
    line->SetPropertyBlock(_properties);
}

} // namespace FX

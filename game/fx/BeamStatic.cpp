/*
 * Builds a beam from up to three instantiated objects and re-aims it every fixed step. SpawnBeam
 * creates the line and the optional end objects and subscribes to the fixed update, which
 * recomputes both end points, moves the objects and adjusts the line's texture. RemoveBeam undoes
 * all of it and runs on disable as well as before each new spawn. The objects are held weakly, so
 * one destroyed elsewhere is skipped.
 */
#include "game/fx/BeamStatic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/SceneQueries.h"
#include "engine/render/Material.h"
#include "engine/render/Properties.h"
#include "game/core/UpdateSystemExt.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace FX {

Engine::Result<void> BeamStatic::Validate() const {
    // Zero has to be refused because the fixed update divides the beam's length by this value.
    if (!std::isfinite(textureLengthScale) || textureLengthScale <= 0.0f) {
        return Engine::Result<void>::Failure("textureLengthScale must be more than 0");
    }
    if (!std::isfinite(beamLength) || beamLength < 0.0f) {
        return Engine::Result<void>::Failure("beamLength must be 0 or more");
    }
    return Engine::Result<void>::Success();
}

void BeamStatic::OnEnable() {
    // With alwaysOn off, nothing appears until SpawnBeam is called directly; disabling removes the
    // beam in either case.
    if (alwaysOn) {
        SpawnBeam();
    }
}

void BeamStatic::OnDisable() {
    RemoveBeam();
}

void BeamStatic::SpawnBeam() {
    if (beamLineRendererPrefab == nullptr) {
        Engine::Log::Error("Add a prefab with a line renderer to the MagicBeamStatic script on {}!",
                           Owner().Name());
        return;
    }
    RemoveBeam(); // a second spawn replaces the beam instead of leaking the first
    Engine::Scene* scene = Owner().GetScene();
    if (beamStartPrefab != nullptr) {
        // The start and end objects get no parent, unlike the line, so the fixed update has to
        // place them and RemoveBeam has to destroy them explicitly.
        beamStart = Engine::Data::Instantiate(*beamStartPrefab, nullptr, scene);
    }
    if (beamEndPrefab != nullptr) {
        beamEnd = Engine::Data::Instantiate(*beamEndPrefab, nullptr, scene);
    }
    Engine::Transform& self = GetTransform();
    Engine::GameObject* made = Engine::Data::Instantiate(*beamLineRendererPrefab, &self, scene);
    if (made == nullptr) {
        return;
    }
    made->GetTransform().SetPositionAndRotation(self.Position(), self.Rotation());
    beam = made;
    if (Engine::Render::LineRenderer* renderer =
            made->GetComponentInChildren<Engine::Render::LineRenderer>(true)) {
        // The fixed update writes world positions to points 0 and 1, so the line must use world
        // space and have two points before the first step.
        renderer->SetUseWorldSpace(true);
        renderer->SetPositionCount(2);
        line = renderer;
    }
    UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
}

// Can be called with no beam present: dead or empty references are passed over, and all are
// cleared so that a later spawn starts afresh.
void BeamStatic::RemoveBeam() {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    for (Engine::Weak<Engine::GameObject>* object : {&beam, &beamStart, &beamEnd}) {
        if (Engine::GameObject* alive = object->Get()) {
            Engine::GameObject::Destroy(alive);
        }
        *object = {};
    }
    line = {};
}

void BeamStatic::OnSystemFixedUpdate(float deltaTime) {
    const Engine::Transform& self = GetTransform();
    const glm::vec3 origin = self.Position();
    const glm::vec3 forward = self.Forward();
    Engine::Physics::ColliderHit hit;
    const bool hitSomething =
        beamCollides &&
        Engine::Physics::Raycast(origin, forward, std::numeric_limits<float>::infinity(), hit);
    // The ray has no length limit, so beamLength counts only on a miss or with beamCollides off; a
    // hit at 150 is drawn to 150 even when beamLength is 100. beamEndOffset pulls the end back
    // from the surface: a hit at 20 with an offset of 0.5 ends at 19.5.
    const glm::vec3 end = hitSomething ? hit.Point - forward * beamEndOffset : origin + forward * beamLength;

    Engine::Render::LineRenderer* renderer = line.Get();
    if (renderer != nullptr) {
        renderer->SetPosition(0, origin);
        renderer->SetPosition(1, end);
    }
    if (Engine::GameObject* start = beamStart.Get()) {
        start->GetTransform().SetPosition(origin);
        start->GetTransform().LookAt(end);
    }
    if (Engine::GameObject* finish = beamEnd.Get()) {
        finish->GetTransform().SetPosition(end);
        finish->GetTransform().LookAt(origin);
    }
    if (renderer != nullptr) {
        if (Engine::Render::Material* material = renderer->MaterialInstance()) {
            const Engine::Render::PropertyId st = Engine::Render::Prop::MainTexST();
            // x and y hold the texture's scale, z and w its offset; the fallback means scale 1 and
            // no offset.
            glm::vec4 value = material->Properties.GetVector(st, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
            // The scale follows the length so the texture does not stretch: 12 units at
            // textureLengthScale 3 give 4 repeats.
            value.x = glm::distance(origin, end) / textureLengthScale;
            value.y = 1.0f;
            // The offset is read back from the material and written again each step, so the scroll
            // accumulates: speed 2 over 0.02 s moves it by -0.04.
            value.z -= deltaTime * textureScrollSpeed;
            material->Properties.SetVector(st, value);
        }
    }
}

} // namespace FX

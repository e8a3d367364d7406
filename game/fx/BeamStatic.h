#pragma once
// A beam placed in a scene: while enabled it shoots a line forward from its own object every
// physics step, to the first thing hit (beamCollides) or to beamLength, with optional objects at
// its start and end. Its line edits its own material copy (a scene beam is a one-off, not pooled).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Updatables.h"

namespace Engine::Data {
class Template;
}

namespace FX {

class BeamStatic : public Engine::Component, public UpdateSys::IFixedUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("beamLineRendererPrefab", &BeamStatic::beamLineRendererPrefab)
            .Field("beamStartPrefab", &BeamStatic::beamStartPrefab)
            .Field("beamEndPrefab", &BeamStatic::beamEndPrefab)
            .Field("alwaysOn", &BeamStatic::alwaysOn)
            .Field("beamCollides", &BeamStatic::beamCollides)
            .Field("beamLength", &BeamStatic::beamLength)
            .Field("beamEndOffset", &BeamStatic::beamEndOffset)
            .Field("textureScrollSpeed", &BeamStatic::textureScrollSpeed)
            .Field("textureLengthScale", &BeamStatic::textureLengthScale);
    }
    Engine::Result<void> Validate() const;

    void SpawnBeam();
    void RemoveBeam();

    Engine::GameObject* Beam() const { return beam.Get(); }
    Engine::GameObject* BeamStart() const { return beamStart.Get(); }
    Engine::GameObject* BeamEnd() const { return beamEnd.Get(); }
    Engine::Render::LineRenderer* Line() const { return line.Get(); }

    void OnSystemFixedUpdate(float deltaTime) override;

    const Engine::Data::Template* beamLineRendererPrefab = nullptr;
    const Engine::Data::Template* beamStartPrefab = nullptr;
    const Engine::Data::Template* beamEndPrefab = nullptr;
    bool alwaysOn = true;
    bool beamCollides = true;
    float beamLength = 100.0f;
    float beamEndOffset = 0.0f;
    float textureScrollSpeed = 0.0f;
    float textureLengthScale = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Weak<Engine::GameObject> beamStart;
    Engine::Weak<Engine::GameObject> beamEnd;
    Engine::Weak<Engine::GameObject> beam;
    Engine::Weak<Engine::Render::LineRenderer> line;
};

} // namespace FX

/*
 * Copies a level's sun, ambient, fog and sky fields into the world settings. OnEnable and
 * OnDisable put the component in and out of the scene's list, and the scene calls ApplyTo each
 * frame on the one enabled last, so edited fields need no notification; only the sky lookup is
 * cached.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderScene.h"

#include <glm/geometric.hpp>

namespace Engine::Render {

void RenderSettings::ApplyTo(Render::WorldSettings& out) {
    if (!_skyResolved) {
        _sky = _skyMaterial != nullptr ? Render::RenderScene::Get().MaterialFor(*_skyMaterial)
                                       : Render::MaterialHandle{};
        // Set even when there is no sky material; SetSkyMaterial clears it to force a new lookup.
        _skyResolved = true;
    }
    out.Sky = _sky;
    // A zero direction would light nothing; keep the default sun then.
    out.SunDirection = glm::length(_sunDirection) > 1e-6f ? glm::normalize(_sunDirection)
                                                          : Render::WorldSettings{}.SunDirection;
    out.SunColor = glm::vec3(_sunColor);
    out.SunIntensity = _sunIntensity;
    out.AmbientSky = glm::vec3(_ambientSkyColor);
    out.AmbientGround = glm::vec3(_ambientGroundColor);
    out.Fog = _fog;
    out.FogStart = _fogStart;
    out.FogEnd = _fogEnd;
    out.FogColor = glm::vec3(_fogColor);
}

void RenderSettings::OnEnable() {
    Render::RenderScene::Get().Add(*this);
}

void RenderSettings::OnDisable() {
    Render::RenderScene::Get().Remove(*this);
}

} // namespace Engine::Render

#pragma once
// A level's look: sun, ambient light, fog and the sky material. Put one in each level scene; the
// one enabled last applies, and when it goes the one before it applies again (no component: the
// renderer's defaults). Values edited at run time apply from the next frame.
#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine::Render {

class MaterialAsset;

class RenderSettings : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_skyMaterial", &RenderSettings::_skyMaterial)
            .Field("_sunDirection", &RenderSettings::_sunDirection)
            .Field("_sunColor", &RenderSettings::_sunColor)
            .Field("_sunIntensity", &RenderSettings::_sunIntensity)
            .Field("_ambientSkyColor", &RenderSettings::_ambientSkyColor)
            .Field("_ambientGroundColor", &RenderSettings::_ambientGroundColor)
            .Field("_fog", &RenderSettings::_fog)
            .Field("_fogStart", &RenderSettings::_fogStart)
            .Field("_fogEnd", &RenderSettings::_fogEnd)
            .Field("_fogColor", &RenderSettings::_fogColor);
    }

    // The settings that apply now; null when no component is enabled.
    static RenderSettings* Active();

    const Render::MaterialAsset* SkyMaterial() const { return _skyMaterial; }
    void SetSkyMaterial(const Render::MaterialAsset* sky) {
        _skyMaterial = sky;
        _skyResolved = false;
    }
    bool Fog() const { return _fog; }
    void SetFog(bool fog) { _fog = fog; }
    void SetFogRange(float start, float end) {
        _fogStart = start;
        _fogEnd = end;
    }
    void SetSun(glm::vec3 direction, glm::vec4 color, float intensity) {
        _sunDirection = direction;
        _sunColor = color;
        _sunIntensity = intensity;
    }
    void SetAmbient(glm::vec4 sky, glm::vec4 ground) {
        _ambientSkyColor = sky;
        _ambientGroundColor = ground;
    }

    // Writes these settings over the renderer's.
    void ApplyTo(Render::WorldSettings& out);

private:
    void OnEnable() override;
    void OnDisable() override;

    const Render::MaterialAsset* _skyMaterial = nullptr;
    Render::MaterialHandle _sky;
    bool _skyResolved = false;
    glm::vec3 _sunDirection{-0.35f, -0.8f, -0.45f}; // the way the light travels
    glm::vec4 _sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float _sunIntensity = 0.75f;
    glm::vec4 _ambientSkyColor{0.42f, 0.46f, 0.55f, 1.0f};
    glm::vec4 _ambientGroundColor{0.26f, 0.24f, 0.23f, 1.0f};
    bool _fog = true;
    float _fogStart = 20.0f;
    float _fogEnd = 80.0f;
    glm::vec4 _fogColor{0.75f, 0.85f, 0.95f, 1.0f}; // without a sky; with one, its horizon colour
};

} // namespace Engine::Render

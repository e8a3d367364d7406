#pragma once
// The ray of the power hands and of the towers' ray chains: its owner sets the start and the end
// every step (SetStart before SetEnd); the ray places its two markers, a two-point world-space line
// and, optionally, a particle group stretched along it. With _updateScaleOffset the line's texture
// is tiled to the ray's length and scrolled every frame through one per-renderer property block,
// so the shared material is never copied. A pool element, so that chains can take and return rays.
#include "engine/core/Result.h"
#include "engine/core/Weak.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/Updatables.h"
#include "game/fx/ParticleSetup.h"
#include "game/pooling/GenericPoolElement.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace FX {

class PowerRayFX : public Pooling::GenericPoolElement, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_start", &PowerRayFX::_start)
            .Field("_end", &PowerRayFX::_end)
            .Field("_endOffset", &PowerRayFX::_endOffset)
            .Field("_particlesSetup", &PowerRayFX::_particlesSetup)
            .Field("_line", &PowerRayFX::_line)
            .Field("_updateScaleOffset", &PowerRayFX::_updateScaleOffset)
            .Field("_textureScrollSpeed", &PowerRayFX::_textureScrollSpeed)
            .Field("_textureLengthScale", &PowerRayFX::_textureLengthScale);
    }
    Engine::Result<void> Validate() const;

    void SetStart(const glm::vec3& pos);
    // Pulled back by _endOffset along the start marker's forward from before this call; the start
    // marker then turns to face the end.
    void SetEnd(const glm::vec3& pos);

    glm::vec3 StartPosition() const;
    glm::vec3 EndPosition() const;
    // (tiling x, tiling y, offset x, offset y) as last written to the line's block.
    const glm::vec4& ScaleOffset() const { return _scaleOffset; }

    void OnSystemUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Weak<Engine::GameObject> _start;
    Engine::Weak<Engine::GameObject> _end;
    float _endOffset = 0.0f;
    Engine::Weak<Particles::ParticleGroupSetup> _particlesSetup;
    Engine::Weak<Engine::Render::LineRenderer> _line;
    bool _updateScaleOffset = false;
    float _textureScrollSpeed = 0.0f;
    float _textureLengthScale = 1.0f;

    Engine::Render::PropertyBlock _properties;
    glm::vec4 _scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

} // namespace FX

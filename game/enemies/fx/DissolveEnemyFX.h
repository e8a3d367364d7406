#pragma once
// The dark power's dissolve: the body mesh takes the dissolve material and its "_DissolveAmount"
// rises from 0 to 1 over `_duration` in the renderer's own property block, then stays at 1 until
// the visual is stopped.
#include "engine/core/Weak.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Properties.h"
#include "engine/render/Renderer.h"
#include "game/core/Updatables.h"
#include "game/enemies/fx/EnemyFX.h"

#include <string>

namespace Enemies::FX {

class DissolveEnemyFX : public EnemyFX, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_renderer", &DissolveEnemyFX::_renderer)
            .Field("_dissolveMaterial", &DissolveEnemyFX::_dissolveMaterial)
            .Field("_shaderValueName", &DissolveEnemyFX::_shaderValueName)
            .Field("_duration", &DissolveEnemyFX::_duration);
    }
    Engine::Result<void> Validate() const;

    void Play() override;
    void Stop() override;
    void OnUpdate() override {}
    void OnSystemUpdate(float deltaTime) override;

protected:
    void OnDisable() override;

private:
    Engine::Weak<Engine::Render::Renderer> _renderer;
    const Engine::Render::MaterialAsset* _dissolveMaterial = nullptr;
    std::string _shaderValueName = "_DissolveAmount";
    float _duration = 1.5f;
    Engine::Render::PropertyBlock _properties; // kept and reused: no allocation per frame
    bool _hasProperties = false;
    Engine::Render::PropertyId _shaderValueId = 0;
    float _timeStart = 0.0f;
};

} // namespace Enemies::FX

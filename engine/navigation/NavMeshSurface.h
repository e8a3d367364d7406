#pragma once
// Bakes the navigation mesh of its scene from the static, solid, enabled colliders on its layers
// when the scene loads (or, for scenes built in code, before its first frame). A mesh kept beside
// the scene under the data path is loaded instead when its input is unchanged; otherwise the
// bake rewrites it. The bake time goes to the log.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine::Navigation {

class NavMeshSurface : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_layerMask", &NavMeshSurface::_layerMask)
            .Field("_agentRadius", &NavMeshSurface::_agentRadius)
            .Field("_agentHeight", &NavMeshSurface::_agentHeight)
            .Field("_agentClimb", &NavMeshSurface::_agentClimb)
            .Field("_agentSlope", &NavMeshSurface::_agentSlope)
            .Field("_cellSize", &NavMeshSurface::_cellSize)
            .Field("_cellHeight", &NavMeshSurface::_cellHeight)
            .Field("_useCache", &NavMeshSurface::_useCache);
    }
    ~NavMeshSurface() override;

    // Bakes (or loads) now and installs the mesh; false, with a logged error, when nothing
    // walkable came of it.
    bool Bake();
    bool IsBaked() const { return _baked; }
    // Whether the last Bake() loaded a kept mesh instead of baking.
    bool LoadedFromCache() const { return _fromCache; }
    void SetLayerMask(Physics::LayerMask mask) { _layerMask = mask; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Physics::LayerMask _layerMask = Physics::AllLayers;
    float _agentRadius = 0.5f;
    float _agentHeight = 2.0f;
    float _agentClimb = 0.4f;
    float _agentSlope = 45.0f;
    float _cellSize = 0.2f;
    float _cellHeight = 0.1f;
    bool _useCache = true;
    bool _baked = false;
    bool _fromCache = false;
};

} // namespace Engine::Navigation

/*
 * Gathers the triangles of a scene's static colliders, turns them into a navigation mesh and hands
 * that to NavigationScene under this component's id. Bake() does the work, either directly or
 * through a cache file when a path is available. Start() runs it only if no earlier call
 * succeeded, and destruction withdraws the mesh if this surface still owns it.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace Engine::Navigation {

NavMeshSurface::~NavMeshSurface() {
    // Harmless after OnDestroy: the first clear also resets the owner, so the second finds nothing
    // to drop.
    NavigationScene::ClearMesh(Id());
}

void NavMeshSurface::Start() {
    if (!_baked) {
        Bake();
    }
}

void NavMeshSurface::OnDestroy() {
    NavigationScene::ClearMesh(Id());
}

// A failure returns before SetMesh, so a mesh installed earlier stays in use.
bool NavMeshSurface::Bake() {
    std::vector<Physics::Collider*> colliders;
    FindObjectsOfType(colliders);
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const Physics::Collider* c : colliders) {
        const bool onLayers = (_layerMask & Physics::MaskOf(c->Layer())) != 0;
        // Triggers do not block, and a collider with a rigidbody can move away from where it was
        // baked, so neither may shape the mesh.
        if (onLayers && c->IsActiveAndEnabled() && !c->IsTrigger() && c->AttachedRigidbody() == nullptr) {
            Physics::AppendColliderTriangles(*c, vertices, indices);
        }
    }
    const std::string sceneName = Owner().GetScene() != nullptr ? Owner().GetScene()->Name() : Name();
    if (indices.empty()) {
        Log::Error("{} ({}): no static colliders on its layers in '{}' to bake a navigation mesh from",
                   TypeName(), Name(), sceneName);
        return false;
    }
    BakeSettings settings;
    settings.AgentRadius = _agentRadius;
    settings.AgentHeight = _agentHeight;
    settings.AgentMaxClimb = _agentClimb;
    settings.AgentMaxSlopeDegrees = _agentSlope;
    settings.CellSize = _cellSize;
    settings.CellHeight = _cellHeight;
    // The input only views the two vectors, so they must stay alive and unchanged until the bake
    // or load returns.
    const BakeInput input{vertices, indices};

    // An empty path, from the setting or from a missing data path, selects the plain bake below.
    const std::string path = _useCache ? NavigationScene::CachePath(sceneName) : std::string();
    std::unique_ptr<NavMesh> mesh;
    std::string error;
    double milliseconds = 0.0;
    _fromCache = false;
    if (path.empty()) {
        Engine::Result<BakedMesh> baked = NavMesh::Bake(input, settings);
        if (baked) {
            mesh = std::move(baked.Value().Mesh);
            milliseconds = baked.Value().Milliseconds;
        } else {
            error = baked.Error();
        }
    } else {
        std::error_code ec;
        // The error code overload reports failure without throwing, and the result is ignored
        // because LoadOrBake still returns a baked mesh when the file can't be written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        Engine::Result<LoadedMesh> loaded = NavMesh::LoadOrBake(path, input, settings);
        if (loaded) {
            mesh = std::move(loaded.Value().Mesh);
            milliseconds = loaded.Value().BakeMilliseconds;
            _fromCache = !loaded.Value().Rebaked;
        } else {
            error = loaded.Error();
        }
    }
    if (mesh == nullptr) {
        Log::Error("{} ({}): navigation mesh of '{}' not baked: {}", TypeName(), Name(), sceneName, error);
        return false;
    }
    if (_fromCache) {
        Log::Info("NavMesh: '{}' loaded from {} ({} polygons)", sceneName, path, mesh->PolygonCount());
    } else {
        // Three indices make a triangle, so 36 indices are logged as 12.
        Log::Info("NavMesh: '{}' baked in {:.1f} ms ({} triangles in, {} polygons)", sceneName, milliseconds,
                  indices.size() / 3, mesh->PolygonCount());
    }
    // Ownership moves away here, so the polygon counts have to be logged before this line.
    NavigationScene::SetMesh(std::move(mesh), Id());
    _baked = true;
    return true;
}

} // namespace Engine::Navigation

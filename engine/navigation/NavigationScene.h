#pragma once
// The process-wide navigation scene: the level's navigation mesh and the crowd its agents walk
// in. Install() once from the app's wiring: for as long as the lifetime it was given lives, the
// crowd updates in FrameStage::Navigation (once per fixed step, after physics) and the NavMeshSurface
// of each scene bakes as it loads. A new mesh replaces the old one; agents join the new crowd on the
// next step.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMesh.h"

#include <memory>
#include <string>

namespace Engine::Navigation {

class NavMeshAgent;

class NavigationScene {
public:
    static void Install(DisposableGroup& lifetime);

    // Null while no mesh is installed.
    static NavMesh* Mesh();
    static Crowd* AgentCrowd();
    // Changes every time the mesh is replaced or dropped, so agents know to rejoin.
    static int MeshEpoch();

    // Installs a mesh on behalf of `owner` (the surface that baked it) and makes a fresh crowd.
    static void SetMesh(std::unique_ptr<NavMesh> mesh, ObjectId owner);
    // Drops the mesh if `owner` installed it.
    static void ClearMesh(ObjectId owner);

    // Where the baked mesh of a scene is kept: "<data path>/navmesh/<scene>.navmesh", or empty
    // when there is no data path (then every load bakes). Scene names are reduced to safe
    // file-name characters.
    static std::string CachePath(const std::string& sceneName);

    // One crowd step, as run by the hook.
    static void Step(float dt);

private:
    friend class NavMeshAgent;
    static void Register(NavMeshAgent& agent);
    static void Unregister(NavMeshAgent& agent);
};

} // namespace Engine::Navigation

#pragma once
// Internal to engine_navigation: the Detour objects behind NavMesh.
#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <vector>

namespace Engine::Navigation {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

struct NavMesh::Impl {
    BakeSettings Settings;
    std::uint64_t InputHash = 0;
    // A copy of the tile, kept for Save (Detour owns the one it reads).
    std::vector<unsigned char> TileData;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> Mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> Query;
    dtQueryFilter Filter;
};

} // namespace Engine::Navigation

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
    // The tile layout and a copy of each tile, kept for Save (Detour owns the ones it reads).
    dtNavMeshParams Params{};
    std::vector<std::vector<unsigned char>> Tiles;
    std::unique_ptr<dtNavMesh, NavMeshDeleter> Mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> Query;
    dtQueryFilter Filter;
    // Each polygon's island by tile index, then polygon index; worked out on first use.
    std::vector<std::vector<int>> Islands;
};

} // namespace Engine::Navigation

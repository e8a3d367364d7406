#pragma once
// A navigation mesh baked with Recast from a triangle soup, or loaded from a file written by Save.
// A wide input is baked in square tiles one after another (Detour joins them), so a bake's memory
// is that of one tile. The file carries a hash of the bake input, so a caller can tell a stale
// file from a current one.
#include "engine/core/Result.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>

namespace Engine::Navigation {

struct BakeSettings {
    float AgentRadius = 0.5f;
    float AgentHeight = 2.0f;
    // Highest step an agent walks up, world units.
    float AgentMaxClimb = 0.4f;
    float AgentMaxSlopeDegrees = 45.0f;
    // Voxel size across and up; smaller is finer and slower to bake.
    float CellSize = 0.2f;
    float CellHeight = 0.1f;
    // Islands smaller than this (in cells², side length here) are dropped; small regions merge.
    int MinRegionSize = 8;
    int MergeRegionSize = 20;
    float MaxEdgeLength = 12.0f;
    float MaxSimplificationError = 1.3f;
};

// Triangles in world space, three indices per triangle.
struct BakeInput {
    std::span<const glm::vec3> Vertices;
    std::span<const std::uint32_t> Indices;
};

// Identifies a bake: the same triangles and settings give the same hash.
std::uint64_t BakeInputHash(const BakeInput& input, const BakeSettings& settings);

class NavMesh;

struct BakedMesh {
    std::unique_ptr<NavMesh> Mesh; // never null
    double Milliseconds = 0.0;
};

struct LoadedMesh {
    std::unique_ptr<NavMesh> Mesh; // never null
    // Set when the mesh was baked because the file was missing, stale or unreadable.
    bool Rebaked = false;
    double BakeMilliseconds = 0.0;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static Engine::Result<BakedMesh> Bake(const BakeInput& input, const BakeSettings& settings);
    // Reads a mesh written by Save. Fails (with a message) on a missing, corrupt or foreign file.
    static Engine::Result<std::unique_ptr<NavMesh>> Load(const std::string& path);
    // Loads the file when its input hash matches this input; otherwise bakes and rewrites the file
    // (a file that can't be written is logged: the baked mesh is still good).
    static Engine::Result<LoadedMesh> LoadOrBake(const std::string& path, const BakeInput& input,
                                                 const BakeSettings& settings);

    // Writes the mesh and its input hash.
    Engine::Result<void> Save(const std::string& path) const;

    std::uint64_t InputHash() const;
    const BakeSettings& Settings() const;
    int PolygonCount() const;
    // The point on the mesh nearest to `point` within `searchExtents` (half sizes); false if none.
    bool NearestPoint(glm::vec3 point, glm::vec3 searchExtents, glm::vec3& onMesh) const;
    // Which connected piece of the mesh holds the point nearest to `point` within `searchExtents`:
    // an agent walks between two points of the same island, never between two islands. -1 when
    // no walkable point is that near.
    int IslandAt(glm::vec3 point, glm::vec3 searchExtents) const;

    struct Impl;
    Impl& Internals() { return *_impl; }

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine::Navigation

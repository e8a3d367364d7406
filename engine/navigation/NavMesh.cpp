#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshImpl.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine::Navigation {

namespace {

constexpr char FileMagic[4] = {'S', 'H', 'N', 'M'};
constexpr std::uint32_t FileVersion = 1;
constexpr int VertsPerPoly = 6;
constexpr unsigned short WalkableFlag = 1;
// A single tile; larger input is a level-design error better reported than half-baked.
constexpr std::size_t MaxTileBytes = 64u * 1024u * 1024u;

struct Fnv {
    std::uint64_t Value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            Value = (Value ^ p[i]) * 1099511628211ull;
        }
    }
    template <typename T>
    void Add(T v) {
        Bytes(&v, sizeof v);
    }
};

std::uint64_t HashBytes(const std::vector<unsigned char>& data) {
    Fnv fnv;
    fnv.Bytes(data.data(), data.size());
    return fnv.Value;
}

template <typename T, auto Free>
struct RecastPtr {
    T* Ptr;
    ~RecastPtr() { Free(Ptr); }
    T* operator->() const { return Ptr; }
    T& operator*() const { return *Ptr; }
};

Engine::Result<std::unique_ptr<NavMesh::Impl>> FromTile(std::vector<unsigned char> tile) {
    using R = Engine::Result<std::unique_ptr<NavMesh::Impl>>;
    auto impl = std::make_unique<NavMesh::Impl>();
    impl->TileData = std::move(tile);
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(impl->TileData.size()), DT_ALLOC_PERM));
    std::memcpy(data, impl->TileData.data(), impl->TileData.size());
    impl->Mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(impl->Mesh->init(data, static_cast<int>(impl->TileData.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        return R::Failure("the navigation data is not a valid tile");
    }
    impl->Query.reset(dtAllocNavMeshQuery());
    if (dtStatusFailed(impl->Query->init(impl->Mesh.get(), 2048))) {
        return R::Failure("the navigation query could not be set up");
    }
    impl->Filter.setIncludeFlags(WalkableFlag);
    return R::Success(std::move(impl));
}

} // namespace

std::uint64_t BakeInputHash(const BakeInput& input, const BakeSettings& s) {
    Fnv fnv;
    fnv.Add(input.Vertices.size());
    for (const glm::vec3& v : input.Vertices) {
        fnv.Add(v.x);
        fnv.Add(v.y);
        fnv.Add(v.z);
    }
    fnv.Add(input.Indices.size());
    fnv.Bytes(input.Indices.data(), input.Indices.size_bytes());
    for (float f : {s.AgentRadius, s.AgentHeight, s.AgentMaxClimb, s.AgentMaxSlopeDegrees, s.CellSize,
                    s.CellHeight, s.MaxEdgeLength, s.MaxSimplificationError}) {
        fnv.Add(f);
    }
    fnv.Add(s.MinRegionSize);
    fnv.Add(s.MergeRegionSize);
    return fnv.Value;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
NavMesh::~NavMesh() = default;

Engine::Result<BakedMesh> NavMesh::Bake(const BakeInput& input, const BakeSettings& s) {
    const auto start = std::chrono::steady_clock::now();
    auto fail = [](std::string message) {
        std::string error = "Navigation bake failed: " + std::move(message);
        Log::Error(error);
        return Engine::Result<BakedMesh>::Failure(std::move(error));
    };
    if (input.Indices.empty() || input.Indices.size() % 3 != 0) {
        return fail("the input needs three indices per triangle");
    }
    for (std::uint32_t index : input.Indices) {
        if (index >= input.Vertices.size()) {
            return fail("a triangle index points past the vertices");
        }
    }
    if (!(s.CellSize > 0.0f) || !(s.CellHeight > 0.0f) || !(s.AgentHeight > 0.0f) || s.AgentRadius < 0.0f ||
        s.AgentMaxClimb < 0.0f) {
        return fail("cell sizes and agent height must be positive, radius and climb not negative");
    }

    const int vertexCount = static_cast<int>(input.Vertices.size());
    const int triangleCount = static_cast<int>(input.Indices.size() / 3);
    const auto* vertices = &input.Vertices.data()->x;
    std::vector<int> triangles(input.Indices.begin(), input.Indices.end());

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.MaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.MaxSimplificationError;
    cfg.minRegionArea = s.MinRegionSize * s.MinRegionSize;
    cfg.mergeRegionArea = s.MergeRegionSize * s.MergeRegionSize;
    cfg.maxVertsPerPoly = VertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(vertices, vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 100'000'000ll) {
        return fail("the input covers no ground area, or too much for one grid at this cell size");
    }

    rcContext ctx(false);
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    {
        // The voxels are needed only until they are compacted: freed then, they and the region
        // building never take memory at the same time (a level's wide ground is a million cells).
        RecastPtr<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
        if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
            return fail("out of memory for the heightfield");
        }
        std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices, vertexCount, triangles.data(),
                                triangleCount, areas.data());
        if (!rcRasterizeTriangles(&ctx, vertices, vertexCount, triangles.data(), areas.data(), triangleCount,
                                  *solid, cfg.walkableClimb)) {
            return fail("rasterising the triangles failed");
        }
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
            return fail("building walkable regions failed");
        }
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("building walkable regions failed");
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("tracing region contours failed");
    }
    RecastPtr<rcPolyMesh, rcFreePolyMesh> poly{rcAllocPolyMesh()};
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        return fail("building polygons failed");
    }
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("building the detail mesh failed");
    }
    if (poly->npolys == 0) {
        return fail("no walkable surface in the input");
    }
    for (int i = 0; i < poly->npolys; ++i) {
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return fail("Detour refused the polygon mesh (too many vertices for one tile?)");
    }
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);

    auto built = FromTile(std::move(tile));
    if (!built) {
        return fail(built.Error());
    }
    std::unique_ptr<Impl> impl = std::move(built.Value());
    impl->Settings = s;
    impl->InputHash = BakeInputHash(input, s);
    BakedMesh baked;
    baked.Mesh.reset(new NavMesh(std::move(impl)));
    baked.Milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return Engine::Result<BakedMesh>::Success(std::move(baked));
}

Engine::Result<void> NavMesh::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::uint64_t size = _impl->TileData.size();
    const std::uint64_t dataHash = HashBytes(_impl->TileData);
    const BakeSettings& s = _impl->Settings;
    out.write(FileMagic, sizeof FileMagic);
    out.write(reinterpret_cast<const char*>(&FileVersion), sizeof FileVersion);
    out.write(reinterpret_cast<const char*>(&_impl->InputHash), sizeof _impl->InputHash);
    out.write(reinterpret_cast<const char*>(&s), sizeof s);
    out.write(reinterpret_cast<const char*>(&dataHash), sizeof dataHash);
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(reinterpret_cast<const char*>(_impl->TileData.data()), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        return Engine::Result<void>::Failure("Navigation mesh not saved: can't write " + path);
    }
    return Engine::Result<void>::Success();
}

Engine::Result<std::unique_ptr<NavMesh>> NavMesh::Load(const std::string& path) {
    using R = Engine::Result<std::unique_ptr<NavMesh>>;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return R::Failure("no navigation mesh file at " + path);
    }
    char magic[4] = {};
    std::uint32_t version = 0;
    std::uint64_t inputHash = 0;
    BakeSettings settings;
    std::uint64_t dataHash = 0;
    std::uint64_t size = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&version), sizeof version);
    in.read(reinterpret_cast<char*>(&inputHash), sizeof inputHash);
    in.read(reinterpret_cast<char*>(&settings), sizeof settings);
    in.read(reinterpret_cast<char*>(&dataHash), sizeof dataHash);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    if (!in || std::memcmp(magic, FileMagic, sizeof magic) != 0 || version != FileVersion) {
        return R::Failure(path + " is not a navigation mesh file of this version");
    }
    if (size == 0 || size > MaxTileBytes) {
        return R::Failure(path + " holds an implausible navigation data size");
    }
    std::vector<unsigned char> tile(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(size));
    // Detour trusts its tile data blindly, so a damaged file must be caught before it gets there.
    if (!in || HashBytes(tile) != dataHash) {
        return R::Failure(path + " is truncated or damaged");
    }
    auto built = FromTile(std::move(tile));
    if (!built) {
        return R::Failure(path + ": " + built.Error());
    }
    std::unique_ptr<Impl> impl = std::move(built.Value());
    impl->Settings = settings;
    impl->InputHash = inputHash;
    return R::Success(std::unique_ptr<NavMesh>(new NavMesh(std::move(impl))));
}

Engine::Result<LoadedMesh> NavMesh::LoadOrBake(const std::string& path, const BakeInput& input,
                                               const BakeSettings& settings) {
    using R = Engine::Result<LoadedMesh>;
    const std::uint64_t hash = BakeInputHash(input, settings);
    Engine::Result<std::unique_ptr<NavMesh>> loaded = Load(path);
    if (loaded && loaded.Value()->InputHash() == hash) {
        return R::Success(LoadedMesh{std::move(loaded.Value()), false, 0.0});
    }
    if (loaded) {
        Log::Info("Navigation mesh {} is stale; rebaking", path);
    } else {
        Log::Info("Navigation mesh not loaded ({}); baking", loaded.Error());
    }
    Engine::Result<BakedMesh> baked = Bake(input, settings);
    if (!baked) {
        return R::Failure(baked.Error());
    }
    LoadedMesh result{std::move(baked.Value().Mesh), true, baked.Value().Milliseconds};
    Log::Info("Navigation mesh baked in {:.1f} ms", result.BakeMilliseconds);
    if (const Engine::Result<void> saved = result.Mesh->Save(path); !saved) {
        Log::Error(saved.Error());
    }
    return R::Success(std::move(result));
}

std::uint64_t NavMesh::InputHash() const {
    return _impl->InputHash;
}
const BakeSettings& NavMesh::Settings() const {
    return _impl->Settings;
}

int NavMesh::PolygonCount() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*_impl->Mesh).getTile(0);
    return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

bool NavMesh::NearestPoint(glm::vec3 point, glm::vec3 searchExtents, glm::vec3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus status =
        _impl->Query->findNearestPoly(&point.x, &searchExtents.x, &_impl->Filter, &ref, nearest);
    if (dtStatusFailed(status) || ref == 0) {
        return false;
    }
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

} // namespace Engine::Navigation

/*
 * Turns level triangles into a tiled Detour navigation mesh, stores it in a file and answers
 * queries on it. Bake cuts the ground into tiles and runs each through Recast; Load reads such
 * tiles back from disk. Both hand their tiles to FromTiles, which builds the live mesh and query,
 * and then fill in the settings and input hash themselves. LoadOrBake compares that hash with the
 * current input to choose between the two. The raw tile bytes stay in memory so that Save can
 * write them out.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshImpl.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace Engine::Navigation {

namespace {

constexpr char FileMagic[4] = {'S', 'H', 'N', 'M'};
// Load refuses any other number. Raise it when the file layout, BakeSettings or dtNavMeshParams
// changes, since those structs are written as raw bytes. Baking constants such as TileCells are
// not part of the input hash, so a change to them needs a new number too.
constexpr std::uint32_t FileVersion = 2;
// Six is the most vertices Detour accepts in one polygon.
constexpr int VertsPerPoly = 6;
// BakeTile sets this bit, the query filter asks for it and IslandAt floods across it; a polygon
// without it can't be found or crossed.
constexpr unsigned short WalkableFlag = 1;
// The mesh is baked in square tiles of this many cells, one at a time, so a bake holds one tile's
// voxels however wide the ground (a level's ground is over a million cells).
constexpr int TileCells = 512;
// A tile larger than this is a level-design error better reported than half-baked.
constexpr std::size_t MaxTileBytes = 64u * 1024u * 1024u;
// 4096 tiles, the largest layout Load accepts from a file header.
constexpr std::uint64_t MaxTiles = 1u << 12;

// Running 64-bit hash: each byte is mixed in by XOR and then spread by a multiplication that
// wraps, so the order of the data counts. Saved files hold its results, so changing either
// constant makes them all unusable.
struct Fnv {
    std::uint64_t Value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            Value = (Value ^ p[i]) * 1099511628211ull;
        }
    }
    // Hashes the value's raw bytes, so T must have no padding; 0.0 and -0.0 count as different.
    template <typename T>
    void Add(T v) {
        Bytes(&v, sizeof v);
    }
};

std::uint64_t HashTiles(const std::vector<std::vector<unsigned char>>& tiles) {
    Fnv fnv;
    for (const std::vector<unsigned char>& tile : tiles) {
        // The size goes in ahead of the bytes, so moving a byte from one tile to the next changes
        // the hash even though the joined bytes are the same.
        fnv.Add(static_cast<std::uint64_t>(tile.size()));
        fnv.Bytes(tile.data(), tile.size());
    }
    return fnv.Value;
}

// Frees a Recast object on each way out of BakeTile. A copy would free the same pointer twice, so
// it has to stay a local that isn't passed by value.
template <typename T, auto Free>
struct RecastPtr {
    T* Ptr;
    ~RecastPtr() { Free(Ptr); }
    T* operator->() const { return Ptr; }
    T& operator*() const { return *Ptr; }
};

// Builds the mesh, query and filter from finished tiles. The result still lacks Settings and
// InputHash, which the caller must set.
Engine::Result<std::unique_ptr<NavMesh::Impl>> FromTiles(const dtNavMeshParams& params,
                                                         std::vector<std::vector<unsigned char>> tiles) {
    using R = Engine::Result<std::unique_ptr<NavMesh::Impl>>;
    auto impl = std::make_unique<NavMesh::Impl>();
    impl->Params = params;
    impl->Tiles = std::move(tiles);
    impl->Mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(impl->Mesh->init(&params))) {
        return R::Failure("the navigation tile layout is not valid");
    }
    for (const std::vector<unsigned char>& tile : impl->Tiles) {
        const int size = static_cast<int>(tile.size());
        // Detour gets its own allocation because it frees the tile with its own allocator and
        // writes polygon links into it. The copy in Tiles stays as baked, so Save and its hash see
        // unchanged bytes.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(impl->Mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes to Detour with a successful addTile; after a failure the buffer is
            // still ours.
            dtFree(data);
            return R::Failure("the navigation data is not a valid tile");
        }
    }
    impl->Query.reset(dtAllocNavMeshQuery());
    // 2048 is the number of search nodes the query may use. It keeps a pointer to the mesh, so
    // both live in the same Impl.
    if (dtStatusFailed(impl->Query->init(impl->Mesh.get(), 2048))) {
        return R::Failure("the navigation query could not be set up");
    }
    impl->Filter.setIncludeFlags(WalkableFlag);
    return R::Success(std::move(impl));
}

// The triangles of one tile's area (and its border), with their walkable marks.
struct TileInput {
    const float* Vertices;
    int VertexCount;
    std::vector<int> Triangles;
    std::vector<unsigned char> Areas;
};

// One tile of the mesh: its Detour data, empty when nothing walkable lies in it, or a failure.
Engine::Result<std::vector<unsigned char>> BakeTile(rcContext& ctx, const rcConfig& cfg, const TileInput& in,
                                                    const BakeSettings& s, int tileX, int tileZ) {
    using R = Engine::Result<std::vector<unsigned char>>;
    const int triangleCount = static_cast<int>(in.Triangles.size() / 3);
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    {
        // The voxels are needed only until they are compacted.
        RecastPtr<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
        if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
            return R::Failure("out of memory for the heightfield");
        }
        if (!rcRasterizeTriangles(&ctx, in.Vertices, in.VertexCount, in.Triangles.data(), in.Areas.data(),
                                  triangleCount, *solid, cfg.walkableClimb)) {
            return R::Failure("rasterising the triangles failed");
        }
        // The first filter can make spans walkable, such as a low kerb, and the next two only take
        // that away, so it has to run before them.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
            return R::Failure("building walkable regions failed");
        }
    }
    // Shrinking the area by the agent's radius lets later code treat an agent as a point. The
    // regions grow from the distance field, so it must be built before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return R::Failure("building walkable regions failed");
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return R::Failure("tracing region contours failed");
    }
    // Ground that is too steep, too low or too narrow leaves no contours. That is a valid empty
    // tile, which Bake skips.
    if (contours->nconts == 0) {
        return R::Success({});
    }
    RecastPtr<rcPolyMesh, rcFreePolyMesh> poly{rcAllocPolyMesh()};
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        return R::Failure("building polygons failed");
    }
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return R::Failure("building the detail mesh failed");
    }
    if (poly->npolys == 0) {
        return R::Success({});
    }
    // Recast leaves the flags for the caller to fill; at zero, the query filter would reject the
    // polygon.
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
    // World units here, while the same limits in cfg are counted in cells.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.AgentMaxClimb;
    params.tileX = tileX;
    // Detour calls its second grid axis y; on the ground it runs along world Z.
    params.tileY = tileZ;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so they are the tile's own square,
    // unlike cfg.bmin and cfg.bmax.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Detour allocates the data, so it is copied into a vector and released with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return R::Failure("Detour refused a tile's polygons (too many vertices for one tile?)");
    }
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return R::Success(std::move(tile));
}

} // namespace

// Fingerprint of all that the caller can vary in a bake. The settings are named one by one, so a
// new field that affects the result has to be added here, or LoadOrBake would go on accepting
// meshes baked with its old value.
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
    // Logs the failure and returns the same text, so callers need not log it again.
    auto fail = [](std::string message) {
        std::string error = "Navigation bake failed: " + std::move(message);
        Log::Error(error);
        return Engine::Result<BakedMesh>::Failure(std::move(error));
    };
    if (input.Indices.empty() || input.Indices.size() % 3 != 0) {
        return fail("the input needs three indices per triangle");
    }
    // Recast follows the indices without checking them, so a bad one would read outside the
    // vertices.
    for (std::uint32_t index : input.Indices) {
        if (index >= input.Vertices.size()) {
            return fail("a triangle index points past the vertices");
        }
    }
    // The negated comparisons turn away NaN sizes as well as zero, and the sizes are divisors
    // below.
    if (!(s.CellSize > 0.0f) || !(s.CellHeight > 0.0f) || !(s.AgentHeight > 0.0f) || s.AgentRadius < 0.0f ||
        s.AgentMaxClimb < 0.0f) {
        return fail("cell sizes and agent height must be positive, radius and climb not negative");
    }

    const int vertexCount = static_cast<int>(input.Vertices.size());
    const int triangleCount = static_cast<int>(input.Indices.size() / 3);
    // Reads the vertices as a flat run of floats, three to a vertex.
    const auto* vertices = &input.Vertices.data()->x;
    std::vector<int> triangles(input.Indices.begin(), input.Indices.end());

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.AgentMaxSlopeDegrees;
    // Rounded towards caution: headroom and radius up, climb down. With cells 0.3 wide and 0.2
    // high, a height of 1.9 gives 9.5, so 10 cells; a climb of 0.5 gives 2.5, so 2; a radius of
    // 0.5 gives 1.67, so 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.AgentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.MaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.MaxSimplificationError;
    // The settings give the side of a square in cells and Recast wants its area: a size of 8
    // becomes 64.
    cfg.minRegionArea = s.MinRegionSize * s.MinRegionSize;
    cfg.mergeRegionArea = s.MergeRegionSize * s.MergeRegionSize;
    cfg.maxVertsPerPoly = VertsPerPoly;
    // The detail mesh is sampled every six cells and may stray from the voxel surface by one cell
    // height, both in world units.
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Each tile sees the geometry a little past its edges, so what stands beside an edge still
    // keeps the agents' radius off it.
    cfg.tileSize = TileCells;
    // The radius covers the erosion and three more cells give the region and contour steps some
    // room. A radius of 2 cells gives a border of 5 and a grid of 512 + 10 = 522 cells a side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = TileCells + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    float bmin[3];
    float bmax[3];
    rcCalcBounds(vertices, vertexCount, bmin, bmax);
    int gridWidth = 0;
    int gridHeight = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gridWidth, &gridHeight);
    // Multiplied as 64-bit so that a huge grid can't overflow past the limit; 10,000 by 10,000
    // cells is the most allowed.
    if (gridWidth <= 0 || gridHeight <= 0 || static_cast<long long>(gridWidth) * gridHeight > 100'000'000ll) {
        return fail("the input covers no ground area, or too much for one grid at this cell size");
    }
    // Rounded up so the last partial tile is kept: 1300 cells give 1811 / 512 = 3 tiles.
    const int tilesX = (gridWidth + TileCells - 1) / TileCells;
    const int tilesZ = (gridHeight + TileCells - 1) / TileCells;
    const float tileWorld = static_cast<float>(TileCells) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;

    rcContext ctx(false);
    // Starts as all unwalkable, since the call below marks only the triangles within the slope
    // limit. Slopes don't depend on tiles, so this is done once for the whole input.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vertices, vertexCount, triangles.data(),
                            triangleCount, areas.data());
    // Each triangle's extent across, to hand each tile only the triangles it touches.
    std::vector<glm::vec4> extents(static_cast<std::size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        // Packs min X, min Z, max X and max Z into x, y, z and w. The minimums start at the
        // highest float and the maximums at the lowest, so the first vertex replaces them all.
        glm::vec4 e(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& v =
                input.Vertices[static_cast<std::size_t>(triangles[static_cast<std::size_t>(t * 3 + k)])];
            e = glm::vec4(std::min(e.x, v.x), std::min(e.y, v.z), std::max(e.z, v.x), std::max(e.w, v.z));
        }
        extents[static_cast<std::size_t>(t)] = e;
    }

    std::vector<std::vector<unsigned char>> tiles;
    // Starts at one because a Detour layout needs room for at least one polygon per tile.
    int maxPolys = 1;
    TileInput in{vertices, vertexCount, {}, {}};
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // The tile's square widened by the border on each side. With 0.3 cells and a border of
            // 5, tile 1 runs from 153.6 - 1.5 = 152.1 to 307.2 + 1.5 = 308.7 past the input's
            // minimum.
            cfg.bmin[0] = bmin[0] + static_cast<float>(tx) * tileWorld - border;
            // Each tile spans the input's full height, so heights are rounded to the same steps
            // everywhere and neighbouring edges line up.
            cfg.bmin[1] = bmin[1];
            cfg.bmin[2] = bmin[2] + static_cast<float>(tz) * tileWorld - border;
            cfg.bmax[0] = bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
            cfg.bmax[1] = bmax[1];
            cfg.bmax[2] = bmin[2] + static_cast<float>(tz + 1) * tileWorld + border;
            in.Triangles.clear();
            in.Areas.clear();
            for (int t = 0; t < triangleCount; ++t) {
                const glm::vec4& e = extents[static_cast<std::size_t>(t)];
                // The overlap test includes the edges, and a triangle that crosses several tiles
                // or their borders is given to each of them. Triangles and Areas grow together,
                // one mark for every three indices.
                if (e.x <= cfg.bmax[0] && e.z >= cfg.bmin[0] && e.y <= cfg.bmax[2] && e.w >= cfg.bmin[2]) {
                    in.Triangles.insert(in.Triangles.end(), triangles.begin() + t * 3,
                                        triangles.begin() + t * 3 + 3);
                    in.Areas.push_back(areas[static_cast<std::size_t>(t)]);
                }
            }
            if (in.Areas.empty()) {
                continue;
            }
            Engine::Result<std::vector<unsigned char>> tile = BakeTile(ctx, cfg, in, s, tx, tz);
            // One failed tile fails the whole bake, so a mesh with a hole in it is never returned.
            if (!tile) {
                return fail(tile.Error());
            }
            if (!tile.Value().empty()) {
                // Detour's tile data begins with this header; its polygon count feeds the limit
                // below.
                const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.Value().data());
                maxPolys = std::max(maxPolys, header->polyCount);
                tiles.push_back(std::move(tile.Value()));
            }
        }
    }
    if (tiles.empty()) {
        return fail("no walkable surface in the input");
    }

    dtNavMeshParams params{};
    // The origin is the input's minimum without any border, matching how tx and tz were counted;
    // otherwise Detour would look for positions in the wrong tile.
    rcVcopy(params.orig, bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    // Room for the full grid, though empty tiles were left out. Detour works out from these two
    // limits how many bits of a polygon reference go to the tile and to the polygon, and init
    // fails if too few remain, so maxPolys is the largest count found.
    params.maxTiles = tilesX * tilesZ;
    params.maxPolys = maxPolys;
    auto built = FromTiles(params, std::move(tiles));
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

// Writes the header fields in exactly the order Load reads them, then each tile as its size
// followed by its bytes.
Engine::Result<void> NavMesh::Save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::uint64_t dataHash = HashTiles(_impl->Tiles);
    const std::uint64_t count = _impl->Tiles.size();
    const BakeSettings& s = _impl->Settings;
    const dtNavMeshParams& p = _impl->Params;
    out.write(FileMagic, sizeof FileMagic);
    out.write(reinterpret_cast<const char*>(&FileVersion), sizeof FileVersion);
    out.write(reinterpret_cast<const char*>(&_impl->InputHash), sizeof _impl->InputHash);
    out.write(reinterpret_cast<const char*>(&s), sizeof s);
    out.write(reinterpret_cast<const char*>(&p), sizeof p);
    out.write(reinterpret_cast<const char*>(&dataHash), sizeof dataHash);
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    for (const std::vector<unsigned char>& tile : _impl->Tiles) {
        const std::uint64_t size = tile.size();
        out.write(reinterpret_cast<const char*>(&size), sizeof size);
        out.write(reinterpret_cast<const char*>(tile.data()), static_cast<std::streamsize>(size));
    }
    out.close();
    // A failed open or write sticks in the stream's state and closing flushes what is left, so
    // this one check after close covers every step.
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
    dtNavMeshParams params{};
    std::uint64_t dataHash = 0;
    std::uint64_t count = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&version), sizeof version);
    in.read(reinterpret_cast<char*>(&inputHash), sizeof inputHash);
    in.read(reinterpret_cast<char*>(&settings), sizeof settings);
    in.read(reinterpret_cast<char*>(&params), sizeof params);
    in.read(reinterpret_cast<char*>(&dataHash), sizeof dataHash);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    // The stream is tested first: a file shorter than the header leaves some of these values at
    // their defaults.
    if (!in || std::memcmp(magic, FileMagic, sizeof magic) != 0 || version != FileVersion) {
        return R::Failure(path + " is not a navigation mesh file of this version");
    }
    // The data hash covers the tiles alone, so the layout is judged by its values. NaN fails the
    // comparisons and infinity fails isfinite.
    const bool layout = std::isfinite(params.orig[0]) && std::isfinite(params.orig[1]) &&
                        std::isfinite(params.orig[2]) && params.tileWidth > 0.0f &&
                        params.tileHeight > 0.0f && std::isfinite(params.tileWidth) &&
                        std::isfinite(params.tileHeight) && params.maxTiles > 0 &&
                        static_cast<std::uint64_t>(params.maxTiles) <= MaxTiles && params.maxPolys > 0;
    // Bounding the count here also bounds the allocation that follows.
    if (!layout || count == 0 || count > static_cast<std::uint64_t>(params.maxTiles)) {
        return R::Failure(path + " holds an implausible navigation tile layout");
    }
    std::vector<std::vector<unsigned char>> tiles(static_cast<std::size_t>(count));
    for (std::vector<unsigned char>& tile : tiles) {
        std::uint64_t size = 0;
        in.read(reinterpret_cast<char*>(&size), sizeof size);
        // Checked before the resize, so a damaged size can't ask for a huge buffer. Bake keeps no
        // empty tiles, so a size of zero means damage too.
        if (!in || size == 0 || size > MaxTileBytes) {
            return R::Failure(path + " is truncated or damaged");
        }
        tile.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(tile.data()), static_cast<std::streamsize>(size));
        if (!in) {
            return R::Failure(path + " is truncated or damaged");
        }
    }
    // Detour trusts its tile data blindly, so a damaged file must be caught before it gets there.
    if (HashTiles(tiles) != dataHash) {
        return R::Failure(path + " is truncated or damaged");
    }
    auto built = FromTiles(params, std::move(tiles));
    if (!built) {
        return R::Failure(path + ": " + built.Error());
    }
    std::unique_ptr<Impl> impl = std::move(built.Value());
    // Restores what the mesh was baked from, so LoadOrBake can compare the hash and a later Save
    // writes the same header.
    impl->Settings = settings;
    impl->InputHash = inputHash;
    return R::Success(std::unique_ptr<NavMesh>(new NavMesh(std::move(impl))));
}

// Uses the file if its hash matches the input and settings, and bakes otherwise. A missing,
// damaged or outdated file is therefore no error; only a failed bake is.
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
    // A failed save is just logged, since the mesh in memory is complete; the next run will find
    // no matching file and bake again.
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
    const dtNavMesh& mesh = *_impl->Mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Detour keeps a slot for each possible tile, and the ones without a header are unused,
        // such as those of empty ground.
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

// Finds the closest walkable point within searchExtents, which are half sizes. onMesh is written
// only when the result is true.
bool NavMesh::NearestPoint(glm::vec3 point, glm::vec3 searchExtents, glm::vec3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus status =
        _impl->Query->findNearestPoly(&point.x, &searchExtents.x, &_impl->Filter, &ref, nearest);
    // An empty search box still counts as success in Detour, with the reference left at zero.
    if (dtStatusFailed(status) || ref == 0) {
        return false;
    }
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Gives the number of the connected area under the point, or -1 with no mesh near it. Two points
// can reach each other when their numbers are equal; the numbers mean nothing beyond this mesh.
// The first successful lookup fills a cache shared through the const object, so it must not run on
// several threads at once.
int NavMesh::IslandAt(glm::vec3 point, glm::vec3 searchExtents) const {
    dtPolyRef ref = 0;
    float nearest[3];
    const dtStatus status =
        _impl->Query->findNearestPoly(&point.x, &searchExtents.x, &_impl->Filter, &ref, nearest);
    if (dtStatusFailed(status) || ref == 0) {
        return -1;
    }
    const dtNavMesh& mesh = *_impl->Mesh;
    std::vector<std::vector<int>>& islands = _impl->Islands;
    // Built once and kept, which holds because no tiles are added or removed after FromTiles. The
    // layout has at least one tile slot, so the cache isn't empty once filled.
    if (islands.empty()) {
        // Flood each unmarked walkable polygon's island across the polygons' links (inside a tile and
        // across tile edges alike).
        islands.resize(static_cast<std::size_t>(mesh.getMaxTiles()));
        for (int t = 0; t < mesh.getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh.getTile(t);
            if (tile != nullptr && tile->header != nullptr) {
                islands[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(tile->header->polyCount),
                                                            -1);
            }
        }
        int next = 0;
        std::vector<dtPolyRef> open;
        for (int t = 0; t < mesh.getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh.getTile(t);
            for (std::size_t p = 0; p < islands[static_cast<std::size_t>(t)].size(); ++p) {
                // Unused tile slots have an empty list, so the loop body runs only for tiles with
                // polygons. If polygons A and B are linked and C stands alone, A and B get 0 and C
                // gets 1.
                if (islands[static_cast<std::size_t>(t)][p] >= 0 ||
                    (tile->polys[p].flags & WalkableFlag) == 0) {
                    continue;
                }
                islands[static_cast<std::size_t>(t)][p] = next;
                // A reference is the tile's base with the polygon index in its low bits.
                open.assign(1, mesh.getPolyRefBase(tile) | static_cast<dtPolyRef>(p));
                while (!open.empty()) {
                    const dtPolyRef at = open.back();
                    open.pop_back();
                    const dtMeshTile* atTile = nullptr;
                    const dtPoly* atPoly = nullptr;
                    // The unchecked lookup is enough because these references come from the mesh
                    // itself, not from a caller.
                    mesh.getTileAndPolyByRefUnsafe(at, &atTile, &atPoly);
                    for (unsigned int k = atPoly->firstLink; k != DT_NULL_LINK; k = atTile->links[k].next) {
                        const dtPolyRef to = atTile->links[k].ref;
                        const dtMeshTile* toTile = nullptr;
                        const dtPoly* toPoly = nullptr;
                        mesh.getTileAndPolyByRefUnsafe(to, &toTile, &toPoly);
                        int& island = islands[mesh.decodePolyIdTile(to)][mesh.decodePolyIdPoly(to)];
                        if (island < 0 && (toPoly->flags & WalkableFlag) != 0) {
                            // Marked when pushed rather than when popped, so a polygon enters the
                            // stack once even if several neighbours link to it.
                            island = next;
                            open.push_back(to);
                        }
                    }
                }
                ++next;
            }
        }
    }
    // The filter let through only walkable polygons, and the flood numbered all of those, so this
    // is zero or more.
    return islands[mesh.decodePolyIdTile(ref)][mesh.decodePolyIdPoly(ref)];
}

} // namespace Engine::Navigation

// A busy fixed step: compound bodies colliding, a walking crowd, and the queries hands and
// projectiles make. Time is per fixed step; allocs_per_step counts heap allocations after warm-up.
#include "app/demos/content/NavigationLevel.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/navigation/Crowd.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace Engine;

// A body of ten box parts, roughly a crouching figure.
void AddCompoundBody(Physics::PhysicsWorld& world, glm::vec3 position, Physics::UserId user) {
    Physics::BodyDef def;
    def.Placement.Position = position;
    def.Mass = 10.0f;
    const Physics::BodyHandle body = world.CreateBody(def);
    for (int part = 0; part < 10; ++part) {
        Physics::ColliderDef box;
        box.Body = body;
        box.HalfExtents = {0.2f, 0.15f, 0.2f};
        // Parts fill a grid three wide, rows 0.3 apart: part 4 sits at x 0, y 0.3 and part 9 at x
        // -0.3, y 0.9. The boxes are 0.4 wide, so neighbours in a row overlap by 0.1, while rows
        // just touch.
        box.Placement.Position = {0.3f * static_cast<float>(part % 3) - 0.3f,
                                  0.3f * static_cast<float>(part / 3), 0.0f};
        // Sixteen ids are set aside per body, so ten parts never run into the next body's range:
        // user 1 gets 16 to 25, user 2 starts at 32.
        box.User = user * 16 + static_cast<Physics::UserId>(part);
        world.CreateCollider(box);
    }
}

void BM_BusyFixedStep(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Physics::PhysicsWorld world;
    const Demos::TriangleSoup level = Demos::BuildNavigationLevel({});
    Physics::ColliderDef floor;
    floor.Shape = Physics::ColliderShape::TriangleMesh;
    floor.Vertices = level.Vertices;
    floor.Indices = level.Indices;
    world.CreateCollider(floor);
    // Body 4 starts at x -5.5, y 2.5, the middle of the second column. Users count from 1, so part
    // ids start at 16 and not 0.
    for (int i = 0; i < 30; ++i) {
        // Piled in columns of three so they fall onto each other.
        AddCompoundBody(
            world, {static_cast<float>(i / 3) * 1.5f - 7.0f, 1.0f + 1.5f * static_cast<float>(i % 3), 4.0f},
            static_cast<Physics::UserId>(i + 1));
    }

    // Declared before the crowd, which is built on this mesh, so the mesh is destroyed after it.
    Result<Navigation::BakedMesh> baked = Navigation::NavMesh::Bake(level.Input(), {});
    if (!baked) {
        state.SkipWithError(baked.Error().c_str());
        return;
    }
    Navigation::Crowd crowd(*baked.Value().Mesh, 64);
    Demos::Walkers walkers = Demos::StartWalkers(crowd, 30, 60.0f);

    // Both hit buffers live outside the step and are reused, so they add nothing to the allocation
    // count.
    std::array<Physics::RaycastHit, 16> rayHits{};
    std::array<Physics::OverlapHit, 16> overlaps{};
    int stepIndex = 0;
    auto step = [&] {
        world.Step();
        // The crowd advances by the same fixed step as the world, which keeps both on one clock.
        crowd.Update(world.Settings().FixedStep);
        Demos::KeepWalking(crowd, walkers);
        int found = 0;
        for (int r = 0; r < 200; ++r) {
            // The fan slides by one ray per step: ray 5 at step 3 has the 0.8 radians ray 8 had at
            // step 0. Queries therefore vary between steps but repeat from run to run.
            const float angle = static_cast<float>(r + stepIndex) * 0.1f;
            const glm::vec3 origin{std::cos(angle) * 20.0f, 1.0f, std::sin(angle) * 20.0f};
            // Not normalized. It points from the ring to 0.5 below the origin, so the ray falls
            // 1.5 on its way to the centre and crosses y = 0 after two thirds of it.
            const glm::vec3 direction = -origin + glm::vec3(0, -0.5f, 0);
            // Every fourth ray collects several hits, which makes 50 of the 200; the others ask
            // for a single one.
            if (r % 4 == 0) {
                found += world.RaycastAll(origin, direction, 40.0f, rayHits);
            } else {
                Physics::RaycastHit hit;
                found += world.Raycast(origin, direction, 40.0f, hit) ? 1 : 0;
            }
        }
        for (int o = 0; o < 20; ++o) {
            // The boxes run from x -10 to 9 along z 4, the line the bodies were dropped on.
            const glm::vec3 centre{static_cast<float>(o) - 10.0f, 0.5f, 4.0f};
            found += world.OverlapBox(centre, glm::vec3(0.7f), glm::quat(1, 0, 0, 0), overlaps);
        }
        ++stepIndex;
        // Using the total keeps the compiler from discarding the queries.
        benchmark::DoNotOptimize(found);
    };
    for (int i = 0; i < 300; ++i) {
        step();
    }
    const auto before = Bench::AllocationCount();
    long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    // Steps are at least 1 here, so a loop that never ran can't divide by zero.
    state.counters["allocs_per_step"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(std::max(steps, 1L));
}
BENCHMARK(BM_BusyFixedStep)->Unit(benchmark::kMillisecond);

void BM_NavMeshBakeLevel(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Demos::NavigationLevelDef def;
    def.Size = static_cast<float>(state.range(0));
    const Demos::TriangleSoup level = Demos::BuildNavigationLevel(def);
    int polygons = 0;
    for (auto _ : state) {
        const Result<Navigation::BakedMesh> baked = Navigation::NavMesh::Bake(level.Input(), {});
        // A failed bake shows up as zero polygons instead of stopping the benchmark.
        polygons = baked ? baked.Value().Mesh->PolygonCount() : 0;
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(level.Indices.size() / 3);
}
BENCHMARK(BM_NavMeshBakeLevel)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

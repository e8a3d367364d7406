// The physics component layer: 30 bodies resting and colliding, 200 raycasts and 20 box overlaps
// per frame through the scene queries, and 10 navigation agents walking their rounds. The time
// column is one whole frame.
#include "bench/components/ComponentRigs.h"
#include "engine/core/World.h"

namespace {

using namespace ComponentBench;

void BM_PhysicsComponentsFrame(benchmark::State& state) {
    ResetWorld();
    PhysicsRig physics;
    Engine::DisposableGroup services; // the installed scenes run until the benchmark ends
    physics.Install(services);
    std::string objects;
    physics.AppendObjects(objects);
    Engine::Scene* scene = LoadScene(objects);
    if (scene == nullptr || !physics.Bind(*scene)) {
        state.SkipWithError("the physics scene did not load");
        return;
    }
    MeasureFrames(state, [&](int frame) {
        physics.Frame(frame);
        Engine::World::Step(FrameDt);
    });
    state.counters["query_hits_per_frame"] =
        static_cast<double>(physics.Hits()) / static_cast<double>(state.iterations() + WarmUpFrames);
    state.counters["awake_bodies"] = physics.AwakeBodies();
    state.counters["walking_agents"] = physics.WalkingAgents();
    Engine::World::Reset();
}
BENCHMARK(BM_PhysicsComponentsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

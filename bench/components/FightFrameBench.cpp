// A fight-like frame headless: the audio, canvas and physics scenes of the other benchmarks
// together with 10 animated humanoids with ragdolls, 100 tweens and 5 particle systems. The time
// column is one whole frame.
#include "bench/components/ComponentRigs.h"
#include "engine/core/World.h"

namespace {

using namespace ComponentBench;

void BM_FightFrame(benchmark::State& state) {
    ResetWorld();
    AudioRig audio;
    UiRig ui;
    PhysicsRig physics;
    CharactersRig characters;
    Engine::DisposableGroup services; // the installed scenes run until the benchmark ends
    physics.Install(services);
    characters.Install(services);
    ui.Install(services);
    audio.Install(services);
    std::string objects;
    physics.AppendObjects(objects);
    characters.AppendObjects(objects);
    ui.AppendObjects(objects);
    audio.AppendObjects(objects);
    Engine::Scene* scene = LoadScene(objects);
    if (scene == nullptr || !physics.Bind(*scene) || !characters.Bind(*scene) || !ui.Bind(*scene) ||
        !audio.Bind(*scene)) {
        state.SkipWithError("the fight scene did not load");
        return;
    }
    MeasureFrames(state, [&](int frame) {
        characters.Frame(frame);
        physics.Frame(frame);
        ui.Frame(frame);
        audio.Frame(frame);
        Engine::World::Step(FrameDt);
        ui.Build();
    });
    state.counters["off_balance"] = characters.OffBalance();
    state.counters["particles"] = characters.Particles();
    state.counters["pooled_in_use"] = audio.PooledInUse();
    state.counters["pool_size"] = audio.PoolSize();
    state.counters["clicks"] = ui.Clicks();
    state.counters["walking_agents"] = physics.WalkingAgents();
    Engine::World::Reset();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond);

} // namespace

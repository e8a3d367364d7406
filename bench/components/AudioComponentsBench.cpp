// The audio component layer headless: 32 looping 3D sources on moving objects and one sound event
// per frame played on a pooled sound object. The time column is one whole frame.
#include "bench/components/ComponentRigs.h"
#include "engine/core/World.h"

namespace {

using namespace ComponentBench;

void BM_AudioComponentsFrame(benchmark::State& state) {
    ResetWorld();
    AudioRig audio;
    Engine::DisposableGroup services; // the installed scenes run until the benchmark ends
    audio.Install(services);
    std::string objects;
    audio.AppendObjects(objects);
    Engine::Scene* scene = LoadScene(objects);
    if (scene == nullptr || !audio.Bind(*scene)) {
        state.SkipWithError("the audio scene did not load");
        return;
    }
    MeasureFrames(state, [&](int frame) {
        audio.Frame(frame);
        Engine::World::Step(FrameDt);
    });
    state.counters["playing_sources"] = audio.PlayingSources();
    state.counters["pooled_in_use"] = audio.PooledInUse();
    state.counters["pool_size"] = audio.PoolSize();
    Engine::World::Reset();
}
BENCHMARK(BM_AudioComponentsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

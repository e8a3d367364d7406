// The canvas layer headless: 100 images, 20 number texts changing every frame under a fading
// group, a button pressed and released every few frames, and the frame's triangles built as the
// Canvas stage would with a renderer. The time column is one whole frame.
#include "bench/components/ComponentRigs.h"
#include "engine/core/World.h"

namespace {

using namespace ComponentBench;

void BM_UiComponentsFrame(benchmark::State& state) {
    ResetWorld();
    UiRig ui;
    Engine::DisposableGroup services; // the installed scenes run until the benchmark ends
    ui.Install(services);
    std::string objects;
    ui.AppendObjects(objects);
    Engine::Scene* scene = LoadScene(objects);
    if (scene == nullptr || !ui.Bind(*scene)) {
        state.SkipWithError("the canvas did not load");
        return;
    }
    MeasureFrames(state, [&](int frame) {
        ui.Frame(frame);
        Engine::World::Step(FrameDt);
        ui.Build();
    });
    state.counters["vertices"] = static_cast<double>(ui.Vertices());
    state.counters["clicks"] = ui.Clicks();
    Engine::World::Reset();
}
BENCHMARK(BM_UiComponentsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

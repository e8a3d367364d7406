// The testers' panel's own cost per frame, without GL (building its ImGui frame, input and
// entries): closed, which must cost nothing, and open with the game's eight entries. Both count
// heap allocations per frame.
#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using Engine::DebugPanel::Panel;

void Run(benchmark::State& state, bool open) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::World::Reset();
    Engine::DisposableGroup services;
    Panel::Install(services);
    Engine::Platform::EventPump pump;
    pump.SetSizes({540, 960}, {540, 960});
    Engine::Input::Attach(&pump);
    std::vector<Engine::Subscription> entries;
    for (const char* label : {"+1000", "-1000", "Complete", "Fail", "Return", "LoadLevel", "Kill"}) {
        entries.push_back(Panel::Get().AddButton({"Options", label, [] {}}));
    }
    double number = 1.0;
    entries.push_back(Panel::Get().AddNumber(
        {"Options", "LevelToLoad", 0.0, 100.0, 1.0, [&] { return number; }, [&](double v) { number = v; }}));
    Panel::Get().SetOpen(open);
    for (int i = 0; i < 60; ++i) { // warm up: fonts built, ImGui's buffers grown
        pump.BeginFrame();
        Engine::World::Step(1.0f / 60.0f);
    }
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        pump.BeginFrame();
        Engine::World::Step(1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    Panel::Get().SetOpen(false);
    Engine::Input::Attach(nullptr);
    Engine::World::Reset();
}

void BM_ClosedPanelFrame(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_ClosedPanelFrame)->Unit(benchmark::kMicrosecond);

void BM_OpenPanelFrame(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_OpenPanelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

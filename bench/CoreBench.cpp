// Hub publishing and update passes against their plain baselines, with allocation counts.
#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

int g_sink = 0;

void BM_StreamPublish(benchmark::State& state) {
    const int subscribers = static_cast<int>(state.range(0));
    Engine::Stream<int> stream;
    std::vector<Engine::Subscription> subs;
    for (int i = 0; i < subscribers; ++i) {
        subs.push_back(stream.Subscribe([](int v) { g_sink += v; }));
    }
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        stream.Publish(1);
    }
    state.counters["allocs"] = static_cast<double>(Bench::AllocationCount() - before);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * subscribers),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_StreamPublish)->Arg(1)->Arg(10)->Arg(100);

void BM_VectorOfCallbacks(benchmark::State& state) {
    const int subscribers = static_cast<int>(state.range(0));
    std::vector<std::function<void(int)>> callbacks;
    for (int i = 0; i < subscribers; ++i) {
        callbacks.emplace_back([](int v) { g_sink += v; });
    }
    for (auto _ : state) {
        for (auto& cb : callbacks) {
            cb(1);
        }
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * subscribers),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_VectorOfCallbacks)->Arg(1)->Arg(10)->Arg(100);

struct Element : UpdateSys::IUpdatable {
    float Value = 0.0f;
    void OnSystemUpdate(float dt) override { Value += dt; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(float dt) = 0;
};
struct PlainElement : PlainBase {
    float Value = 0.0f;
    void Update(float dt) override { Value += dt; }
};

constexpr int PassSize = 10000;

void BM_UpdatePass(benchmark::State& state) {
    UpdateSys::UpdateSystem::Reset();
    std::vector<std::unique_ptr<Element>> elements;
    for (int i = 0; i < PassSize; ++i) {
        elements.push_back(std::make_unique<Element>());
        UpdateSys::UpdateSystemExt::StartUpdate(elements.back().get());
    }
    UpdateSys::UpdateSystem::RunFrame(0.016f); // applies the insert buffer
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        UpdateSys::UpdateSystem::RunFrame(0.016f);
    }
    state.counters["allocs"] = static_cast<double>(Bench::AllocationCount() - before);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * PassSize),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    elements.clear();
    UpdateSys::UpdateSystem::Reset();
}
BENCHMARK(BM_UpdatePass);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> elements;
    for (int i = 0; i < PassSize; ++i) {
        elements.push_back(std::make_unique<PlainElement>());
    }
    for (auto _ : state) {
        for (auto& e : elements) {
            e->Update(0.016f);
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * PassSize),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop);

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

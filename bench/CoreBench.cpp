// Hub publishing and update passes against their plain baselines, with allocation counts.
#include "bench/AllocationCounter.h"
#include "bench/UpdateElements.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The callbacks add to this, so their work has a result the compiler has to keep.
int g_sink = 0;

// Times one Publish to 1, 10 or 100 subscribers and reports the cost per subscriber reached.
void BM_StreamPublish(benchmark::State& state) {
    const int subscribers = static_cast<int>(state.range(0));
    Engine::Stream<int> stream;
    std::vector<Engine::Subscription> subs;
    // The subscriptions are kept in a vector so that they outlive the timed loop.
    for (int i = 0; i < subscribers; ++i) {
        subs.push_back(stream.Subscribe([](int v) { g_sink += v; }));
    }
    // Read after subscribing, so the setup's allocations stay out of the count. The figure is the
    // total for the whole loop, not per iteration.
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        stream.Publish(1);
    }
    state.counters["allocs"] = static_cast<double>(Bench::AllocationCount() - before);
    // Rate with invert gives elapsed seconds divided by calls, and the console adds the unit
    // prefix: 1,000 iterations with 100 subscribers taking 1 ms is 10n per call.
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * subscribers),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_StreamPublish)->Arg(1)->Arg(10)->Arg(100);

// The baseline for BM_StreamPublish: the same callback and the same counts, called from a plain
// vector, so the difference is what the stream adds.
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

// Shared by the update pass and the bare loop, so their per-call figures compare directly.
constexpr int PassSize = 10000;

// The update system is static state shared by the process, so it is reset on entry and again on
// exit to keep one run's elements out of the next. The untimed first frame takes in the new
// elements, leaving the timed frames with updates alone.
void BM_UpdatePass(benchmark::State& state) {
    UpdateSys::UpdateSystem::Reset();
    std::vector<std::unique_ptr<Bench::CountingElement>> elements;
    for (int i = 0; i < PassSize; ++i) {
        elements.push_back(Bench::MakeCountingElement());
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

// The same elements called through their interface by a bare loop: what the pass costs on top of
// the virtual call itself. The elements live in another file; a class local to this one would let
// the compiler inline the call and time an add instead.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Bench::CountingElement>> elements;
    std::vector<UpdateSys::IUpdatable*> calls;
    for (int i = 0; i < PassSize; ++i) {
        elements.push_back(Bench::MakeCountingElement());
        calls.push_back(elements.back().get());
    }
    // Lets the pointer array escape, so that together with ClobberMemory below the compiler must
    // assume its contents can change and read them again on each pass.
    benchmark::DoNotOptimize(calls.data());
    for (auto _ : state) {
        for (UpdateSys::IUpdatable* e : calls) {
            e->OnSystemUpdate(0.016f);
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
    // Keeps messages below warning level from mixing with the results table.
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    // Must come before the run, since it reads the benchmark flags, such as the filter, from the
    // command line.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

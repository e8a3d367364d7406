// Taking from and returning to a pool against instantiating and destroying the same template, and
// the allocations a take costs once the pool is warm.
#include "bench/AllocationCounter.h"
#include "bench/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/GenericPoolElement.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/PoolingExt.h"
#include "game/pooling/Registration.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Measures three ways of getting a Shot into play, each on a small world that Prepare builds from
// scratch with its templates written to a temporary folder. Two benchmarks run a tight loop of
// paired calls, take and Decommission or Instantiate and DestroyImmediate, so their per-item
// counters can be compared. The third hands out a batch and lets a world step sweep it back. Every
// benchmark ends with a world reset, after which the pointers in its Setup must not be used.
class Shot : public Pooling::GenericPoolElement {
public:
    // The string is the key under which a template's JSON sets the field, so renaming it means
    // changing the JSON written in Prepare too.
    template <class B>
    static void Describe(B& b) {
        b.Field("_speed", &Shot::_speed);
    }
    float _speed = 30.0f;

protected:
    // Puts the speed back to 30 whatever the element held before, be it the 40 from Shot.json or a
    // value left from an earlier use.
    void OnCommission() override { _speed = 30.0f; }
};

// Repeats inside one benchmark iteration; with three iterations each counter averages over
// 3,000,000 items.
constexpr int Rounds = 1000000;

struct Setup {
    const Engine::Data::Template* Prefab = nullptr;
    Pooling::GenericPooler* Pooler = nullptr;
    Pooling::AutoPooler* Auto = nullptr;
};

// Starts with resets because benchmarks share one process and some run more than once, so nothing
// of the previous world or its assets may carry over.
Setup Prepare(const char* prefab = "templates/Shot.json") {
    Engine::Log::SetConsoleEnabled(false);
    Engine::World::Reset();
    Engine::Data::AssetDatabase::Reset();
    Pooling::RegisterTypes();
    // Registered under the name the JSON uses as the component type, before any template naming it
    // is loaded.
    Engine::Data::Registry::RegisterComponent<Shot>("Shot");
    // Static, so one folder serves every call in the process; the two files in it are simply
    // written again each time.
    static const Bench::TempFolder folder("bench_pooling");
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "templates");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the load below reads it.
    std::ofstream(root / "templates/Shot.json")
        << R"({"root": {"name": "Shot", "position": [0, 1, 0], "components": [{"type": "Shot", "_speed": 40}]}})";
    std::ofstream(root / "templates/ShotWithTrail.json")
        << R"({"root": {"name": "Shot", "components": [{"type": "Shot"}], "children": [{"name": "Trail"}]}})";
    Engine::Data::AssetDatabase::SetRoot(root.string());
    Setup s;
    const auto loaded = Engine::Data::AssetDatabase::Load<Engine::Data::Template>(prefab);
    s.Prefab = loaded ? loaded.Value() : nullptr;
    Engine::Scene* main = Engine::SceneManager::CreateScene("Main");
    // The take calls are given only a template and no pooler, so both poolers are put into the
    // scene before any benchmark takes an element.
    s.Pooler = Engine::GameObject::Create("Pools", main)->AddComponent<Pooling::GenericPooler>();
    s.Auto = Engine::GameObject::Create("AutoPools", main)->AddComponent<Pooling::AutoPooler>();
    return s;
}

// Arg 0: a one-object template; arg 1: the same with a child object.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    const Setup s = Prepare(state.range(0) == 0 ? "templates/Shot.json" : "templates/ShotWithTrail.json");
    // Warm-up: the pool and its sets exist, and the element has had its first frame (Start) while
    // in use, as a pooled element in play has; before that every enable queues it for a Start.
    Shot* first = Pooling::PoolingExt::Pool<Shot>(s.Prefab);
    Engine::World::Step(0.016f);
    if (first != nullptr) {
        // Hands the warmed element back so the measured loop begins with it free.
        first->Decommission();
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto before = Bench::AllocationCount();
        for (int i = 0; i < Rounds; ++i) {
            // Each element is returned before the next take, so this loop never has more than one
            // in use.
            Shot* shot = Pooling::PoolingExt::Pool<Shot>(s.Prefab);
            // Makes the compiler treat the pointer as used, so the work behind it cannot be
            // dropped.
            benchmark::DoNotOptimize(shot);
            if (shot != nullptr) {
                shot->Decommission();
            }
        }
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_take"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * Rounds);
    // Rate divided by time and then inverted gives seconds per item: 3,000,000 items in 0.15 s are
    // 20,000,000 per second, inverted 5e-8 s, or 50 ns.
    state.counters["ns_per_take_and_return"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Rounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::World::Reset();
}
BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1);

void BM_InstantiateAndDestroy(benchmark::State& state) {
    const Setup s = Prepare();
    Engine::Transform& parent = s.Pooler->GetTransform();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto before = Bench::AllocationCount();
        for (int i = 0; i < Rounds; ++i) {
            Engine::GameObject* shot = Engine::Data::Instantiate(*s.Prefab, &parent);
            benchmark::DoNotOptimize(shot);
            // Destroys at once rather than later in a frame; no World::Step runs in this loop, and
            // the objects must not pile up under the parent.
            Engine::GameObject::DestroyImmediate(shot);
        }
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_instantiate"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * Rounds);
    state.counters["ns_per_instantiate_and_destroy"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * Rounds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::World::Reset();
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMillisecond)->Iterations(3);

// The auto pooler's sweep over 500 elements in use, every physics step (interval 0): steady play
// must not allocate.
void BM_AutoPoolerSweepFrame(benchmark::State& state) {
    const Setup s = Prepare();
    // Set before the first step, since that step is where the sweep routine starts.
    s.Auto->MoveBackToPoolEachX = 0.0f;
    Engine::World::Step(0.016f); // the sweep routine starts
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 500; ++i) {
            Pooling::PoolingExt::AutoPool<Shot>(s.Prefab);
        }
        Engine::World::Step(0.02f); // all swept back: capacities are grown
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            Pooling::PoolingExt::AutoPool<Shot>(s.Prefab);
        }
        // Taken after the 500 takes, so only the step's allocations are counted. The time column
        // still covers both the takes and the step.
        const auto before = Bench::AllocationCount();
        Engine::World::Step(0.02f);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Engine::World::Reset();
}
// No fixed iteration count here: the library picks one and may call the function several times,
// with Prepare rebuilding the world on each call.
BENCHMARK(BM_AutoPoolerSweepFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Object model costs: building a 1,000-object scene from data, cloning objects, instantiating
// templates (and the allocations each costs beyond its new objects), and the per-frame cost of
// resuming routines.
#include "bench/AllocationCounter.h"
#include "bench/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A minimal component with one described field. Registered as "Ticker", it lets scene data fill
// _speed by name, and it has no per-frame code, so the benchmarks measure the object model and not
// component work.
class Ticker : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_speed", &Ticker::_speed);
    }
    float _speed = 1.0f;
};

// Like Ticker, with a reference into its own template.
class Follower : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_speed", &Follower::_speed).Field("_target", &Follower::_target);
    }
    float _speed = 1.0f;
    // Weak, so the reference from a child back to the root does not own it. The template text
    // writes this as ".", which gives each of the ten components a reference to resolve on every
    // instance.
    Engine::Weak<Engine::GameObject> _target;
};

// Builds 100 groups of one parent and nine children, so 100 x (1 + 9) = 1,000 objects, 900 of them
// with a Ticker. The "objects" counter below is a fixed number, so change it together with these
// loops.
std::string ThousandObjectScene() {
    std::string json = R"({"objects": [)";
    for (int group = 0; group < 100; ++group) {
        // JSON allows no trailing comma, so the separator goes before each group but the first.
        // The items below do the same.
        if (group > 0) {
            json += ",";
        }
        json += R"({"name": "Group )" + std::to_string(group) + R"(", "position": [1, 2, 3], "children": [)";
        for (int i = 0; i < 9; ++i) {
            json += (i > 0 ? "," : "");
            json += R"({"name": "Item )" + std::to_string(i) +
                    R"(", "components": [{"type": "Ticker", "_speed": 2.5}]})";
        }
        json += "]}";
    }
    return json + "]}";
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
    Engine::Data::Registry::RegisterComponent<Ticker>("Ticker");
    // Built once outside the timed loop, so string building is not measured. The scene source
    // captures it by reference, so it must outlive every load that uses that source.
    const std::string json = ThousandObjectScene();
    for (auto _ : state) {
        // Runs inside the timed loop, so each iteration starts from a fresh world and the time
        // includes tearing down the objects loaded by the previous one.
        Engine::World::Reset();
        Engine::Scene* scene = Engine::SceneManager::CreateScene("Bench");
        scene = nullptr;
        Engine::SceneManager::SetSceneSource([&json](const std::string&, Engine::Scene& s) {
            return Engine::Data::LoadSceneText(json, "bench.json", s);
        });
        Engine::Scene* loaded = Engine::SceneManager::LoadScene("Level", Engine::LoadSceneMode::Single);
        benchmark::DoNotOptimize(loaded);
        benchmark::DoNotOptimize(scene);
    }
    state.counters["objects"] = 1000;
    Engine::World::Reset();
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

void BM_InstantiateClone(benchmark::State& state) {
    Engine::World::Reset();
    Engine::Data::Registry::RegisterComponent<Ticker>("Ticker");
    Engine::Scene* scene = Engine::SceneManager::CreateScene("Bench");
    Engine::GameObject* original = Engine::GameObject::Create("Original", scene);
    // The root carries a Ticker too, so a clone copies ten objects and ten components.
    original->AddComponent<Ticker>();
    for (int i = 0; i < 9; ++i) {
        Engine::GameObject* child = Engine::GameObject::Create("Child", scene);
        // Parenting makes the child part of the original's tree. Without it the clone would be a
        // single object and not the ten reported below.
        child->GetTransform().SetParent(&original->GetTransform());
        child->AddComponent<Ticker>();
    }
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Data::Instantiate(*original);
        // Destroying the copy at once keeps the scene the same size for every iteration. The time
        // therefore covers a clone and its destruction.
        Engine::GameObject::DestroyImmediate(copy);
    }
    state.counters["objects_per_clone"] = 10;
    Engine::World::Reset();
}
BENCHMARK(BM_InstantiateClone)->Unit(benchmark::kMicrosecond);

// A ten-object template: a root and nine children, each with a component referring to the root.
// Counts the allocations per instance besides the objects themselves (10 objects, 10 components,
// the root's child list).
void BM_InstantiateTemplate(benchmark::State& state) {
    Engine::World::Reset();
    Engine::Data::AssetDatabase::Reset();
    Engine::Data::Registry::RegisterComponent<Follower>("Follower");
    // The library may call this function several times while it picks an iteration count. The
    // static folder is shared by those calls and removed when the process ends.
    static const Bench::TempFolder folder("bench_templates");
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "templates");
    std::string children;
    for (int i = 0; i < 9; ++i) {
        children += std::string(i > 0 ? "," : "") + R"({"name": "Child", "components": [{"type": "Follower",
            "_speed": 2, "_target": "."}]})";
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load reads the file.
    std::ofstream(root / "templates/Squad.json")
        << R"({"root": {"name": "Squad", "components": [{"type": "Follower", "_target": "."}], "children": [)"
        << children << "]}}";
    Engine::Data::AssetDatabase::SetRoot(root.string());
    const auto loaded = Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Squad.json");
    if (!loaded) {
        state.SkipWithError(loaded.Error().c_str());
        return;
    }
    Engine::Scene* scene = Engine::SceneManager::CreateScene("Bench");
    // One instance is made and destroyed before counting starts, so costs paid only by the first
    // instance stay out of the average.
    Engine::GameObject::DestroyImmediate(Engine::Data::Instantiate(*loaded.Value(), nullptr, scene));
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Data::Instantiate(*loaded.Value(), nullptr, scene);
        Engine::GameObject::DestroyImmediate(copy);
    }
    // Counts the allocations of both the instantiation and the destruction, averaged over the
    // loop: 500 allocations in 10 iterations give 50.
    state.counters["allocs_per_instance"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["objects_per_instance"] = 10;
    Engine::World::Reset();
    Engine::Data::AssetDatabase::Reset();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// Never finishes: it adds one, then suspends until the next frame, so each resume does almost no
// work of its own. The pointer must stay valid while the routine can still be resumed. The
// benchmark resets the world before its counter goes out of scope.
Engine::Routine EveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await Engine::NextFrame();
    }
}

void BM_RoutineResumePerFrame(benchmark::State& state) {
    Engine::World::Reset();
    const int count = static_cast<int>(state.range(0));
    Engine::Scene* scene = Engine::SceneManager::CreateScene("Bench");
    Engine::GameObject* owner = Engine::GameObject::Create("Owner", scene);
    // A plain Component is enough here, as it is only needed to start the routines on.
    auto* host = owner->AddComponent<Engine::Component>();
    int counter = 0;
    for (int i = 0; i < count; ++i) {
        host->StartRoutine(EveryFrame(&counter));
    }
    // A step before the first count keeps the routines' start-up costs out of allocs_per_frame.
    Engine::World::Step(0.016f);
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        Engine::World::Step(0.016f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // kIsRate divides the total resumes by the measured time and kInvert flips that into seconds
    // per resume. With 1,000 routines, 1,000 frames in 0.02 s are 1,000,000 resumes, so the value
    // is 0.00000002 s, or 20 ns. It includes the rest of the world step, shared out over the
    // routines.
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(counter);
    Engine::World::Reset();
}
BENCHMARK(BM_RoutineResumePerFrame)->Arg(1000);

} // namespace

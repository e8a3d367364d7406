// 30 humanoids from the shipped template, each animated and with its ragdoll, 10 of them kept off
// balance (knocked down again whenever they stand): the time column is one whole frame
// (muscles, physics step, animation stage, ragdoll poses); the counters give heap allocations per
// frame and how many were off balance on average.
#include "bench/AllocationCounter.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Registration.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::Animation;
using namespace Engine::Ragdoll;

constexpr int Characters = 30;
// Knock indexes the first OffBalance entries of Ragdolls unchecked, so this must not exceed
// Characters.
constexpr int OffBalance = 10;
constexpr float FrameDt = 1.0f / 60.0f;

struct Crowd {
    std::vector<RagdollController*> Ragdolls;
    // Holds the hooks that the stages install, so they last as long as the Crowd.
    DisposableGroup Services;

    // Builds the world in code and returns false if the scene fails to load, a ragdoll is not
    // built, or their number differs from Characters. Type registration comes before the scene
    // text is loaded, because that text names component types such as BoxCollider.
    bool Load() {
        World::Reset();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Physics::RegisterTypes();
        Animation::RegisterTypes();
        Render::RegisterTypes();
        Ragdoll::RegisterTypes();
        Physics::PhysicsScene::Install(Services);
        AnimationStage::Install(Services);
        Ragdoll::RagdollStage::Install(Services);
        // The floor box is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height
        // the characters are placed at.
        std::string objects =
            R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [80, 1, 80]}]})";
        // Lays the characters out six to a row, 3 units apart: i = 13 gives column 1, row 2, so
        // position (3, 0, 6). The doubled braces are fmt escapes for literal JSON braces.
        for (int i = 0; i < Characters; ++i) {
            objects += fmt::format(
                R"(, {{"template": "templates/characters/Humanoid.json", "name": "C{}", "position": [{}, 0, {}]}})",
                i, (i % 6) * 3, (i / 6) * 3);
        }
        const std::string text = R"({"objects": [)" + objects + "]}";
        // The lambda captures the text by value, because the scene source may be kept after this
        // function's locals are gone.
        SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
            return Data::LoadSceneText(text, "Crowd.json", scene);
        });
        if (SceneManager::LoadScene("Crowd", LoadSceneMode::Additive) == nullptr) {
            std::fprintf(stderr, "the crowd scene did not load\n");
            return false;
        }
        FindObjectsOfType(Ragdolls);
        for (size_t i = 0; i < Ragdolls.size(); ++i) {
            if (!Ragdolls[i]->IsBuilt()) {
                return false;
            }
            // Half of them run, the rest idle.
            Ragdolls[i]->Owner().GetComponentInChildren<Animator>()->SetBool("IsMoving", i % 2 == 0);
        }
        // This exact count is what lets Knock index its ten ragdolls without a bounds check.
        return static_cast<int>(Ragdolls.size()) == Characters;
    }

    // Knocks the first ten down again as soon as they stand.
    void Knock() {
        for (int i = 0; i < OffBalance; ++i) {
            RagdollController& r = *Ragdolls[static_cast<size_t>(i)];
            // A character already falling is left alone, so each hit starts a new fall instead of
            // piling force on one in progress.
            if (r.HasBalance()) {
                r.MuscleHit(2, 5.0f, {0.0f, 0.0f, -1500.0f}, r.Body(2)->Position());
            }
        }
    }

    int CountOffBalance() const {
        int n = 0;
        for (const RagdollController* r : Ragdolls) {
            n += r->HasBalance() ? 0 : 1;
        }
        return n;
    }
};

void BM_Ragdoll30Characters10OffBalance(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.Load()) {
        state.SkipWithError("the crowd did not load");
        return;
    }
    // 600 steps of 1/60 s are 10 simulated seconds.
    for (int i = 0; i < 600; ++i) { // warm up: falls, get-ups and every pool at its size
        crowd.Knock();
        World::Step(FrameDt);
    }
    std::uint64_t allocations = 0;
    std::uint64_t offBalance = 0;
    for (auto _ : state) {
        // The snapshot pair encloses just Knock and the step, so neither the balance count nor the
        // timer calls add to the allocation figure.
        const auto before = Bench::AllocationCount();
        crowd.Knock();
        World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
        state.PauseTiming();
        offBalance += static_cast<std::uint64_t>(crowd.CountOffBalance());
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // An average over frames: 3000 summed over 300 frames reads as 10.
    state.counters["off_balance"] = static_cast<double>(offBalance) / frames;
    // Read before World::Reset, while the crowd is still loaded.
    state.counters["bodies"] = Physics::PhysicsScene::World().BodyCount();
    World::Reset();
}
BENCHMARK(BM_Ragdoll30Characters10OffBalance)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

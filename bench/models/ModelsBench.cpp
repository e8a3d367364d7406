// 30 animated humanoids with their ragdolls, once with today's primitive bodies (21 mesh renderers
// on the bones, templates/characters/Humanoid.json) and once skinned (one skinned mesh of
// models/Humanoid.glb, templates/characters/HumanoidSkinned.json): the time column is one whole
// headless frame (physics, animation, ragdoll, the render stage gathering draws and posing the
// joints); the counter gives heap allocations per frame. The offscreen one draws the skinned crowd
// through GL and counts what the frame allocates on our side.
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
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr int Characters = 30;
constexpr float FrameDt = 1.0f / 60.0f;

struct Crowd {
    std::vector<Ragdoll::RagdollController*> Ragdolls;
    DisposableGroup Services;

    bool Load(const char* templatePath) {
        World::Reset();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Physics::RegisterTypes();
        Animation::RegisterTypes();
        Render::RegisterTypes();
        Ragdoll::RegisterTypes();
        Physics::PhysicsScene::Install(Services);
        Animation::AnimationStage::Install(Services);
        Ragdoll::RagdollStage::Install(Services);
        Render::RenderScene::Install(Services);
        std::string objects =
            R"({"name": "Camera", "position": [7, 6, 24], "rotation": [-12, 0, 0], "components": [{"type": "Camera"}]},
               {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [80, 1, 80]}]})";
        for (int i = 0; i < Characters; ++i) {
            objects += fmt::format(R"(, {{"template": "{}", "name": "C{}", "position": [{}, 0, {}]}})",
                                   templatePath, i, (i % 6) * 3, (i / 6) * 3);
        }
        const std::string text = R"({"objects": [)" + objects + "]}";
        SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
            return Data::LoadSceneText(text, "Crowd.json", scene);
        });
        if (SceneManager::LoadScene("Crowd", LoadSceneMode::Additive) == nullptr) {
            std::fprintf(stderr, "the crowd scene did not load\n");
            return false;
        }
        FindObjectsOfType(Ragdolls);
        for (size_t i = 0; i < Ragdolls.size(); ++i) {
            // Half of them run, the rest idle.
            Ragdolls[i]->Owner().GetComponentInChildren<Animation::Animator>()->SetBool("IsMoving",
                                                                                        i % 2 == 0);
        }
        return static_cast<int>(Ragdolls.size()) == Characters;
    }
};

void RunCrowd(benchmark::State& state, const char* templatePath) {
    Crowd crowd;
    if (!crowd.Load(templatePath)) {
        state.SkipWithError("the crowd did not load");
        return;
    }
    for (int i = 0; i < 300; ++i) { // warm up: every buffer at its size
        World::Step(FrameDt);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto before = Bench::AllocationCount();
        World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(Render::RenderScene::Get().DrawItems().size() +
                                                  Render::RenderScene::Get().SkinnedDrawItems().size());
    World::Reset();
    Data::AssetDatabase::Reset();
}

void BM_Crowd30PrimitiveHumanoids(benchmark::State& state) {
    RunCrowd(state, "templates/characters/Humanoid.json");
}
BENCHMARK(BM_Crowd30PrimitiveHumanoids)->Unit(benchmark::kMillisecond);

void BM_Crowd30SkinnedHumanoids(benchmark::State& state) {
    RunCrowd(state, "templates/characters/HumanoidSkinned.json");
}
BENCHMARK(BM_Crowd30SkinnedHumanoids)->Unit(benchmark::kMillisecond);

// The same skinned crowd drawn offscreen: llvmpipe's drawing dominates the time; the counter
// says whether our side of the GPU path allocates.
void BM_Crowd30SkinnedHumanoidsDrawn(benchmark::State& state) {
    Platform::WindowSettings settings;
    settings.Mode = Platform::DisplayMode::Offscreen;
    settings.Width = 270;
    settings.Height = 480;
    settings.HighDpi = false;
    settings.VSync = false;
    auto created = Platform::Window::Create(settings);
    std::string error;
    if (!created.Created || !Render::RenderScene::Get().CreateRenderer(error)) {
        state.SkipWithError("no offscreen GL here");
        return;
    }
    Platform::Screen::SetSize(270, 480);
    RunCrowd(state, "templates/characters/HumanoidSkinned.json");
    Render::RenderScene::Get().DestroyRenderer();
}
BENCHMARK(BM_Crowd30SkinnedHumanoidsDrawn)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();

// Whole headless frames while the shipped hydrant sprays its jets across a group of shipped
// enemies and the shipped tower discharges into them: raycasts, damage, effects, pushes, rays that
// follow the enemies, the burst's spin and particles. allocs_per_frame counts heap allocations over
// the measured frames (the props run far longer than the measurement).
#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/audio/AudioScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/physics/PhysicsLayerSettings.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderScene.h"
#include "engine/tween/Tween.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/enemies/Enemy.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/levels/DynamicObjectsHandler.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr float FrameDt = 1.0f / 60.0f;
constexpr int EnemyCount = 12;

// Everything one run needs, filled in by Load(). Hydrant, Tower and Enemies are plain pointers
// into the loaded scene, so they are read before the closing World::Reset() and not after it.
struct Props {
    DisposableGroup Services;
    Envirnoment::Gidrant* Hydrant = nullptr;
    Envirnoment::ElectricityTower* Tower = nullptr;
    std::vector<Enemies::Enemy*> Enemies;

    // Builds the scene as text, loads it and sets both props off. The floor box is 1 high and
    // centred at y = -0.5, so its top is at 0, where the props and enemies are placed. The
    // overrides give the props a duration of 1000000 and no damage per second. True comes back
    // only when both props report being used and the tower has at least one ray; on false the
    // caller resets the world.
    bool Load() {
        World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Log::SetConsoleLevel(LogLevel::Warning);
        Application::SetPersistentDataPath("");
        if (!Bench::StartGameWorld(Services)) {
            return false;
        }
        // The enemies in an arc the jets sweep over; both props outlast the run.
        std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "_size": [60, 1, 60]}, {"type": "NavMeshSurface", "_layerMask": 1}]},
          {"name": "Listener", "components": [{"type": "AudioListener"}]},
          {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"},
            {"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 1.0}]},
          {"template": "templates/props/Hydrant.json", "name": "Hydrant", "position": [0, 0, 0],
           "overrides": [{"path": ".", "type": "Gidrant", "_duration": 1000000, "_puppetPushForce": 0,
                          "_damagePerSecond": 0}]},
          {"template": "templates/props/ElectricityTower.json", "name": "Tower", "position": [0, 0, 6],
           "overrides": [{"path": ".", "type": "ElectricityTower", "_duration": 1000000, "_damagePerSecond": 0}]})";
        const char* kinds[] = {"EnemyFire", "EnemyElectricity", "EnemyDark", "EnemyLaser"};
        for (int i = 0; i < EnemyCount; ++i) {
            // Twelve steps of 30 degrees on a circle of radius 3.5 around the hydrant. For i = 3
            // the angle is about 1.571, which gives x = 0 and z = 3.5, 2.5 short of the tower at z
            // = 6; i = 9 lands on the far side, at z = -3.5.
            const float angle = static_cast<float>(i) * 6.2831853f / EnemyCount;
            objects += fmt::format(
                R"(, {{"template": "templates/enemies/{}.json", "name": "E{}", "position": [{}, 0, {}]}})",
                kinds[i % 4], i, 3.5f * std::cos(angle), 3.5f * std::sin(angle));
        }
        const std::string text = R"({"objects": [)" + objects + "]}";
        // The lambda captures the text by value, so it doesn't depend on the local string, which
        // ends with Load(). It ignores the scene name it is asked for.
        SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
            Result<void> loaded = Engine::Data::LoadSceneText(text, "Props.json", scene);
            if (!loaded) {
                std::fprintf(stderr, "%s\n", loaded.Error().c_str());
            }
            return loaded;
        });
        Scene* scene = SceneManager::LoadScene("Props", LoadSceneMode::Additive);
        if (scene == nullptr) {
            return false;
        }
        GameObject* hydrant = scene->Find("Hydrant");
        GameObject* tower = scene->Find("Tower");
        Hydrant = hydrant != nullptr ? hydrant->GetComponent<Envirnoment::Gidrant>() : nullptr;
        Tower = tower != nullptr ? tower->GetComponent<Envirnoment::ElectricityTower>() : nullptr;
        if (Hydrant == nullptr || Tower == nullptr) {
            return false;
        }
        std::vector<Weak<Enemies::Enemy>> targets;
        for (int i = 0; i < EnemyCount; ++i) {
            GameObject* object = scene->Find(fmt::format("E{}", i));
            Enemies::Enemy* enemy = object != nullptr ? object->GetComponent<Enemies::Enemy>() : nullptr;
            if (enemy == nullptr) {
                return false;
            }
            Enemies.push_back(enemy);
            targets.emplace_back(enemy);
        }
        // The targets are in place before the damage below sets the tower off. Rays() is checked
        // right after that damage with no frame between, so the rays have to exist as soon as
        // TakeDamage returns.
        Tower->SetTargetEnemies(targets);
        World::Step(FrameDt);
        Hydrant->TakeDamage(1000.0f, ::Data::ElementType::Other);
        Tower->TakeDamage(1000.0f, ::Data::ElementType::Other);
        return Hydrant->Used() && Tower->Used() && !Tower->Rays().empty();
    }

    // Heal takes an amount and not a level, so the missing health is passed: with a maximum of 100
    // and 35 left it is 65, and at full health it is 0. Callers run this just before each step.
    void KeepAlive() {
        for (Enemies::Enemy* enemy : Enemies) {
            enemy->Heal(enemy->MaxHealth() - enemy->CurrentHealth());
        }
    }
};

void BM_HydrantAndTower(benchmark::State& state) {
    Props props;
    if (!props.Load()) {
        state.SkipWithError("the props did not load or did not go off");
        World::Reset();
        return;
    }
    // Warm up past one whole sweep of the spinning jets (45 degrees a second), so every enemy has
    // been wetted and its puddles and hit sounds have brought their pools to size.
    for (int frame = 0; frame < 1200; ++frame) {
        // At 1/60 s a frame, 1200 frames are 20 seconds, in which 45 degrees a second add up to
        // 900 degrees, two and a half turns.
        props.KeepAlive();
        World::Step(FrameDt);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // The count is read on both sides of the healing and the step, so the allocations of
        // loading and warm-up stay out of the sum.
        const auto before = Bench::AllocationCount();
        props.KeepAlive();
        World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Shows whether the intended load was measured: 0 means the jets had stopped by the end, and
    // the average then mixes frames with and without them.
    state.counters["spraying"] = props.Hydrant->TimeLeft() > 0.0f ? 1 : 0;
    state.counters["rays"] = static_cast<double>(props.Tower->Rays().size());
    World::Reset();
}
BENCHMARK(BM_HydrantAndTower)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

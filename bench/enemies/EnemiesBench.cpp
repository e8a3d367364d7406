// Whole headless frames of a fight against the shipped enemies: each one walks its navigation agent
// back and forth across a floor, carries an element effect (fire, water or electricity, with its
// visual), and takes a hit on one of its ragdoll's body parts every frame (damage healed back, so
// none dies; hit sounds through the sound pool, a muscle push now and then). The time column is
// one frame (update passes, effects, physics, navigation, animation, ragdolls, particles, sounds);
// allocs_per_frame counts heap allocations over the measured frames.
#include "bench/AllocationCounter.h"
#include "bench/GameWorld.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/ragdoll/RagdollController.h"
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
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderScene.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/data/ElementEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/enemies/EnemyMovement.h"
#include "game/levels/DynamicObjectsHandler.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;

constexpr float FrameDt = 1.0f / 60.0f;
constexpr float Lane = 20.0f; // each enemy walks this far and back
constexpr std::array<const char*, 8> Kinds{"EnemyElectricity", "EnemyFire",     "EnemyWater",  "EnemyDark",
                                           "EnemyLaser",       "EnemyArmoured", "EnemyShield", "EnemyHeavy"};

struct Fighter {
    Enemies::Enemy* Enemy = nullptr;
    Ragdoll::RagdollController* Ragdoll = nullptr;
    std::vector<Enemies::EnemyBodyPart*> Parts;
    glm::vec3 Start{0.0f};
    glm::vec3 End{0.0f};
    bool Outward = true;
};

struct Fight {
    DisposableGroup Services;
    std::vector<Fighter> Fighters;

    bool Load(int count) {
        World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Log::SetConsoleLevel(LogLevel::Warning);
        Application::SetPersistentDataPath(""); // bake the floor, keep nothing on disk
        if (!Bench::StartGameWorld(Services)) {
            return false;
        }

        std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "_size": [120, 1, 120]}, {"type": "NavMeshSurface", "_layerMask": 1}]},
          {"name": "Listener", "components": [{"type": "AudioListener"}]},
          {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"},
            {"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 1.0}]})";
        const int perRow = 10;
        for (int i = 0; i < count; ++i) {
            objects += fmt::format(
                R"(, {{"template": "templates/enemies/{}.json", "name": "E{}", "position": [{}, 0, {}]}})",
                Kinds[static_cast<std::size_t>(i) % Kinds.size()], i, (i % perRow) * 2.5f - 11.25f,
                (i / perRow) * 2.5f - 24.0f);
        }
        const std::string text = R"({"objects": [)" + objects + "]}";
        SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
            Result<void> loaded = Engine::Data::LoadSceneText(text, "Fight.json", scene);
            if (!loaded) {
                std::fprintf(stderr, "%s\n", loaded.Error().c_str());
            }
            return loaded;
        });
        Scene* scene = SceneManager::LoadScene("Fight", LoadSceneMode::Additive);
        if (scene == nullptr) {
            return false;
        }
        Fighters.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            GameObject* object = scene->Find(fmt::format("E{}", i));
            Fighter& f = Fighters[static_cast<std::size_t>(i)];
            f.Enemy = object != nullptr ? object->GetComponent<Enemies::Enemy>() : nullptr;
            f.Ragdoll = object != nullptr ? object->GetComponent<Ragdoll::RagdollController>() : nullptr;
            if (f.Enemy == nullptr || f.Ragdoll == nullptr || !f.Ragdoll->IsBuilt()) {
                return false;
            }
            object->GetComponentsInChildren(f.Parts);
            f.Start = object->GetTransform().Position();
            f.End = f.Start + glm::vec3(0, 0, Lane);
            f.Enemy->Chase(f.End);
            ::Data::ElementEffect effect;
            effect.Element = i % 3 == 0   ? ::Data::ElementType::Fire
                             : i % 3 == 1 ? ::Data::ElementType::Water
                                          : ::Data::ElementType::Electricity;
            effect.Duration = 1e6f; // for the whole run; electricity is never put on a wet one
            f.Enemy->ApplyEffect(effect);
        }
        return true;
    }

    void Frame(int frame) {
        for (std::size_t i = 0; i < Fighters.size(); ++i) {
            Fighter& f = Fighters[i];
            if (f.Enemy->Movement() != nullptr && f.Enemy->Movement()->DestReached()) {
                f.Outward = !f.Outward;
                f.Enemy->Chase(f.Outward ? f.End : f.Start);
            }
            // A hit on one body part; healed back so the fight goes on.
            Enemies::EnemyBodyPart* part = f.Parts[(static_cast<std::size_t>(frame) + i) % f.Parts.size()];
            const float before = f.Enemy->CurrentHealth();
            part->TakeDamage(2.0f, ::Data::ElementType::Other);
            f.Enemy->Heal(before - f.Enemy->CurrentHealth());
            if ((frame + static_cast<int>(i)) % 90 == 0) {
                if (Physics::Rigidbody* body = f.Ragdoll->Body(2)) {
                    part->HitMuscle({0.0f, 0.0f, -300.0f}, body->Position());
                }
            }
        }
    }

    int Alive() const {
        int n = 0;
        for (const Fighter& f : Fighters) {
            n += f.Enemy->IsAlive() ? 1 : 0;
        }
        return n;
    }
};

void RunFight(benchmark::State& state, int count) {
    Fight fight;
    if (!fight.Load(count)) {
        state.SkipWithError("the fight did not load");
        World::Reset();
        return;
    }
    int frame = 0;
    for (; frame < 600; ++frame) { // warm up: every pool, puddle and path at its size
        fight.Frame(frame);
        World::Step(FrameDt);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto before = Bench::AllocationCount();
        fight.Frame(frame++);
        World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["alive"] = fight.Alive();
    World::Reset();
}

void BM_Enemies30(benchmark::State& state) {
    RunFight(state, 30);
}
void BM_Enemies100(benchmark::State& state) {
    RunFight(state, 100);
}
BENCHMARK(BM_Enemies30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Enemies100)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

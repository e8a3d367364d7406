// Whole headless frames of a fight at one control point: 20 of the shipped enemies stand in a
// group while a power hand, driven through the real input path (a finger held and swept on the
// hand's panel, the aim hand controller, the aim point), attacks them every physics step: rays,
// box overlaps, water pools, projectiles and their hits, ray effects, ragdoll pushes and the
// looping sound. Enemies are healed back each frame so the fight goes on. One benchmark per power;
// allocs_per_frame counts heap allocations over the measured frames.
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
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/enemies/Enemy.h"
#include "game/hands/AimHandController.h"
#include "game/levels/DynamicObjectsHandler.h"

#include <array>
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
constexpr int EnemyCount = 20;
// As many kinds as there are enemies in a row, so each column of the group holds a single kind.
constexpr std::array<const char*, 5> Kinds{"EnemyElectricity", "EnemyFire", "EnemyWater", "EnemyDark",
                                           "EnemyLaser"};
// The left half of a 1080 x 1920 screen is the hand's panel.
constexpr glm::vec2 Press{270.0f, 900.0f};

// Load() must succeed before Frame() is called, since Frame() uses the pointers it fills in.
// Frame() only moves the finger and heals; the caller steps the world after it.
struct Fight {
    DisposableGroup Services;
    std::vector<Enemies::Enemy*> Enemies;
    UI::EventSystem* Input = nullptr;
    Hands::AimHandController* Controller = nullptr;

    // hand is a file name under templates/hands, without the extension; the rest of the scene is
    // the same for each power, so the figures can be set side by side. The world and assets of the
    // previous run are dropped first, as the benchmarks share one process. On false the caller
    // resets the world.
    bool Load(const char* hand) {
        World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Log::SetConsoleLevel(LogLevel::Warning);
        Application::SetPersistentDataPath(""); // bake the floor, keep nothing on disk
        if (!Bench::StartGameWorld(Services)) {
            return false;
        }

        // The text goes through fmt, so each literal brace is doubled and the one plain {} takes
        // the hand's name. Objects refer to each other by path, such as Canvas/Left for the panel
        // and Hands/Hand for the hand, so renaming one means changing the references to it too.
        std::string objects = fmt::format(R"({{"name": "Floor", "position": [0, -0.5, 0], "components": [
            {{"type": "BoxCollider", "_size": [60, 1, 60]}}, {{"type": "NavMeshSurface", "_layerMask": 1}}]}},
          {{"name": "Listener", "components": [{{"type": "AudioListener"}}]}},
          {{"name": "Pools", "components": [{{"type": "GenericPooler"}}, {{"type": "DynamicObjectsHandler"}},
            {{"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 1.0}}]}},
          {{"name": "EventSystem", "components": [{{"type": "EventSystem"}}]}},
          {{"name": "Canvas", "components": [{{"type": "Canvas", "_referenceResolution": [1080, 1920]}},
            {{"type": "RectTransform"}}], "children": [{{"name": "Left", "components": [{{"type": "RectTransform",
              "_anchorMin": [0, 0], "_anchorMax": [0.5, 1], "_sizeDelta": [0, 0]}}, {{"type": "Image"}},
              {{"type": "HandInput", "_rectTransform": "Canvas/Left"}}]}}]}},
          {{"name": "Aim", "position": [0, 1.0, -9], "components": [{{"type": "Aim", "_target": "Aim/Point",
            "_radius": [5, 1, 0]}}], "children": [{{"name": "Point"}}]}},
          {{"name": "Hands", "position": [0.3, 1.4, 0], "children": [
            {{"template": "templates/hands/{}.json", "name": "Hand"}}]}},
          {{"name": "Controller", "components": [{{"type": "AimHandController", "_hand": "Hands/Hand",
            "_handInput": "Canvas/Left", "_aim": "Aim"}}]}})",
                                          hand);
        for (int i = 0; i < EnemyCount; ++i) {
            // Rows of five, 1.6 apart both ways. For i = 7 the column is 2 and the row is 1: an
            // EnemyWater at x = 2 * 1.6 - 3.2 = 0 and z = -7 - 1.6 = -8.6. The row comes from i /
            // 5 being an integer division. The last enemy, i = 19, is at x = 3.2 and z = -11.8, so
            // the group spans the aim's z of -9.
            objects += fmt::format(
                R"(, {{"template": "templates/enemies/{}.json", "name": "E{}", "position": [{}, 0, {}]}})",
                Kinds[static_cast<std::size_t>(i) % Kinds.size()], i, (i % 5) * 1.6f - 3.2f,
                -7.0f - (i / 5) * 1.6f);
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
        for (int i = 0; i < EnemyCount; ++i) {
            GameObject* object = scene->Find(fmt::format("E{}", i));
            auto* enemy = object != nullptr ? object->GetComponent<::Enemies::Enemy>() : nullptr;
            if (enemy == nullptr) {
                return false;
            }
            Enemies.push_back(enemy);
        }
        GameObject* input = scene->Find("EventSystem");
        GameObject* controller = scene->Find("Controller");
        Input = input != nullptr ? input->GetComponent<UI::EventSystem>() : nullptr;
        Controller = controller != nullptr ? controller->GetComponent<Hands::AimHandController>() : nullptr;
        if (Input == nullptr || Controller == nullptr) {
            return false;
        }
        // Control is switched on before the finger goes down. The finger is not lifted anywhere in
        // the run, so the hand gets one long press that Frame() then moves about.
        Controller->ToggleControl(true);
        Input->Press(0, Press);
        return true;
    }

    void Frame(int frame) {
        // The finger sweeps the aim across the group, about once a second.
        const float t = static_cast<float>(frame) * FrameDt * 6.0f;
        // The offset is taken from Press and not from the last position, so the finger doesn't
        // drift. x swings by 40 with a period of 2 * pi / 6, about 1.05 s or 63 frames; y swings
        // by 15 and takes about 1.5 s, so successive sweeps differ in height. Across, the finger
        // stays between 230 and 310, well inside the panel's 0 to 540.
        Input->Move(0, Press + glm::vec2(std::sin(t) * 40.0f, std::cos(t * 0.7f) * 15.0f));
        for (::Enemies::Enemy* enemy : Enemies) {
            // A dead enemy gets no healing, so losses stay visible in Alive().
            if (enemy->IsAlive()) {
                enemy->Heal(enemy->MaxHealth() - enemy->CurrentHealth());
            }
        }
    }

    int Alive() const {
        int n = 0;
        for (const ::Enemies::Enemy* enemy : Enemies) {
            n += enemy->IsAlive() ? 1 : 0;
        }
        return n;
    }
};

void RunFight(benchmark::State& state, const char* hand) {
    Fight fight;
    if (!fight.Load(hand)) {
        state.SkipWithError("the fight did not load");
        World::Reset();
        return;
    }
    // Shared by the warm-up and the measurement, so the sweep goes on without a jump: the first
    // measured frame is number 600, 10 seconds in.
    int frame = 0;
    for (; frame < 600; ++frame) { // warm up: every pool, puddle and projectile at its size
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
    // A figure below 20 means the run ended with fewer targets than it began with. It is read
    // before World::Reset(), as Alive() goes through the scene's enemies.
    state.counters["alive"] = fight.Alive();
    World::Reset();
}

void BM_FightRay(benchmark::State& state) {
    RunFight(state, "HandRayElectricity");
}
void BM_FightFire(benchmark::State& state) {
    RunFight(state, "HandFire");
}
void BM_FightWater(benchmark::State& state) {
    RunFight(state, "HandWater");
}
void BM_FightDark(benchmark::State& state) {
    RunFight(state, "HandDark");
}
void BM_FightLaser(benchmark::State& state) {
    RunFight(state, "HandLaser");
}
BENCHMARK(BM_FightRay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightFire)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightWater)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightDark)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FightLaser)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

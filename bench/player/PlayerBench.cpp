// Whole headless frames of the player taking powers from the shipped enemies: a tap on the next
// enemy pulls its soul across, the soul is absorbed, the power runs for half a second with its bar
// draining and is then ended, and the next enemy is tapped; a ray effect is stretched and scrolled
// every frame. The time column is one frame; allocs_per_frame counts heap allocations over the
// measured frames (taps, pool takes and activations included).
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
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/tween/Tween.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/fx/PowerRayFX.h"
#include "game/hands/FullScreenInput.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/player/PlayerPowersController.h"
#include "game/player/SoulAbsorber.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Builds a scene from text and plays it frame by frame under the benchmark library. Rig::Load
// creates the world and keeps pointers to the components it needs; Rig::Frame then stands in for
// the player, deciding from the state those components report whether to end a power or tap again.
// Each Frame call is paired with a World::Step, in which the game runs with the tap and ray points
// just given. The benchmark plays an uncounted stretch first, then measures the same pair of calls
// while the frame number runs on.
constexpr float FrameDt = 1.0f / 60.0f;
constexpr int EnemyCount = 8;
constexpr std::array<const char*, 8> Kinds{"EnemyElectricity", "EnemyFire",     "EnemyWater",  "EnemyDark",
                                           "EnemyLaser",       "EnemyArmoured", "EnemyShield", "EnemyHeavy"};

// The raw pointers are borrowed from the loaded scene, so they must not be used after
// World::Reset. Services is filled by StartGameWorld and lives as long as the rig, which is past
// the final reset.
struct Rig {
    DisposableGroup Services;
    std::vector<Enemies::Enemy*> Enemies;
    Player::SoulAbsorber* Absorber = nullptr;
    Player::PlayerPowersController* Powers = nullptr;
    Hands::FullScreenInput* Input = nullptr;
    FX::PowerRayFX* Ray = nullptr;
    // Counts tap attempts and is not reset between phases; Frame takes it modulo the enemy count,
    // so attempt 8 returns to enemy 0.
    std::size_t Next = 0;
    int PowerFrames = 0;
    // Goes up when a power is ended, not when its soul is taken, so one still running after the
    // last frame is left out.
    int Absorbed = 0;

    // Returns false at the first piece that is missing and leaves the half-built world to the
    // caller, which resets it.
    bool Load() {
        World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Log::SetConsoleLevel(LogLevel::Warning);
        Application::SetPersistentDataPath("");
        if (!Bench::StartGameWorld(Services)) {
            return false;
        }

        // The fixed objects carry no trailing comma; each enemy appended below brings its own
        // leading one, so the joined list stays valid JSON.
        std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "_size": [60, 1, 60]}, {"type": "NavMeshSurface", "_layerMask": 1}]},
          {"name": "Listener", "components": [{"type": "AudioListener"}]},
          {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"},
            {"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 1.0}]},
          {"name": "Main Camera", "position": [0, 1.5, 0], "components": [{"type": "Camera"}]},
          {"name": "Destination", "position": [0, 1.2, -1.5]},
          {"name": "Input", "components": [{"type": "FullScreenInput"}]},
          {"name": "Bar", "components": [{"type": "ProgressBarUI"}]},
          {"name": "Default"}, {"name": "Hands"},
          {"name": "Player", "components": [
            {"type": "PlayerPowersController", "_defaultHands": "Default", "_handsParent": "Hands", "_progressBar": "Bar"},
            {"type": "SoulAbsorber", "_powersController": "Player", "_input": "Input", "_soulDestination": "Destination",
             "_powerActivationDelay": 0.1}]},
          {"name": "Ray", "components": [{"type": "PowerRayFX", "_start": "Ray/Start", "_end": "Ray/End", "_line": "Ray/Line",
             "_updateScaleOffset": true, "_textureScrollSpeed": 3}],
           "children": [{"name": "Start"}, {"name": "End"},
             {"name": "Line", "components": [{"type": "LineRenderer", "_material": "materials/demo/ray_electric.json"}]}]})";
        for (int i = 0; i < EnemyCount; ++i) {
            // Doubled braces are fmt's escape for literal ones. The row is centred on x = 0: i = 0
            // gives -5.25 and i = 7 gives 5.25, with 1.5 between neighbours.
            objects += fmt::format(
                R"(, {{"template": "templates/enemies/{}.json", "name": "E{}", "position": [{}, 0, -8]}})",
                Kinds[static_cast<std::size_t>(i)], i, static_cast<float>(i) * 1.5f - 5.25f);
        }
        const std::string text = R"({"objects": [)" + objects + "]}";
        // The lambda holds its own copy of the text, because the stored source can outlive this
        // function's locals. It ignores the requested name, so any scene loaded through it gets
        // this content.
        SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
            Result<void> loaded = Engine::Data::LoadSceneText(text, "Powers.json", scene);
            if (!loaded) {
                std::fprintf(stderr, "%s\n", loaded.Error().c_str());
            }
            return loaded;
        });
        Scene* scene = SceneManager::LoadScene("Powers", LoadSceneMode::Additive);
        if (scene == nullptr) {
            return false;
        }
        for (int i = 0; i < EnemyCount; ++i) {
            GameObject* object = scene->Find(fmt::format("E{}", i));
            Enemies::Enemy* enemy = object != nullptr ? object->GetComponent<Enemies::Enemy>() : nullptr;
            if (enemy == nullptr) {
                return false;
            }
            // Push order is tap order. A missing enemy has already returned false, so after a
            // successful load the list is not empty and the modulo in Frame is valid.
            Enemies.push_back(enemy);
        }
        GameObject* player = scene->Find("Player");
        GameObject* input = scene->Find("Input");
        GameObject* ray = scene->Find("Ray");
        Absorber = player != nullptr ? player->GetComponent<Player::SoulAbsorber>() : nullptr;
        Powers = player != nullptr ? player->GetComponent<Player::PlayerPowersController>() : nullptr;
        Input = input != nullptr ? input->GetComponent<Hands::FullScreenInput>() : nullptr;
        Ray = ray != nullptr ? ray->GetComponent<FX::PowerRayFX>() : nullptr;
        return Absorber != nullptr && Powers != nullptr && Input != nullptr && Ray != nullptr;
    }

    void Frame(int frame) {
        // The short circuit means PowerFrames advances only while a power is active. Thirty frames
        // of 1/60 s make the half second.
        if (Powers->PowerActivated() && ++PowerFrames >= 30) {
            Powers->DisablePower();
            PowerFrames = 0;
            ++Absorbed;
        }
        // Tested after the block above, so a power ended in this frame can be followed by the next
        // tap without waiting a frame.
        if (!Absorber->AbsorptionInProcess() && !Powers->PowerActivated()) {
            // Next advances even when no tap can be sent or the tap has no effect, so the
            // following frame tries another enemy instead of staying on one.
            Enemies::Enemy* enemy = Enemies[Next++ % Enemies.size()];
            const Enemies::EnemyBody* body = enemy->Body();
            const Transform* spine = body != nullptr ? body->MiddleSpine() : nullptr;
            const Render::Camera* camera = Render::Camera::Main();
            if (spine != nullptr && camera != nullptr) {
                // Projected anew for each tap, so the point matches where the spine is now; the
                // depth is dropped because the pointer event carries two coordinates.
                const glm::vec3 screen = camera->WorldToScreenPoint(spine->Position());
                Input->PointerDown.Publish(glm::vec2(screen.x, screen.y));
            }
        }
        // Runs from 0 to 119/120 and starts over every two seconds. The ray's end therefore moves
        // from x = -2 through 0 at frame 60 to about 1.97, then jumps back, which changes the
        // ray's length from frame to frame.
        const float sway = static_cast<float>(frame % 120) / 120.0f;
        Ray->SetStart({-0.5f, 1.2f, -0.5f});
        Ray->SetEnd({sway * 4.0f - 2.0f, 1.0f, -8.0f});
    }
};

void BM_SoulsAndPowers(benchmark::State& state) {
    Rig rig;
    if (!rig.Load()) {
        state.SkipWithError("the player's rig did not load");
        World::Reset();
        return;
    }
    // Declared outside both loops so the measured frames carry on from 1200 and the ray's movement
    // continues its cycle.
    int frame = 0;
    for (; frame < 1200; ++frame) { // warm up: every soul pool and buffer at its size
        rig.Frame(frame);
        World::Step(FrameDt);
    }
    // Drops the powers ended during warm-up, so the counter covers measured frames only.
    rig.Absorbed = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Read right around the frame, which keeps the benchmark library's own work between
        // iterations out of the count.
        const auto before = Bench::AllocationCount();
        rig.Frame(frame++);
        World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // A plain total, not an average, so it grows with the iteration count; zero over a long run
    // would mean the taps are not leading to powers.
    state.counters["powers_taken"] = rig.Absorbed;
    World::Reset();
}
BENCHMARK(BM_SoulsAndPowers)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();

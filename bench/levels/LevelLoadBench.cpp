// Loading a shipped level over the game's player: the level scene, its templates (enemies, souls,
// materials) and its navigation mesh from the file kept under the data path. Cold: nothing of the
// level loaded before (the level's first play in a run). Warm: its assets already in the database
// (the same level again, after a loss).
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/audio/Registration.h"
#include "engine/camerarig/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "engine/spline/Registration.h"
#include "engine/tween/Registration.h"
#include "engine/ui/Registration.h"
#include "game/audio/Registration.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/data/Registration.h"
#include "game/enemies/Registration.h"
#include "game/environment/Registration.h"
#include "game/fx/Registration.h"
#include "game/levels/LevelManager.h"
#include "game/levels/Registration.h"
#include "game/player/Registration.h"
#include "game/pooling/Registration.h"
#include "game/utility/Registration.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Engine;

constexpr float FrameDt = 1.0f / 60.0f;

// A small main scene for the levels to load over: pools, a player on a path and a camera under
// Eyes. PlayerController refers to its parts by object name, so the names Player and Eyes have to
// match those references.
const char* const MainScene = R"({"objects": [
    {"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"},
      {"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json", "MoveBackToPoolEachX": 1.0}]},
    {"name": "Player", "components": [
      {"type": "PathFollower", "_orientationSmoothing": 0.15},
      {"type": "PlayerController", "_eyes": "Eyes", "_splineController": "Player"}]},
    {"name": "Eyes", "children": [
      {"name": "Main Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]}]})";

// Indexed by the benchmark argument; DenseRange(0, 2) includes both ends, so each name gets its
// own run. A new level needs an entry here and a wider range in both registrations.
const char* const LevelNames[] = {"level_01", "level_02", "level_03"};

// The game's registrations and services; the navigation meshes are kept in a folder of the run.
class Game {
public:
    // The process id in the folder's name keeps runs going on at the same time apart, and emptying
    // the folder first means no mesh file is left over from an earlier process with the same id.
    // The types are registered before a scene is loaded, because scene text names its components
    // by type.
    Game() : _data(std::filesystem::temp_directory_path() / ("bench_levels_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_data);
        Log::SetConsoleLevel(LogLevel::Warning);
        Application::SetPersistentDataPath(_data.string());
        Physics::RegisterTypes();
        Navigation::RegisterTypes();
        Render::RegisterTypes();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        Animation::RegisterTypes();
        Ragdoll::RegisterTypes();
        Spline::RegisterTypes();
        Engine::CameraRig::RegisterTypes(); // the finish camera
        Engine::Audio::RegisterTypes();
        Utility::RegisterTypes();
        Pooling::RegisterTypes();
        ::Data::RegisterTypes();
        FX::RegisterTypes();
        ::Audio::RegisterTypes();
        Levels::RegisterTypes();
        Enemies::RegisterTypes();
        Envirnoment::RegisterTypes();
        Player::RegisterTypes();
    }
    // The world goes first, then the assets, then the folder. _services is still alive in this
    // body, as members are destroyed after it.
    ~Game() {
        World::Reset();
        Engine::Data::AssetDatabase::Reset();
        std::filesystem::remove_all(_data);
    }

    // A fresh world holding the main scene, or false with the reason in `state`.
    bool Start(benchmark::State& state) {
        // The services of the previous world are let go before that world is reset, and new ones
        // are installed further down. The data folder is not touched, so a navigation mesh kept by
        // an earlier load outlasts a Start() while the loaded assets don't.
        _services.Clear();
        World::Reset();
        Engine::Data::AssetDatabase::Reset();
        Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
        Engine::Data::InstallSceneSource();
        Physics::PhysicsScene::Install(_services, Physics::PhysicsSettings{});
        Navigation::NavigationScene::Install(_services);
        Animation::AnimationStage::Install(_services);
        Ragdoll::RagdollStage::Install(_services);
        UpdateSys::UpdateSystem::Reset();
        UpdateSys::TickUpdateSystem::Reset();
        UpdateSys::UpdateSystem::Init();
        UpdateSys::TickUpdateSystem::Init();
        Scene* main = SceneManager::CreateScene("Main");
        if (Result<void> loaded = Engine::Data::LoadSceneText(MainScene, "Main.json", *main); !loaded) {
            state.SkipWithError(loaded.Error().c_str());
            return false;
        }
        SceneManager::SetActiveScene(main);
        // The main scene gets a frame of its own here, so its first-frame work isn't counted in
        // the level's time.
        World::Step(FrameDt);
        return true;
    }
    // Loads the level and runs its first frame (the navigation mesh loads, the manager sets up).
    static bool LoadLevel(const std::string& name, benchmark::State& state) {
        if (SceneManager::LoadScene(name, LoadSceneMode::Additive) == nullptr) {
            state.SkipWithError(("level '" + name + "' did not load").c_str());
            return false;
        }
        World::Step(FrameDt);
        return FindObjectOfType<Levels::LevelManager>() != nullptr;
    }
    // Looks at the surface found in the world at the time of the call, so it is called after
    // LoadLevel(); with no surface it gives false.
    static bool FromCache() {
        const Navigation::NavMeshSurface* surface = FindObjectOfType<Navigation::NavMeshSurface>();
        return surface != nullptr && surface->LoadedFromCache();
    }

private:
    std::filesystem::path _data;
    DisposableGroup _services;
};

void BM_LevelLoadCold(benchmark::State& state) {
    Game game;
    const std::string level = LevelNames[state.range(0)];
    state.SetLabel(level);
    // The first load bakes the mesh and keeps it; every measured one reads it back.
    if (!game.Start(state) || !Game::LoadLevel(level, state)) {
        return;
    }
    for (auto _ : state) {
        // Start() drops the world and the assets outside the timing, so what is measured is
        // LoadLevel() alone: the scene and its templates loaded again, plus the first frame.
        state.PauseTiming();
        if (!game.Start(state)) {
            return;
        }
        state.ResumeTiming();
        if (!Game::LoadLevel(level, state)) {
            return;
        }
    }
    // Speaks for the last load only: 1 means its mesh was read from the file, 0 that the figure
    // can't be taken as a load from the file.
    state.counters["mesh_from_file"] = Game::FromCache() ? 1 : 0;
}
BENCHMARK(BM_LevelLoadCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_LevelLoadWarm(benchmark::State& state) {
    Game game;
    const std::string level = LevelNames[state.range(0)];
    state.SetLabel(level);
    // This first load fills the asset database, so the first measured one is already warm.
    if (!game.Start(state) || !Game::LoadLevel(level, state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Unlike the cold case there is no Start() here: the main scene, the services and the
        // asset database stay through the iterations, and only the level is taken out. The step
        // after it runs a frame outside the timing before the level is loaded again.
        SceneManager::UnloadScene(level);
        World::Step(FrameDt);
        state.ResumeTiming();
        if (!Game::LoadLevel(level, state)) {
            return;
        }
    }
    state.counters["mesh_from_file"] = Game::FromCache() ? 1 : 0;
}
BENCHMARK(BM_LevelLoadWarm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags, such as --benchmark_filter, out of argc and argv, so it has
    // to come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

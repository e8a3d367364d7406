// The game's own frames in a fight, headless: the main scene with the first level, its first
// control point activated and its enemies running at the player, everything the game wires in
// installed. Counts heap allocations per frame (the goal is none) after a warm-up.
#include "app/Wiring.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "game/core/Hub.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/LobbyScreen.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr float FrameDt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 30;

Engine::DisposableGroup& Services() {
    static Engine::DisposableGroup services;
    return services;
}

void BM_LevelFightFrame(benchmark::State& state) {
    static bool started = false;
    if (!started) {
        started = true;
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("sh_bench_levels_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        Engine::Application::SetPersistentDataPath(data.string());
        Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        App::RegisterTypes();
        App::InstallServices(Services());
        Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    }
    Profile::PlayerProfile::SetActualLevelIndex(0);
    if (Engine::SceneManager::LoadScene("main", Engine::LoadSceneMode::Single) == nullptr) {
        state.SkipWithError("the main scene did not load");
        return;
    }
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);
    // Play is pressed as soon as the lobby takes it; the first point's fight begins at once.
    const Levels::ControlPoint* point = nullptr;
    for (int i = 0; i < 120 && (point == nullptr || !point->IsActivated()); ++i) {
        Engine::World::Step(FrameDt);
        if (UI::Screens::LobbyScreen* lobby = Engine::FindObjectOfType<UI::Screens::LobbyScreen>();
            lobby != nullptr && lobby->CanStart()) {
            lobby->OnPlayBtnClicked();
        }
        const Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
        point = manager != nullptr ? manager->CurrentControlPoint() : nullptr;
    }
    if (point == nullptr || !point->IsActivated()) {
        state.SkipWithError("the fight did not start");
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
        Engine::World::Step(FrameDt);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        Engine::World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    int alive = 0;
    for (const auto& enemy : point->AllEnemies()) {
        alive += enemy.Get() != nullptr ? 1 : 0;
    }
    state.counters["enemies"] = alive;
    Engine::World::Reset();
}
// A fixed number of frames: the enemies reach the player a few seconds in.
BENCHMARK(BM_LevelFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(120);

} // namespace

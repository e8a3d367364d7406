// The game's own frames in a fight, headless: the main scene with the first level, its first
// control point activated and its enemies running at the player, everything the game wires in
// installed. Counts heap allocations per frame (the goal is none) after a warm-up. The drawn variant
// renders such frames offscreen (scene and canvas), in the first fights of levels 1 and 3, and
// reports draw calls and the CPU ms of a frame's step.
#include "app/Wiring.h"
#include "bench/AllocationCounter.h"
#include "bench/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/CanvasSystem.h"
#include "game/core/Hub.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/LobbyScreen.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr float FrameDt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 30;

Engine::DisposableGroup& Services() {
    static Engine::DisposableGroup services;
    return services;
}

// The main scene loaded with level 1 and its first fight running, warmed up; null (and the state
// skipped) when it doesn't get there.
const Levels::ControlPoint* StartFight(benchmark::State& state, int levelIndex = 0) {
    static bool started = false;
    if (!started) {
        started = true;
        static const Bench::TempFolder folder("sh_bench_levels");
        const std::filesystem::path& data = folder.Path();
        std::filesystem::remove_all(data);
        Engine::Application::SetPersistentDataPath(data.string());
        Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        App::RegisterTypes();
        App::InstallServices(Services());
        Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    }
    Profile::PlayerProfile::SetActualLevelIndex(levelIndex);
    if (Engine::SceneManager::LoadScene("main", Engine::LoadSceneMode::Single) == nullptr) {
        state.SkipWithError("the main scene did not load");
        return nullptr;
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
        return nullptr;
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
        Engine::World::Step(FrameDt);
    }
    return point;
}

int Alive(const Levels::ControlPoint& point) {
    int alive = 0;
    for (const auto& enemy : point.AllEnemies()) {
        alive += enemy.Get() != nullptr ? 1 : 0;
    }
    return alive;
}

void BM_LevelFightFrame(benchmark::State& state) {
    const Levels::ControlPoint* point = StartFight(state);
    if (point == nullptr) {
        return;
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        Engine::World::Step(FrameDt);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["enemies"] = Alive(*point);
    Engine::World::Reset();
}
// A fixed number of frames: the enemies reach the player a few seconds in.
BENCHMARK(BM_LevelFightFrame)->Unit(benchmark::kMicrosecond)->Iterations(120);

void BM_LevelFightFrameDrawn(benchmark::State& state) {
    Engine::Platform::WindowSettings settings;
    settings.Mode = Engine::Platform::DisplayMode::Offscreen;
    settings.VSync = false;
    Engine::Platform::WindowResult created = Engine::Platform::Window::Create(settings);
    if (!created.Created) {
        state.SkipWithError(created.Error.c_str());
        return;
    }
    std::unique_ptr<Engine::Platform::Window> window = std::move(created.Created);
    Engine::Render::RenderScene& render = Engine::Render::RenderScene::Get();
    std::string error;
    if (!render.CreateRenderer(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (const Levels::ControlPoint* point = StartFight(state, static_cast<int>(state.range(0)))) {
        // The CPU side of the frame: game, scene and canvas draw submission. llvmpipe rasterises in
        // glFinish, which a phone's GPU does apart, so it stays out of the figure.
        double cpuSeconds = 0.0;
        std::uint64_t allocations = 0;
        int drawCalls = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            const std::uint64_t before = Bench::AllocationCount();
            Engine::World::Step(FrameDt);
            allocations += Bench::AllocationCount() - before;
            cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            drawCalls = render.LastFrameStats().DrawCalls + Engine::UI::CanvasSystem::Get().LastDrawCalls();
            glFinish();
            window->SwapBuffers();
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / frames;
        state.counters["draw_calls"] = drawCalls;
        state.counters["scene_draw_calls"] = render.LastFrameStats().DrawCalls;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["enemies"] = Alive(*point);
        Engine::World::Reset();
    }
    Engine::UI::CanvasSystem::Get().DestroyRenderer();
    render.DestroyRenderer();
}
// The first fights of level 1 and of level 3.
BENCHMARK(BM_LevelFightFrameDrawn)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace

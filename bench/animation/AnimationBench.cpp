// 30 enemies animated from the shipped assets: the time column is one frame of all 30; the counter
// gives heap allocations per frame.
#include "bench/AllocationCounter.h"
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/AssetLoader.h"
#include "engine/animation/Registration.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

using namespace Engine::Animation;
using Engine::Data::AssetDatabase;

// Loads one asset by its path under the asset root. On failure it prints the error and returns
// null. The root and the types are set on every call, so the loads can come in any order. Callers
// borrow the pointer and do not free it.
template <typename T>
const T* Asset(const std::string& path) {
    AssetDatabase::SetRoot(SH_ASSET_ROOT);
    RegisterTypes();
    const auto loaded = AssetDatabase::Load<T>(path);
    if (!loaded) {
        std::fprintf(stderr, "%s\n", loaded.Error().c_str());
    }
    return loaded ? loaded.Value() : nullptr;
}
constexpr int Characters = 30;
constexpr float FrameDt = 1.0f / 60.0f;

// The parameter vectors run parallel to Animators: index i in each belongs to character i, so they
// must grow together.
struct Crowd {
    std::vector<AnimatorRuntime> Animators;
    std::vector<ParameterId> Moving, Fire, Hit, Dead;
    const OverrideSet* Shield = nullptr;
    float Sink = 0.0f;
    int Frame = 0;

    bool Load() {
        const auto* rig = Asset<Skeleton>("animation/humanoid/Humanoid.rig.json");
        const auto* clips = Asset<ClipLibrary>("animation/humanoid/clips");
        const auto* controller = Asset<AnimatorController>("animation/Enemy.controller.json");
        Shield = Asset<OverrideSet>("animation/Shield.overrides.json");
        // All four assets are checked before the first runtime is created, so a failed load leaves
        // no partly filled crowd.
        if (!rig || !clips || !controller || !Shield) {
            return false;
        }
        for (int i = 0; i < Characters; ++i) {
            auto a = AnimatorRuntime::Create({rig, controller, clips});
            if (!a) {
                std::fprintf(stderr, "%s\n", a.Error().c_str());
                return false;
            }
            Animators.push_back(std::move(a.Value()));
            // This reference is good only until the next push_back, which may move the elements,
            // so it is used within this pass alone.
            AnimatorRuntime& added = Animators.back();
            Moving.push_back(added.FindParameter("IsMoving"));
            Fire.push_back(added.FindParameter("IsFire"));
            Hit.push_back(added.FindParameter("Hit"));
            Dead.push_back(added.FindParameter("IsDead"));
            // Bind the shield set once up front, as a level's load would.
            (void)added.SetOverrideSet(Shield);
            (void)added.SetOverrideSet(i % 3 == 0 ? Shield : nullptr);
            // Staggers the starting times: character 10 begins 0.7 seconds in, so the crowd does
            // not animate in step.
            added.Advance(static_cast<float>(i) * 0.07f);
        }
        return true;
    }

    // A fight's worth of variety: moving, hits, fire, deaths and respawns, shield swaps.
    void Frame60() {
        ++Frame;
        for (size_t i = 0; i < Animators.size(); ++i) {
            AnimatorRuntime& a = Animators[i];
            // Shifts each character's script by 17 frames, so the last one (29) runs 493 frames
            // ahead of the first and their events fall on different frames.
            const int f = Frame + static_cast<int>(i) * 17;
            a.SetBool(Moving[i], (f / 90) % 2 == 0);
            if (f % 45 == 0) {
                a.SetTrigger(Hit[i]);
            }
            // On for 200 frames out of every 800: f from 200 to 399 gives 1 after the division,
            // and the next such stretch starts at 1000.
            a.SetBool(Fire[i], (f / 200) % 4 == 1);
            // Death comes at 500 and the reset at 600, so a character has 100 frames to play its
            // death.
            if (f % 600 == 500) {
                a.SetBool(Dead[i], true);
            }
            if (f % 600 == 0) {
                a.Reset();
                (void)a.SetOverrideSet(i % 2 == 0 ? Shield : nullptr);
            }
            a.Update(FrameDt);
            // Nothing here reads the events, so they are dropped each frame instead of being
            // carried into the next.
            a.ClearEvents();
            // Reading a bone and summing it gives the pose a use; the sum is handed to
            // DoNotOptimize at the end.
            Sink += a.CurrentPose().Bones[0].Position.y;
        }
    }
};

void BM_AnimateCrowd(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.Load()) {
        state.SkipWithError("assets failed to load");
        return;
    }
    // Any 600 frames in a row contain every value of f % 600, so each character dies and resets
    // once before measuring starts.
    for (int i = 0; i < 600; ++i) {
        crowd.Frame60(); // warm up: every state and both clip sets visited
    }
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        crowd.Frame60();
    }
    // Read right after the loop, because filling in the counters below can itself allocate.
    const auto allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["characters"] = Characters;
    benchmark::DoNotOptimize(crowd.Sink);
}
BENCHMARK(BM_AnimateCrowd)->Unit(benchmark::kMicrosecond);

void BM_LoadEnemyAssets(benchmark::State& state) {
    AssetDatabase::SetRoot(SH_ASSET_ROOT);
    for (auto _ : state) {
        // Calls the loader directly instead of AssetDatabase::Load, so every iteration asks for
        // the clip library itself; the rig and controller are not part of this time.
        auto clips = LoadClipLibrary("animation/humanoid/clips");
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(BM_LoadEnemyAssets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

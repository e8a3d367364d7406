// 1,000 running tweens on 1,000 scene objects. BM_StepTweens times the tween step alone (the time
// column is one step of all of them; ns_per_tween divides it); BM_FrameWithTweens runs whole frames
// through the frame loop. Both count heap allocations per step.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::Tween;

constexpr int TweenCount = 1000;
constexpr float FrameDt = 1.0f / 60.0f;

// A mix like a busy screen: moves, scales, rotations, paths and sequences, all looping.
void StartTweens(DisposableGroup& services) {
    World::Reset();
    Install(services);
    Log::SetConsoleEnabled(false);
    Scene* scene = SceneManager::CreateScene("Bench");
    const std::vector<glm::vec3> path = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    for (int i = 0; i < TweenCount; ++i) {
        GameObject* o = GameObject::Create("Tweened", scene);
        const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
        switch (i % 5) {
        case 0:
            MoveLocal(*o, {1, 2, 3}, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Scale(*o, 2.f, d).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
            break;
        case 2:
            RotateLocal(*o, {0, 180, 0}, d).SetEase(Ease::InOutSine).SetLoops(-1);
            break;
        case 3:
            MovePath(*o, path, d, PathType::Linear).SetEase(Ease::Linear).SetLoops(-1);
            break;
        case 4: {
            // A sequence counts as one running tween here.
            auto seq = NewSequence();
            seq.Append(Scale(*o, 0.7f, d * 0.5f))
                .Join(MoveLocal(*o, {0, 1, 0}, d * 0.5f))
                .Append(Scale(*o, 0.f, d * 0.5f));
            seq.SetLoops(-1, LoopType::Yoyo);
            break;
        }
        }
    }
}

void BM_StepTweens(benchmark::State& state) {
    DisposableGroup services;
    StartTweens(services);
    for (int i = 0; i < 120; ++i) {
        StepAll(FrameDt, FrameDt); // warm up: every tween has started and looped
    }
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        StepAll(FrameDt, FrameDt);
    }
    const auto allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * TweenCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["tweens"] = TweenCount;
    World::Reset();
}
BENCHMARK(BM_StepTweens)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweens(benchmark::State& state) {
    DisposableGroup services;
    StartTweens(services);
    for (int i = 0; i < 120; ++i) {
        World::Step(FrameDt);
    }
    const auto before = Bench::AllocationCount();
    for (auto _ : state) {
        World::Step(FrameDt);
    }
    const auto allocations = Bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["tweens"] = TweenCount;
    World::Reset();
}
BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

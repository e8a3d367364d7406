#pragma once
// Scene pieces for the component-layer frame benchmarks. Each rig adds its objects to one scene
// text, installs the process-wide scenes it needs, finds its objects once the scene has loaded and
// drives them once per frame, so the combined frame is just the rigs side by side.
//
// Pointers into the scene are kept across frames only because nothing in these scenes is destroyed
// while a benchmark runs.
#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
}
namespace Engine::Physics {
class Rigidbody;
}
namespace Engine::Navigation {
class NavMeshAgent;
}
namespace Engine::UI {
class Text;
class CanvasGroup;
class Button;
class EventSystem;
} // namespace Engine::UI
namespace Engine::Ragdoll {
class RagdollController;
}
namespace Engine::Render {
class ParticleSystem;
}
namespace Audio {
class AudioEvent;
}

namespace ComponentBench {

constexpr float FrameDt = 1.0f / 60.0f;
constexpr int WarmUpFrames = 600;

// A fresh world with every component type registered, the update systems started and the asset
// root set to the shipped assets.
void ResetWorld();
// Loads `objects` (comma-separated scene objects) as one additive scene; null with a message on
// stderr when it doesn't load.
Engine::Scene* LoadScene(const std::string& objects);

// 32 looping 3D sources circling the listener, and one pooled one-shot per frame.
class AudioRig {
public:
    static constexpr int Sources = 32;
    void Install(Engine::DisposableGroup& services);
    void AppendObjects(std::string& objects) const;
    bool Bind(Engine::Scene& scene);
    void Frame(int frame);
    int PlayingSources() const;
    int PooledInUse() const;
    // In use and available: the pool's high-water mark.
    int PoolSize() const;

private:
    std::vector<Engine::GameObject*> _emitters;
    std::vector<Engine::AudioSource*> _sources;
    const ::Audio::AudioEvent* _oneShot = nullptr;
};

// A canvas with 100 images, 20 changing number texts under a fading group and a button pressed
// every few frames; the frame's triangles are built headless.
class UiRig {
public:
    static constexpr int Images = 100;
    static constexpr int Texts = 20;
    static constexpr int PressEvery = 6;
    void Install(Engine::DisposableGroup& services);
    void AppendObjects(std::string& objects) const;
    bool Bind(Engine::Scene& scene);
    // Before the frame: texts, fade and pointer input.
    void Frame(int frame);
    // After the frame: what the Canvas stage with a renderer would build.
    void Build();
    int Clicks() const { return _clicks; }
    std::size_t Vertices() const;

private:
    std::vector<Engine::UI::Text*> _texts;
    Engine::UI::CanvasGroup* _fader = nullptr;
    Engine::GameObject* _button = nullptr;
    glm::vec2 _press{0.0f};
    int _clicks = 0;
    Engine::Subscription _click;
    bool _held = false;
};

// 30 bodies tumbling on a floor (one kicked up every few frames so something always lands on
// something), 200 raycasts and 20 box overlaps per frame, and 10 agents walking between corners
// of the floor's navigation mesh.
class PhysicsRig {
public:
    static constexpr int Bodies = 30;
    static constexpr int Raycasts = 200;
    static constexpr int Overlaps = 20;
    static constexpr int Agents = 10;
    void Install(Engine::DisposableGroup& services);
    void AppendObjects(std::string& objects) const;
    bool Bind(Engine::Scene& scene);
    void Frame(int frame);
    std::uint64_t Hits() const { return _hits; }
    int AwakeBodies() const;
    int WalkingAgents() const;

private:
    std::vector<Engine::Physics::Rigidbody*> _bodies;
    std::vector<Engine::Navigation::NavMeshAgent*> _agents;
    std::vector<int> _legs;
    std::uint64_t _hits = 0;
};

// Ten humanoids from the shipped template, animated, with ragdolls (three knocked down whenever
// they stand), 100 looping tweens and 5 looping particle systems.
class CharactersRig {
public:
    static constexpr int Characters = 10;
    static constexpr int Knocked = 3;
    static constexpr int Tweens = 100;
    static constexpr int ParticleSystems = 5;
    void Install(Engine::DisposableGroup& services);
    void AppendObjects(std::string& objects) const;
    bool Bind(Engine::Scene& scene);
    void Frame(int frame);
    int Particles();
    int OffBalance() const;

private:
    std::vector<Engine::Ragdoll::RagdollController*> _ragdolls;
    std::vector<Engine::Render::ParticleSystem*> _particles;
};

// Runs `frame` for the warm-up, then times it per benchmark iteration and reports heap allocations
// per frame (counted around the frame only).
template <class Frame>
std::uint64_t MeasureFrames(benchmark::State& state, Frame&& frame) {
    int n = 0;
    for (; n < WarmUpFrames; ++n) {
        frame(n);
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = Bench::AllocationCount();
        frame(n++);
        allocations += Bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    return allocations;
}

} // namespace ComponentBench

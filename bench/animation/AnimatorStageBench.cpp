// 30 enemies in a scene, each an "Animator" component on the shipped humanoid rig: the time column
// is one run of the animation stage (step, pose the bones, deliver events); the counter gives heap
// allocations per frame.
#include "bench/AllocationCounter.h"
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AssetLoader.h"
#include "engine/animation/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::Animation;

constexpr int Enemies = 30;
constexpr float FrameDt = 1.0f / 60.0f;

// Writes the bones under the given parent as a JSON list without its brackets, calling itself for
// each bone's children. Passing -1 starts at the bones that have no parent. A bone without
// children yields an empty string, which ends the recursion and leaves "children": [].
std::string BonesJson(const Skeleton& rig, int parent) {
    std::string out;
    for (int i = 0; i < rig.BoneCount(); ++i) {
        if (rig.Parent(i) == parent) {
            // An empty result means this is the first sibling, so no comma is written. Doubled
            // braces are how fmt prints a single one.
            out += fmt::format(R"({}{{"name": "{}", "children": [{}]}})", out.empty() ? "" : ",",
                               rig.BoneName(i), BonesJson(rig, i));
        }
    }
    return out;
}

// Brings a dead enemy back, as a pool would.
class Respawner : public Component, public IAnimationEventReceiver {
public:
    // Answers true only for "DeathEnd"; any other event name is turned down with false and changes
    // nothing.
    bool OnAnimationEvent(std::string_view method, const FiredEvent&) override {
        if (method != "DeathEnd") {
            return false;
        }
        ++Deaths;
        // Needs an Animator on the same object. Fight::Load ensures that by adding this component
        // to each animator's owner.
        Owner().GetComponent<Animator>()->ResetAnimation();
        return true;
    }
    int Deaths = 0;
};

// Sets up the scene and then scripts it. Respawners and the parameter vectors follow the order of
// Animators, so one index means one enemy throughout. Services is a member so that the installed
// stage lasts as long as the fight.
struct Fight {
    std::vector<Animator*> Animators;
    std::vector<Respawner*> Respawners;
    std::vector<ParameterId> Moving, Fire, Hit, Dead;
    const OverrideSet* Shield = nullptr;
    int Frame = 0;
    DisposableGroup Services;

    bool Load() {
        // The world is reset before the stage is installed, and the types are registered before
        // any asset or scene names them.
        World::Reset();
        AnimationStage::Install(Services);
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        RegisterTypes();
        const auto rig = Data::AssetDatabase::Load<Skeleton>("animation/humanoid/Humanoid.rig.json");
        const auto shield = Data::AssetDatabase::Load<OverrideSet>("animation/Shield.overrides.json");
        if (!rig || !shield) {
            std::fprintf(stderr, "%s%s\n", rig.Error().c_str(), shield.Error().c_str());
            return false;
        }
        Shield = shield.Value();
        // All enemies share one rig, so the bone text is made once and pasted into each of them.
        const std::string bones = BonesJson(*rig.Value(), -1);
        std::string objects;
        for (int i = 0; i < Enemies; ++i) {
            // Enemies stand six to a row: number 13 is at x = 1, z = 2. Every third one starts
            // with the shield set, ten of the thirty.
            objects += fmt::format(
                R"({}{{"name": "Enemy {}", "position": [{}, 0, {}], "children": [{{"name": "Model",
                "rotation": [0, 180, 0], "components": [{{"type": "Animator",
                "_controller": "animation/Enemy.controller.json", "_rig": "animation/humanoid/Humanoid.rig.json",
                "_clips": "animation/humanoid/clips"{}}}], "children": [{}]}}]}})",
                i ? "," : "", i, i % 6, i / 6,
                i % 3 == 0 ? R"(, "_overrideSet": "animation/Shield.overrides.json")" : "", bones);
        }
        const std::string text = R"({"objects": [)" + objects + "]}";
        // The text is captured by value because the source is handed to SceneManager, while the
        // local string ends with this function.
        SceneManager::SetSceneSource([text](const std::string&, Scene& scene) {
            return Data::LoadSceneText(text, "Fight.json", scene);
        });
        if (SceneManager::LoadScene("Fight", LoadSceneMode::Additive) == nullptr) {
            std::fprintf(stderr, "the fight scene did not load\n");
            return false;
        }
        // The order of the result is not tied to the enemy names, so index i need not be "Enemy
        // i". The other vectors are filled from this one to stay in line.
        FindObjectsOfType(Animators);
        for (Animator* a : Animators) {
            if (!a->IsReady()) {
                return false;
            }
            Respawners.push_back(a->Owner().AddComponent<Respawner>());
            Moving.push_back(a->FindParameter("IsMoving"));
            Fire.push_back(a->FindParameter("IsFire"));
            Hit.push_back(a->FindParameter("Hit"));
            Dead.push_back(a->FindParameter("IsDead"));
        }
        // Exactly 30 animators must be found; with more or fewer, the reported time would not be
        // for the stated crowd.
        return static_cast<int>(Animators.size()) == Enemies;
    }

    // Moving, hits, fire, deaths (respawned by their end event) and shield swaps.
    void Drive() {
        // Only sets parameters and override sets. Time moves on in World::Step during the warm-up
        // and in AnimationStage::Run during the measurement.
        ++Frame;
        for (size_t i = 0; i < Animators.size(); ++i) {
            Animator& a = *Animators[i];
            const int f = Frame + static_cast<int>(i) * 17;
            a.SetBool(Moving[i], (f / 90) % 2 == 0);
            if (f % 45 == 0) {
                a.SetTrigger(Hit[i]);
            }
            a.SetBool(Fire[i], (f / 200) % 4 == 1);
            // Nothing in this method revives the enemy: the animation has to reach its "DeathEnd"
            // event, which makes Respawner reset it.
            if (f % 600 == 500) {
                a.SetBool(Dead[i], true);
            }
            if (f % 600 == 0) {
                a.SetOverrideSet(i % 2 == 0 ? Shield : nullptr);
            }
        }
    }
};

void BM_AnimationStage30Enemies(benchmark::State& state) {
    Fight fight;
    if (!fight.Load()) {
        state.SkipWithError("the fight did not load");
        return;
    }
    // The 1,200 frames cover two full rounds of the 600-frame death script for every enemy. Here
    // the whole world steps, while the timed loop runs just the animation stage.
    for (int i = 0; i < 1200; ++i) { // warm up: every state, both clip sets, deaths and respawns
        fight.Drive();
        World::Step(FrameDt);
    }
    std::uint64_t stageAllocations = 0;
    std::uint64_t drivingAllocations = 0;
    for (auto _ : state) {
        // Driving the enemies is kept out of the time, and its allocations go into a total of
        // their own, so neither is charged to the stage.
        state.PauseTiming();
        const auto beforeDrive = Bench::AllocationCount();
        fight.Drive();
        drivingAllocations += Bench::AllocationCount() - beforeDrive;
        state.ResumeTiming();
        // Read again after timing resumes, so that allocations between the two sections are not
        // counted for the stage.
        const auto before = Bench::AllocationCount();
        AnimationStage::Run(FrameDt);
        stageAllocations += Bench::AllocationCount() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(stageAllocations) / frames;
    state.counters["driving_allocs_per_frame"] = static_cast<double>(drivingAllocations) / frames;
    state.counters["animators"] = AnimationStage::AnimatorCount();
    int deaths = 0;
    // Summed before the world is reset, while the Respawner components these pointers refer to
    // still exist.
    for (const Respawner* r : fight.Respawners) {
        deaths += r->Deaths;
    }
    state.counters["death_events"] = deaths; // proves events were delivered
    World::Reset();
}
BENCHMARK(BM_AnimationStage30Enemies)->Unit(benchmark::kMillisecond);

} // namespace

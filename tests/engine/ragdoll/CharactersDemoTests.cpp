// demo_characters: idling and running characters that a hitter strikes, and one that dies.
#include "app/demos/CharactersDemo.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "engine/ui/Registration.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Animation;
using namespace Engine::Ragdoll;

// Plays the demo scene for twelve simulated seconds and counts falls and recoveries by character
// name. Types are registered before the scene loads, because its components are created from their
// type names. The limits are mostly lower bounds: they show that the demo is lively without fixing
// the exact course of the simulation.
TEST(CharactersDemo, CharactersStaggerFallGetUpAndOneDies) {
    TestHarness::ResetWorld();
    Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
    Animation::RegisterTypes();
    Render::RegisterTypes();
    UI::RegisterTypes();
    Physics::RegisterTypes();
    Ragdoll::RegisterTypes();
    TestHarness::InstallService(Physics::PhysicsScene::Install, Engine::Physics::PhysicsSettings{});
    TestHarness::InstallService(Animation::AnimationStage::Install);
    TestHarness::InstallService(Ragdoll::RagdollStage::Install);
    Demos::RegisterCharactersDemo();
    Data::InstallSceneSource();
    Scene* scene = TestHarness::LoadSceneFile("demo_characters");
    ASSERT_NE(scene, nullptr);

    std::vector<RagdollController*> ragdolls;
    FindObjectsOfType(ragdolls);
    ASSERT_EQ(ragdolls.size(), 5u);
    std::map<std::string, int> lost;
    std::map<std::string, int> regained;
    // The handlers write to the two maps by reference. Declared after them, the subscriptions are
    // destroyed first, so no handler outlives its map.
    std::vector<Subscription> subs;
    for (RagdollController* r : ragdolls) {
        EXPECT_TRUE(r->IsBuilt()) << r->Owner().Name();
        // Captured by value, so the handlers don't need to ask the controller for its name.
        const std::string name = r->Owner().Name();
        subs.push_back(r->LoseBalance().Subscribe([&lost, name] { ++lost[name]; }));
        subs.push_back(r->RegainBalance().Subscribe([&regained, name] { ++regained[name]; }));
    }
    TestHarness::StepSeconds(1.0f);
    auto* runner = scene->Find("Runner");
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->GetComponentInChildren<Animator>()->CurrentStateName(), "Run");

    TestHarness::StepSeconds(11.0f);
    int falls = 0;
    int getUps = 0;
    for (const auto& [name, count] : lost) {
        falls += count;
        // The lookup adds a zero for a character that never got up, which keeps the next
        // comparison valid.
        getUps += regained[name];
        // One recovery may be missing, because a character can be down when time runs out or can
        // have died. With three falls, at least two recoveries are needed.
        EXPECT_GE(regained[name], count - 1) << name << " stayed down";
    }
    EXPECT_GE(falls, 2);
    EXPECT_GE(getUps, 1);
    auto* hitter = FindObjectOfType<Demos::TapHitter>();
    ASSERT_NE(hitter, nullptr);
    EXPECT_GE(hitter->Hits(), 5);
    auto* doomed = scene->Find("Doomed");
    ASSERT_NE(doomed, nullptr);
    EXPECT_EQ(doomed->GetComponent<RagdollController>()->State(), RagdollState::Dead);
    TestHarness::ResetWorld();
}

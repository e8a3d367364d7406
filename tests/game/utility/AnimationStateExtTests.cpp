/*
 * Takes a real character from Idle to Run and checks what the helpers report about its layer,
 * state and blending along the way. The fixture sets the asset root, registers the component types
 * and installs the physics, animation and ragdoll services before the template is instantiated.
 * Setting a flag on the animator asks for the change and the following frames carry it out, so the
 * expectations depend on the steps before them.
 */
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "game/utility/AnimationStateExt.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

using namespace Utility::AnimationStateExt;

namespace {

class AnimationStateExtTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Engine::Animation::RegisterTypes();
        Engine::Render::RegisterTypes();
        Engine::Physics::RegisterTypes(); // the humanoid carries its ragdoll
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Animation::AnimationStage::Install);
        TestHarness::InstallService(Engine::Ragdoll::RagdollStage::Install);
        Engine::Ragdoll::RegisterTypes();
    }
    void TearDown() override { TestHarness::ResetWorld(); }
};

} // namespace

TEST_F(AnimationStateExtTest, CurrentStateAndTransitionsOfTheEnemyController) {
    // The humanoid template: its rig, the enemy controller and its ragdoll.
    Engine::Scene* scene = Engine::SceneManager::CreateScene("Test");
    const auto humanoid =
        Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/characters/Humanoid.json");
    // Stops with the loader's own message, since the next line dereferences the template.
    ASSERT_TRUE(humanoid) << humanoid.Error();
    Engine::GameObject* character = Engine::Data::Instantiate(*humanoid.Value(), nullptr, scene);
    ASSERT_NE(character, nullptr);
    auto* animator = character->GetComponentInChildren<Engine::Animation::Animator>();
    ASSERT_NE(animator, nullptr);
    // Gives the animator a frame to enter its first state before it is asked about.
    TestHarness::Step(1, 0.05f);

    EXPECT_EQ(GetCurrentLayer(*animator), 0);
    EXPECT_TRUE(IsPlayingState(*animator, StateHash("Idle")));
    EXPECT_FALSE(IsPlayingState(*animator, StateHash("Run")));
    EXPECT_FALSE(IsPlayingState(*animator, StateHash("Idle"), 1)); // there is no second layer
    EXPECT_FALSE(IsTransitioning(*animator));

    animator->SetBool("IsMoving", true);
    // The short step lands inside the blend; a long one could pass right over it.
    TestHarness::Step(1, 0.02f);
    EXPECT_TRUE(IsTransitioning(*animator));
    // Thirty steps make 1.5 seconds, enough for the blend to end.
    TestHarness::Step(30, 0.05f);
    EXPECT_FALSE(IsTransitioning(*animator));
    EXPECT_TRUE(IsPlayingState(*animator, StateHash("Run")));
    // The second name is put together at run time, so equal hashes show that the characters count
    // and not the address of a literal.
    EXPECT_EQ(StateHash("Run"), StateHash(std::string("R") + "un")); // stable for stored ids
}

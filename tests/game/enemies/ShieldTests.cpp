// A shield on a real humanoid enemy: its animation set from the shield's start until it breaks.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/OverrideSet.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "game/enemies/Registration.h"
#include "game/enemies/protection/Shield.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

namespace {

// Follows the override set that a shield puts on the body's animator when it starts and that goes
// away when it breaks. SetUp registers the component types and installs the physics, animation and
// ragdoll services before a scene is loaded, since the scene names those types and the steps drive
// those services. The second test leaves out the body and checks that the shield reports this and
// can still be broken.
class ShieldTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        // The humanoid template and the override set come from the game's own assets, and their
        // paths are relative to this root.
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Physics::RegisterTypes();
        Engine::Render::RegisterTypes();
        Engine::Animation::RegisterTypes();
        Engine::Ragdoll::RegisterTypes();
        Enemies::RegisterTypes();
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Animation::AnimationStage::Install);
        TestHarness::InstallService(Engine::Ragdoll::RagdollStage::Install);
    }
    void TearDown() override { TestHarness::ResetWorld(); }
};

} // namespace

TEST_F(ShieldTest, TheBodyCarriesTheShieldAnimationsUntilTheShieldBreaks) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Enemy", "components": [{"type": "EnemyModel"},
         {"type": "EnemyBody", "_model": "Enemy", "_animator": "Enemy/Body/Model", "_ragdoll": "Enemy/Body",
          "_animatedHipsRoot": "Enemy/Body/Model/Hips", "_middleSpine": "Enemy/Body/Model/Hips"}],
       "children": [{"template": "templates/characters/Humanoid.json", "name": "Body"},
                    {"name": "Shield", "components": [{"type": "Shield", "_maxHealth": 20, "_gradualBreaking": false,
                       "_animatorController": "animation/Shield.overrides.json"}]}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* animator = scene->Find("Enemy/Body/Model")->GetComponent<Engine::Animation::Animator>();
    auto* shield = scene->Find("Enemy/Shield")->GetComponent<Enemies::Protection::Shield>();
    // Comparing pointers below works because loading the same path again gives the object the
    // shield itself uses.
    const auto set =
        Engine::Data::AssetDatabase::Load<Engine::Animation::OverrideSet>("animation/Shield.overrides.json");
    ASSERT_TRUE(set) << set.Error();

    // The set and the clip are checked only after stepping, because components start and the
    // animator picks its clip during steps.
    TestHarness::Step(3, 0.02f);
    EXPECT_EQ(animator->ActiveOverrideSet(), set.Value());
    EXPECT_EQ(animator->CurrentClipName(), "ShieldIdle");

    shield->TakeDamage(10, Data::ElementType::Other);
    TestHarness::Step(1, 0.02f);
    EXPECT_EQ(animator->ActiveOverrideSet(), set.Value()) << "a dented shield is still carried";

    shield->TakeDamage(10, Data::ElementType::Other);
    EXPECT_FALSE(shield->IsAlive());
    // The set is gone as soon as TakeDamage returns; the clip is read one step later, when the
    // animator has had an update to act on it.
    EXPECT_EQ(animator->ActiveOverrideSet(), nullptr) << "back to the default set";
    TestHarness::Step(1, 0.02f);
    EXPECT_EQ(animator->CurrentClipName(), "Idle");
}

TEST_F(ShieldTest, AShieldWithoutABodySaysSoAndStillBreaks) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [{"name": "Lonely", "components": [
        {"type": "Shield", "_maxHealth": 5, "_animatorController": "animation/Shield.overrides.json"}]}]})");
    ASSERT_NE(scene, nullptr);
    // The report is made while the shield starts, so a step has to come before the log is read.
    TestHarness::Step(1, 0.02f);
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Shield:: (Lonely)"), std::string::npos) << errors[0];
    auto* shield = scene->Find("Lonely")->GetComponent<Enemies::Protection::Shield>();
    // The hit takes all 5 health, and the shield has no shards listed, so breaking must also work
    // with an empty list.
    shield->TakeDamage(5, Data::ElementType::Other);
    EXPECT_FALSE(shield->IsAlive());
}

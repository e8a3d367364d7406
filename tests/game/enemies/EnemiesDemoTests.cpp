// The demo_enemies scene plays every step on the shipped enemies and starts over with fresh ones.
#include "app/demos/EnemiesDemo.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/audio/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "engine/ui/Registration.h"
#include "game/audio/Registration.h"
#include "game/data/Registration.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/Registration.h"
#include "game/enemies/protection/ProtectiveElement.h"
#include "game/fx/Registration.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

namespace {

class EnemiesDemoTest : public testing::Test {
protected:
    void SetUp() override {
        _previousDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath("");
        TestHarness::ResetGame();
        Physics::RegisterTypes();
        Navigation::RegisterTypes();
        Render::RegisterTypes();
        Engine::UI::RegisterTypes();
        Animation::RegisterTypes();
        Ragdoll::RegisterTypes();
        Engine::Audio::RegisterTypes();
        Pooling::RegisterTypes();
        ::Data::RegisterTypes();
        FX::RegisterTypes();
        ::Audio::RegisterTypes();
        Levels::DynamicObjectsHandler::RegisterType();
        Enemies::RegisterTypes();
        Demos::RegisterEnemiesDemo();
        TestHarness::InstallService(Physics::PhysicsScene::Install, Physics::PhysicsSettings{});
        TestHarness::InstallService(Navigation::NavigationScene::Install);
        TestHarness::InstallService(Animation::AnimationStage::Install);
        TestHarness::InstallService(Ragdoll::RagdollStage::Install);
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
    }
    void TearDown() override {
        TestHarness::ResetGame();
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
        Engine::Data::AssetDatabase::Reset();
        Application::SetPersistentDataPath(_previousDataPath);
    }
    std::string _previousDataPath;
};

TEST_F(EnemiesDemoTest, EveryStepShowsOnItsEnemyAndTheRoundStartsOver) {
    Scene* scene = TestHarness::LoadSceneFile("demo_enemies");
    ASSERT_NE(scene, nullptr);
    auto* demo = FindObjectOfType<Demos::EnemiesDemo>();
    ASSERT_NE(demo, nullptr);
    TestHarness::Step(1);
    const std::vector<Weak<Enemies::Enemy>> first = demo->Spawned();
    ASSERT_EQ(first.size(), 8u);

    TestHarness::StepSeconds(4.2f);
    ASSERT_EQ(demo->StepsDone(), 7);
    auto enemy = [&](int i) { return first[static_cast<std::size_t>(i)].Get(); };
    for (int i : {1, 3, 6}) {
        ASSERT_NE(enemy(i), nullptr);
    }
    EXPECT_TRUE(enemy(6)->HasEffect(::Data::ElementType::Fire));
    EXPECT_TRUE(enemy(3)->HasEffect(::Data::ElementType::Electricity));
    EXPECT_TRUE(enemy(3)->IsImmobilized());
    EXPECT_TRUE(enemy(1)->HasEffect(::Data::ElementType::Water));
    // Puddles and the soul are out in the level's dynamic objects.
    ASSERT_NE(Levels::DynamicObjectsHandler::Instance(), nullptr);
    EXPECT_GE(Levels::DynamicObjectsHandler::Instance()->Count(), 2);
    // The armoured enemy's plates and the shield carrier's shield are broken.
    for (int i : {5, 6}) {
        ASSERT_NE(enemy(i), nullptr);
        std::vector<Enemies::Protection::ProtectiveElement*> armour;
        enemy(i)->Owner().GetComponentsInChildren(armour, true);
        ASSERT_FALSE(armour.empty()) << i;
        for (const auto* piece : armour) {
            EXPECT_FALSE(piece->IsAlive()) << i;
        }
    }
    ASSERT_NE(enemy(7), nullptr);
    EXPECT_TRUE(enemy(7)->IsDissolved());
    EXPECT_FALSE(enemy(7)->IsAlive());
    ASSERT_NE(enemy(4), nullptr);
    EXPECT_TRUE(enemy(4)->IsAlive()); // the soul was pulled from a living enemy

    TestHarness::StepSeconds(6.0f);
    EXPECT_EQ(demo->Rounds(), 1);
    ASSERT_EQ(demo->Spawned().size(), 8u);
    for (const Weak<Enemies::Enemy>& fresh : demo->Spawned()) {
        ASSERT_NE(fresh.Get(), nullptr);
        EXPECT_TRUE(fresh.Get()->IsAlive());
        EXPECT_FALSE(fresh.Get()->IsDissolved());
    }
    for (const Weak<Enemies::Enemy>& old : first) {
        EXPECT_EQ(old.Get(), nullptr);
    }
}

} // namespace

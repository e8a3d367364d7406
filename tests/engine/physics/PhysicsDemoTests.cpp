#include "app/demos/PhysicsDemo.h"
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
#include "tests/support/Harness.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace {

class PhysicsDemoTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_TEST_ASSET_ROOT);
        // The baked mesh is kept under the data path: keep it out of the working directory.
        _dataDir = Testing::ProcessTempPath("physcomp_demo_test");
        std::filesystem::remove_all(_dataDir);
        _previousDataPath = Application::PersistentDataPath();
        Application::SetPersistentDataPath(_dataDir.string());
        Physics::RegisterTypes();
        Navigation::RegisterTypes();
        Render::RegisterTypes();
        UI::RegisterTypes();
        TestHarness::InstallService(Physics::PhysicsScene::Install, Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Navigation::NavigationScene::Install);
        Demos::RegisterPhysicsDemo();
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        Application::SetPersistentDataPath(_previousDataPath);
        std::filesystem::remove_all(_dataDir);
    }
    std::filesystem::path _dataDir;
    std::string _previousDataPath;
};

// The scene as the headless game runs it: 300 frames at 60 Hz, with no error on the way.
TEST_F(PhysicsDemoTest, StackTopplesChainSwingsAndAgentsPatrol) {
    Scene* scene = TestHarness::LoadSceneFile("demo_physics", LoadSceneMode::Single);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(Navigation::NavigationScene::Mesh(), nullptr);
    GameObject* top = scene->Find("Stack/Crate 8");
    GameObject* middle = scene->Find("Stack/Crate 4");
    GameObject* tip = scene->Find("Chain/Link 6");
    GameObject* agent = scene->Find("Agents/Agent 1");
    ASSERT_TRUE(top && middle && tip && agent);
    const glm::vec3 agentStart = agent->GetTransform().Position();
    const glm::vec3 tipStart = tip->GetTransform().Position();

    TestHarness::Step(300, 1.0f / 60.0f);

    EXPECT_LT(top->GetTransform().Position().y, 4.0f);    // fallen from 7.5
    EXPECT_LT(middle->GetTransform().Position().y, 2.0f); // from 3.5: the stack toppled as a whole
    EXPECT_LT(tip->GetTransform().Position().y, tipStart.y - 1.0f);
    // The chain stays joined: the tip is no farther from the anchor than the chain is long.
    EXPECT_LT(glm::distance(tip->GetTransform().Position(), scene->Find("Chain")->GetTransform().Position()),
              3.6f + 0.2f);
    EXPECT_GT(glm::distance(agent->GetTransform().Position(), agentStart), 5.0f);
}

} // namespace

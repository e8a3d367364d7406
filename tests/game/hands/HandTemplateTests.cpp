// The shipped hand templates, each aimed at the test enemy for a second through its real assets:
// every power hurts and plays its attack animation, and the looping ones play their sound and fade it out
// when the aim ends.
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Registration.h"
#include "game/audio/Registration.h"
#include "game/hands/AimHandController.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/PowerHand.h"
#include "game/hands/PulsatingLaserHand.h"
#include "tests/game/hands/PowerHandFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace HandsTest;

class HandTemplateTest : public PowerHandFixture {
protected:
    void SetUp() override {
        PowerHandFixture::SetUp();
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings settings;
        settings.OpenDevice = false;
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, settings);
        Engine::Audio::RegisterTypes();
        Audio::RegisterTypes();
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
        const std::filesystem::path assets(SH_GAME_ASSETS);
        for (const char* dir : {"materials/hands", "materials/fx", "templates/hands", "templates/fx", "audio",
                                "animation/hands"}) {
            std::filesystem::create_directories((_root.Path() / dir).parent_path());
            std::filesystem::create_directory_symlink(assets / dir, _root.Path() / dir);
        }
        for (const char* power : {"RayElectricity", "Fire", "Water", "Dark", "PulsatingLaser"}) {
            const std::string file = std::string("powers/") + power + ".json";
            std::filesystem::create_symlink(assets / file, _root.Path() / file);
        }
    }
    void TearDown() override {
        PowerHandFixture::TearDown();
        Engine::Audio::AudioScene::Shutdown();
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
    }
};

TEST_F(HandTemplateTest, EveryPowerHandHurtsTheEnemyItAimsAt) {
    for (const char* hand : {"HandRayElectricity", "HandFire", "HandWater", "HandDark", "HandLaser"}) {
        SCOPED_TRACE(hand);
        LoadEnemy({}, std::string(AimObject) + R"(, {"name": "Sounds", "components": [{"type": "AutoPooler",
                          "AudioObjectPrefab": "audio/AudioObject.json"}]},
                        {"template": "templates/hands/)" +
                          hand + R"(.json", "name": "Hand", "position": [0, 1.2, 0]})");
        auto& aimHand = Find<Hands::AimHand>("Hand");
        Hands::Aim& aim = AimAt({0.0f, 1.2f, -6.0f});
        aimHand.StartAiming(aim);
        auto* power = dynamic_cast<Hands::PowerHand*>(&aimHand);
        Engine::Scene* level = Engine::SceneManager::GetSceneByName("Level");
        Engine::GameObject* sound = level->Find("Hand/Sound");
        if (power != nullptr) {
            ASSERT_NE(sound, nullptr);
            EXPECT_TRUE(sound->GetComponent<Sounds::LoopSoundPlayer>()->IsPlaying());
            EXPECT_TRUE(level->Find("Hand/Ray")->ActiveSelf());
        }
        auto* animator = level->Find("Hand/Model")->GetComponent<Engine::Animation::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->GetBool(animator->FindParameter("IsAttacking")));
        for (int i = 0; i < 50; ++i) {
            aimHand.TakeAim(aim, 0.02f);
            TestHarness::Step(1, 0.02f);
        }
        EXPECT_LT(E().CurrentHealth(), 99.0f);
        aimHand.EndAiming(aim);
        EXPECT_FALSE(animator->GetBool(animator->FindParameter("IsAttacking")));
        if (power != nullptr) {
            EXPECT_TRUE(sound->GetComponent<Sounds::LoopSoundPlayer>()->IsFadeout());
            EXPECT_FALSE(level->Find("Hand/Ray")->ActiveSelf());
        }
        TestHarness::Step(30, 0.02f);
        TestHarness::ResetGame();
    }
}

TEST_F(HandTemplateTest, DefaultHandLoads) {
    LoadEnemy({}, R"(, {"template": "templates/hands/HandDefault.json", "name": "Default"})");
    EXPECT_NE(Engine::SceneManager::GetSceneByName("Level")->Find("Default/Model/Palm"), nullptr);
}

// The player's hands under a camera, fed through the event system as a finger would be.
TEST_F(HandTemplateTest, PlayerHandsAimAndFightWithAFingerOnTheirHalfOfTheScreen) {
    Engine::UI::RegisterTypes();
    Engine::Platform::Screen::SetSize(1080, 1920);
    LoadEnemy({}, R"(, {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Sounds", "components": [{"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json"}]},
        {"name": "Main Camera", "position": [-0.13, 1.6, 0], "components": [{"type": "Camera"}],
         "children": [{"template": "templates/hands/PlayerHands.json", "name": "Hands"}]})");
    Engine::Scene* level = Engine::SceneManager::GetSceneByName("Level");
    auto* input = level->Find("EventSystem")->GetComponent<Engine::UI::EventSystem>();
    Engine::GameObject* ray = level->Find("Main Camera/Hands/Power Hands/Right/RayElectricity");
    Engine::GameObject* leftRay = level->Find("Main Camera/Hands/Power Hands/Left/RayElectricity");
    ASSERT_NE(ray, nullptr);
    ASSERT_NE(leftRay, nullptr);
    EXPECT_FALSE(ray->ActiveSelf()) << "power hands wait for their power";
    EXPECT_TRUE(level->Find("Main Camera/Hands/Default Hands")->ActiveInHierarchy());

    // What the powers controller does for the ray power: show the hands and give them control.
    for (Engine::GameObject* hand : {ray, leftRay}) {
        hand->SetActive(true);
        auto* controller = hand->GetComponent<Hands::AimHandController>();
        controller->ResetToInitialState();
        controller->ToggleControl(true);
        EXPECT_EQ(controller->HandId(), "ray_electricity");
    }
    TestHarness::Step(1, 0.02f);

    // A quick tap reaches the merged taps, and attacks nothing.
    std::vector<glm::vec2> taps;
    const Engine::Subscription tapped = level->Find("Main Camera/Hands/Input")
                                            ->GetComponent<Hands::FullScreenInput>()
                                            ->Click.Subscribe([&](const glm::vec2& p) { taps.push_back(p); });
    input->Press(0, {800, 900});
    input->Release(0, {800, 900});
    TestHarness::Step(5, 0.02f);
    EXPECT_EQ(taps.size(), 1u);
    EXPECT_FLOAT_EQ(E().CurrentHealth(), 100.0f);

    // A finger held on the right half aims the right hand only.
    input->Press(0, {800, 900});
    input->Move(0, {800.5f, 900});
    TestHarness::StepSeconds(1.0f, 0.02f);
    EXPECT_LT(E().CurrentHealth(), 90.0f);
    EXPECT_TRUE(ray->GetComponent<Hands::AimHandController>()->TakesAim());
    EXPECT_FALSE(leftRay->GetComponent<Hands::AimHandController>()->TakesAim());
    EXPECT_TRUE(level->Find("Main Camera/Hands/Power Hands/Right/RayElectricity/Hand/Ray")->ActiveSelf());
    input->Release(0, {800.5f, 900});
    TestHarness::Step(2, 0.02f);
    EXPECT_FALSE(ray->GetComponent<Hands::AimHandController>()->TakesAim());
    EXPECT_FALSE(level->Find("Main Camera/Hands/Power Hands/Right/RayElectricity/Hand/Ray")->ActiveSelf());
}

} // namespace

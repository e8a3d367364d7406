// The shipped hand templates, each aimed at the test enemy for a second through its real assets:
// every power hurts and plays its attack animation, and the looping ones play their sound and fade it out
// when the aim ends.
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "game/audio/Registration.h"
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

} // namespace

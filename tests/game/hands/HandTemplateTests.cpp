// The shipped hand templates, each aimed at the test enemy for a second through its real assets:
// every power hurts and plays its attack animation, and the looping ones play their sound and fade it out
// when the aim ends.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Registration.h"
#include "game/audio/Registration.h"
#include "game/enemies/EnemyBody.h"
#include "game/environment/Obstacle.h"
#include "game/environment/Registration.h"
#include "game/hands/AimHandController.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/PowerHand.h"
#include "game/hands/PulsatingLaserHand.h"
#include "game/player/PlayerPowersController.h"
#include "game/player/Registration.h"
#include "game/ui/Registration.h"
#include "tests/game/hands/PowerHandFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace HandsTest;

// Adds two things to the power hand fixture: an audio scene that opens no device, and links that
// make the game's own assets appear under the fixture's asset root, so that templates load with
// the materials, models, sounds and animations they refer to.
class HandTemplateTest : public PowerHandFixture {
protected:
    void SetUp() override {
        PowerHandFixture::SetUp();
        // An audio scene that is already up is shut down first, so the one installed below starts
        // with these settings.
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings settings;
        // Without a device the sound players still report IsPlaying and IsFadeout, and that state
        // is all the tests read.
        settings.OpenDevice = false;
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, settings);
        Engine::Audio::RegisterTypes();
        Audio::RegisterTypes();
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
        const std::filesystem::path assets(SH_GAME_ASSETS);
        for (const char* dir : {"materials/hands", "materials/fx", "templates/hands", "templates/fx", "audio",
                                "animation/hands"}) {
            // Making a link does not create missing folders, so the parent is made first. The last
            // part of the path must stay free, because the link itself takes that name.
            std::filesystem::create_directories((_root.Path() / dir).parent_path());
            std::filesystem::create_directory_symlink(assets / dir, _root.Path() / dir);
        }
        // These entries are a mix of single files and whole folders. No parents are made here:
        // animation, materials and templates exist since the loop above, and models sits directly
        // in the root. The two loops must therefore keep their order.
        for (const char* shared :
             {"animation/Enemy.controller.json", "animation/humanoid", "materials/demo", "materials/enemies",
              "materials/props", "models", "templates/enemies", "templates/props"}) {
            std::filesystem::create_symlink(assets / shared, _root.Path() / shared);
        }
        // The powers are linked one file at a time into a folder that must already exist. Creating
        // a link throws when the name is taken, so the fixture may not write a power file with one
        // of these five names.
        for (const char* power : {"RayElectricity", "Fire", "Water", "Dark", "PulsatingLaser"}) {
            const std::string file = std::string("powers/") + power + ".json";
            std::filesystem::create_symlink(assets / file, _root.Path() / file);
        }
    }
    void TearDown() override {
        PowerHandFixture::TearDown();
        Engine::Audio::AudioScene::Shutdown();
        // The generated root is set through a static call and would outlive the test, so it is
        // cleared for whatever runs next.
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
    }
};

TEST_F(HandTemplateTest, EveryPowerHandHurtsTheEnemyItAimsAt) {
    for (const char* hand : {"HandRayElectricity", "HandFire", "HandWater", "HandDark", "HandLaser"}) {
        SCOPED_TRACE(hand);
        // The extra objects are pasted behind the enemy's in the scene text, which is why each
        // piece after the aim object begins with a comma. The hand stands at the origin, 1.2 up.
        LoadEnemy({}, std::string(AimObject) + R"(, {"name": "Sounds", "components": [{"type": "AutoPooler",
                          "AudioObjectPrefab": "audio/AudioObject.json"}]},
                        {"template": "templates/hands/)" +
                          hand + R"(.json", "name": "Hand", "position": [0, 1.2, 0]})");
        auto& aimHand = Find<Hands::AimHand>("Hand");
        // The aim point is at the hand's own height and 6 straight ahead along -z, so the hand
        // needs no turning here.
        Hands::Aim& aim = AimAt({0.0f, 1.2f, -6.0f});
        aimHand.StartAiming(aim);
        // The cast gives null for a hand that is not a PowerHand. Such a hand is still checked for
        // its attack animation and the damage, while the checks on the Sound and Ray children are
        // skipped.
        auto* power = dynamic_cast<Hands::PowerHand*>(&aimHand);
        // This pass's own scene: a name lookup could find an earlier pass's.
        Engine::Scene* level = aimHand.gameObject().GetScene();
        ASSERT_NE(level, nullptr);
        Engine::GameObject* sound = level->Find("Hand/Sound");
        if (power != nullptr) {
            ASSERT_NE(sound, nullptr);
            EXPECT_TRUE(sound->GetComponent<Sounds::LoopSoundPlayer>()->IsPlaying());
            EXPECT_TRUE(level->Find("Hand/Ray")->ActiveSelf());
        }
        auto* animator = level->Find("Hand/Model")->GetComponent<Engine::Animation::Animator>();
        ASSERT_NE(animator, nullptr);
        // No step has run since StartAiming, so the flag must be set by that call itself and not
        // by the first TakeAim.
        EXPECT_TRUE(animator->GetBool(animator->FindParameter("IsAttacking")));
        // 50 steps of 0.02 s make the one second of aiming. The scene has no hand controller, so
        // the test calls TakeAim itself before each step, with the same delta that the step uses.
        for (int i = 0; i < 50; ++i) {
            aimHand.TakeAim(aim, 0.02f);
            TestHarness::Step(1, 0.02f);
        }
        EXPECT_LT(E().CurrentHealth(), 99.0f);
        aimHand.EndAiming(aim);
        EXPECT_FALSE(animator->GetBool(animator->FindParameter("IsAttacking")));
        if (power != nullptr) {
            // Read before the next step, when the fade has just been asked for. The sound has to
            // fade out and not be cut, whereas the ray must be gone at once.
            EXPECT_TRUE(sound->GetComponent<Sounds::LoopSoundPlayer>()->IsFadeout());
            EXPECT_FALSE(level->Find("Hand/Ray")->ActiveSelf());
        }
        // 0.6 s more lets the hand and its sound run on after the aim has ended, before the scene
        // is dropped.
        TestHarness::Step(30, 0.02f);
        // SetUp runs once for the whole test and not for each hand, so the loop resets the game
        // itself. The hand, level, sound and animator of this pass must not be used after it.
        TestHarness::ResetGame();
    }
}

// Each hand draws its power's skinned model, with its own side's wrist just behind its ray origin
// (so the effects leave the fingers) and the model's other hand shrunk out of sight.
TEST_F(HandTemplateTest, EveryHandDrawsItsPowersModelOnItsOwnSide) {
    struct Case {
        const char* Template;
        const char* Model;
    };
    for (const Case& c :
         {Case{"HandRayElectricity", "Electricity"}, Case{"HandFire", "Fire"}, Case{"HandWater", "Water"},
          Case{"HandDark", "Dark"}, Case{"HandLaser", "Laser"}, Case{"HandDefault", "Default"}}) {
        for (const bool left : {false, true}) {
            // A template without a suffix is the right hand: HandFire is the right one and
            // HandFireLeft the left one. Six templates on two sides make 12 passes. The object
            // gets the template's name, so the paths below start with it.
            const std::string name = std::string(c.Template) + (left ? "Left" : "");
            SCOPED_TRACE(name);
            Enemies::Enemy& enemy =
                LoadEnemy({}, R"(, {"template": "templates/hands/)" + name + R"(.json", "name": ")" + name +
                                  R"(", "position": [0, 1.2, 0]})");
            Engine::Scene* level = enemy.gameObject().GetScene();
            ASSERT_NE(level, nullptr);
            Engine::GameObject* model = level->Find(name + "/Model");
            ASSERT_NE(model, nullptr);
            auto* renderer = model->GetComponent<Engine::Render::SkinnedMeshRenderer>();
            ASSERT_NE(renderer, nullptr);
            // The model's file name is built from the case: Fire gives models/HandsFire.glb.
            const auto expected = Engine::Data::AssetDatabase::Load<Engine::Render::ModelAsset>(
                std::string("models/Hands") + c.Model + ".glb");
            ASSERT_TRUE(expected.Ok()) << expected.Error();
            EXPECT_EQ(renderer->Model(), expected.Value());
            EXPECT_TRUE(renderer->Validate().Ok());
            ASSERT_NE(model->GetComponent<Engine::Animation::Animator>(), nullptr);

            const std::string own = left ? "Left" : "Right";
            const std::string other = left ? "Right" : "Left";
            // Both arms are in every model. For a left hand the wrist is found at
            // LeftForearm/LeftHand, and RightForearm is the arm that must be hidden.
            Engine::GameObject* wrist = level->Find(name + "/Model/" + own + "Forearm/" + own + "Hand");
            Engine::GameObject* hidden = level->Find(name + "/Model/" + other + "Forearm");
            ASSERT_NE(wrist, nullptr);
            ASSERT_NE(hidden, nullptr);
            const glm::vec3 hand = level->Find(name)->GetTransform().Position();
            const glm::vec3 offset = wrist->GetTransform().Position() - hand;
            // The hands face -z, so +0.06 on z is behind the ray origin. The wrist may lie up to
            // 0.03 from that spot in any direction, which keeps it between 0.03 and 0.09 behind.
            EXPECT_LT(glm::length(offset - glm::vec3(0.0f, 0.0f, 0.06f)), 0.03f)
                << offset.x << " " << offset.z;
            EXPECT_GT(wrist->GetTransform().LossyScale().x, 0.5f);
            // The lossy scale includes the parents' scales. Shrinking the forearm therefore
            // shrinks the hand below it too, and no separate check of that hand is needed.
            EXPECT_LT(hidden->GetTransform().LossyScale().x, 0.001f);
            // Not every hand needs an Origin child, so the check runs where there is one. A
            // smaller z is farther ahead, so effects start in front of the wrist.
            if (Engine::GameObject* origin = level->Find(name + "/Origin")) {
                EXPECT_LT(origin->GetTransform().Position().z, wrist->GetTransform().Position().z);
            }
        }
    }
}

// Props are broken by the same hands: each power held on a shipped crate and coin box for a few
// seconds breaks it through its own collider.
TEST_F(HandTemplateTest, EveryPowerHandBreaksTheShippedPropsItAimsAt) {
    // The prop templates are read for their Obstacle component, so its type must be registered
    // before the first scene is loaded.
    Envirnoment::RegisterTypes();
    for (const char* hand : {"HandRayElectricity", "HandFire", "HandWater", "HandDark", "HandLaser"}) {
        for (const char* prop : {"Crate", "CoinBox"}) {
            SCOPED_TRACE(std::string(hand) + " on " + prop);
            LoadEnemy({}, std::string(AimObject) +
                              R"(, {"name": "Sounds", "components": [{"type": "AutoPooler",
                          "AudioObjectPrefab": "audio/AudioObject.json"}]},
                        {"template": "templates/hands/)" +
                              hand + R"(.json", "name": "Hand", "position": [0, 1.2, 0]},
                        {"template": "templates/props/)" +
                              prop + R"(.json", "name": "Prop", "position": [2, 0.5, -4]})");
            auto& aimHand = Find<Hands::AimHand>("Hand");
            // This pass's own scene: a name lookup could find an earlier pass's.
            Engine::Scene* level = aimHand.gameObject().GetScene();
            ASSERT_NE(level, nullptr);
            Engine::GameObject* propObject = level->Find("Prop");
            ASSERT_NE(propObject, nullptr);
            auto* obstacle = propObject->GetComponent<Envirnoment::Obstacle>();
            ASSERT_NE(obstacle, nullptr);
            Hands::Aim& aim = AimAt({2.0f, 0.5f, -4.0f});
            // The prop lies 2 to the side and 0.7 below the hand, so the hand has to be turned
            // before the aim starts. In the enemy test the target is straight ahead.
            level->Find("Hand")->GetTransform().LookAt(
                aim.TargetPosition()); // as the hand's controller turns it
            aimHand.StartAiming(aim);
            // At most 250 steps of 0.02 s, or 5 s, and fewer when the prop breaks sooner. The
            // obstacle is read again after it broke, so breaking may not destroy the component at
            // once.
            for (int i = 0; i < 250 && !obstacle->IsBroken(); ++i) {
                aimHand.TakeAim(aim, 0.02f);
                TestHarness::Step(1, 0.02f);
            }
            EXPECT_TRUE(obstacle->IsBroken()) << "health left " << obstacle->CurrentHealth();
            aimHand.EndAiming(aim);
            TestHarness::Step(30, 0.02f);
            TestHarness::ResetGame();
        }
    }
}

// The player's hands under a camera, fed through the event system as a finger would be: a tap on
// a shipped fire enemy pulls its soul, its power shows the fire hands, and a finger held on the
// right half of the screen burns the enemy with the right hand only.
TEST_F(HandTemplateTest, PlayerHandsPullASoulAndFightWithAFingerOnTheirHalfOfTheScreen) {
    // These types are named by the player's hands and the canvas parts, so they are registered
    // before the level is loaded.
    Engine::UI::RegisterTypes();
    UI::RegisterTypes();
    Player::RegisterTypes();
    Engine::Platform::Screen::SetSize(1080, 1920);
    LoadEnemy({}, R"(, {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Sounds", "components": [{"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json"}]},
        {"name": "Main Camera", "position": [-0.13, 1.6, 0], "components": [{"type": "Camera"}],
         "children": [{"template": "templates/hands/PlayerHands.json", "name": "Hands"}]},
        {"template": "templates/enemies/EnemyFire.json", "name": "Burner", "position": [0, 0, -4.5]})");
    // This test loads one level, so finding it by name is not ambiguous as it would be in the
    // loops above.
    Engine::Scene* level = Engine::SceneManager::GetSceneByName("Level");
    auto* input = level->Find("EventSystem")->GetComponent<Engine::UI::EventSystem>();
    auto* burner = level->Find("Burner")->GetComponent<Enemies::Enemy>();
    ASSERT_NE(burner, nullptr);
    auto* powers = level->Find("Main Camera/Hands")->GetComponent<Player::PlayerPowersController>();
    ASSERT_NE(powers, nullptr);
    Engine::GameObject* right = level->Find("Main Camera/Hands/Power Hands/Right/Fire");
    Engine::GameObject* left = level->Find("Main Camera/Hands/Power Hands/Left/Fire");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_FALSE(right->ActiveSelf()) << "power hands wait for their power";
    EXPECT_TRUE(level->Find("Main Camera/Hands/Default Hands")->ActiveSelf());
    EXPECT_FALSE(level->Find("Main Camera/Hands/Input/Power Bar")->ActiveSelf())
        << "no frame without a power";

    // A quick tap on the enemy, where the camera sees its chest.
    const glm::vec3 spine = burner->Body()->MiddleSpine()->Position();
    // The result holds pixels in x and y. Those two are passed to the event system as the finger's
    // place, so the tap follows the enemy's pose and the camera instead of fixed numbers.
    const glm::vec3 screen = Engine::Render::Camera::Main()->WorldToScreenPoint(spine);
    // Press and release come at the same point with no step between them, so no time passes and no
    // drag starts: this is a click and not a hold.
    input->Press(0, {screen.x, screen.y});
    input->Release(0, {screen.x, screen.y});
    // Pulling the soul takes time after the tap, so 100 steps run before the power is looked for.
    TestHarness::StepSeconds(2.0f, 0.02f);
    ASSERT_TRUE(powers->PowerActivated());
    EXPECT_EQ(powers->ActivePower(), "fire");
    EXPECT_TRUE(right->ActiveSelf());
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_FALSE(level->Find("Main Camera/Hands/Power Hands/Right/Water")->ActiveSelf());
    EXPECT_FALSE(level->Find("Main Camera/Hands/Default Hands")->ActiveSelf());
    EXPECT_TRUE(level->Find("Main Camera/Hands/Input/Power Bar")->ActiveSelf());
    const float full = burner->MaxHealth();
    // Health must still be full here, because the loss measured below is then owed to the held
    // finger alone.
    EXPECT_FLOAT_EQ(burner->CurrentHealth(), full) << "taps don't attack";

    // A finger held on the right half aims the right hand only.
    input->Press(0, {800, 900});
    // Half a pixel is enough to make the finger held at once, without waiting for the click time,
    // and it hardly moves the aim.
    input->Move(0, {800.5f, 900});
    TestHarness::StepSeconds(1.0f, 0.02f);
    EXPECT_LT(burner->CurrentHealth(), full - 10.0f);
    EXPECT_TRUE(right->GetComponent<Hands::AimHandController>()->TakesAim());
    EXPECT_FALSE(left->GetComponent<Hands::AimHandController>()->TakesAim());
    EXPECT_TRUE(level->Find("Main Camera/Hands/Power Hands/Right/Fire/Hand/Ray")->ActiveSelf());
    input->Release(0, {800.5f, 900});
    // The controller ends its aim in the fixed pass, so the release shows in TakesAim and the ray
    // after stepping.
    TestHarness::Step(2, 0.02f);
    EXPECT_FALSE(right->GetComponent<Hands::AimHandController>()->TakesAim());
    EXPECT_FALSE(level->Find("Main Camera/Hands/Power Hands/Right/Fire/Hand/Ray")->ActiveSelf());
}

} // namespace

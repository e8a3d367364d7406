// The element visuals on a real humanoid (animator flags), real renderers, particles and physics.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "game/enemies/Registration.h"
#include "game/enemies/fx/AnimationEnemyFX.h"
#include "game/enemies/fx/DissolveEnemyFX.h"
#include "game/enemies/fx/ElectricityEnemyFX.h"
#include "game/enemies/fx/FireEnemyFX.h"
#include "game/enemies/fx/ParticlesEnemyFX.h"
#include "game/enemies/fx/WaterEnemyFX.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/Registration.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using namespace Enemies::FX;

class EnemyFXTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::Physics::RegisterTypes();
        Engine::Render::RegisterTypes();
        Engine::Animation::RegisterTypes();
        Engine::Ragdoll::RegisterTypes();
        Pooling::RegisterTypes();
        FX::RegisterTypes();
        Levels::DynamicObjectsHandler::RegisterType();
        Enemies::RegisterTypes();
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Render::RenderScene::Install); // headless
        TestHarness::InstallService(Engine::Animation::AnimationStage::Install);
        TestHarness::InstallService(Engine::Ragdoll::RagdollStage::Install);
        // The game's humanoid and materials, and a puddle template of the test's own.
        _root = std::filesystem::temp_directory_path() /
                ("enemyfx_" + std::to_string(getpid()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        const std::filesystem::path assets(SH_GAME_ASSETS);
        std::filesystem::create_directories(_root / "templates");
        std::filesystem::create_directory_symlink(assets / "animation", _root / "animation");
        std::filesystem::create_directory_symlink(assets / "materials", _root / "materials");
        std::filesystem::create_directory_symlink(assets / "templates/characters",
                                                  _root / "templates/characters");
        std::filesystem::create_directory_symlink(assets / "templates/fx", _root / "templates/fx");
        std::ofstream(_root / "templates/Puddle.json") << R"({"root": {"name": "Puddle", "components": [
            {"type": "ParticleFX", "_disappear": false, "_particleSystems": ["."]}, {"type": "ParticleSystem"}]}})";
        Engine::Data::AssetDatabase::SetRoot(_root.string());
        TestHarness::LoadSceneJson(R"({"objects": [{"name": "Pools", "components": [{"type": "GenericPooler"},
            {"type": "DynamicObjectsHandler"}]}]})",
                                   "Main");
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        std::filesystem::remove_all(_root);
    }

    Engine::Scene* Load(const std::string& objects) {
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}");
        TestHarness::Step(1, 0.02f);
        return scene;
    }
    static bool Flag(Engine::Animation::Animator& animator, const char* name) {
        return animator.GetBool(animator.FindParameter(name));
    }

    std::filesystem::path _root;
};

constexpr const char* Humanoid = R"({"template": "templates/characters/Humanoid.json", "name": "Enemy"})";

} // namespace

TEST_F(EnemyFXTest, ElectricShellBlinksInPhasesAndStopsAtOnce) {
    Engine::Scene* scene =
        Load(std::string(Humanoid) + R"(, {"name": "Shock", "active": false, "components": [
        {"type": "ElectricityEnemyFX", "_renderer": "Shock/Shell", "_loopDuration": 0.1, "_animator": "Enemy/Model"}],
        "children": [{"name": "Shell", "components": [{"type": "MeshRenderer", "_mesh": "capsule",
                      "_material": "materials/demo/glow_electric.json"}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* fx = scene->Find("Shock")->GetComponent<ElectricityEnemyFX>();
    auto* shell = scene->Find("Shock/Shell")->GetComponent<Engine::Render::MeshRenderer>();
    auto* animator = scene->Find("Enemy/Model")->GetComponent<Engine::Animation::Animator>();

    fx->Play();
    EXPECT_TRUE(fx->Owner().ActiveSelf());
    EXPECT_TRUE(Flag(*animator, "IsElectricity"));
    // Visible 0.1 s, hidden 0.1 s, ...: sampled in the middle of each phase.
    for (const bool visible : {true, false, true, false}) {
        TestHarness::Step(5, 0.01f);
        EXPECT_EQ(shell->Enabled(), visible);
        TestHarness::Step(5, 0.01f);
    }
    TestHarness::Step(5, 0.01f);
    ASSERT_TRUE(shell->Enabled());
    fx->Stop();
    EXPECT_FALSE(shell->Enabled()) << "hidden at once";
    EXPECT_FALSE(fx->Owner().ActiveSelf());
    EXPECT_FALSE(Flag(*animator, "IsElectricity"));
    TestHarness::Step(30, 0.01f);
    EXPECT_FALSE(shell->Enabled()) << "a stopped shell stays off";

    // Deactivated from outside while playing: it stops blinking too.
    fx->Play();
    fx->Owner().SetActive(false);
    TestHarness::Step(30, 0.01f);
    EXPECT_TRUE(shell->Enabled());
}

TEST_F(EnemyFXTest, ParticleVisualsShowFromEmptyAndHideWhenStopped) {
    Engine::Scene* scene = Load(std::string(Humanoid) + R"(,
      {"name": "Burn", "active": false, "components": [
         {"type": "FireEnemyFX", "_particleSystem": "Burn/Flames", "_animator": "Enemy/Model"}],
       "children": [{"name": "Flames", "components": [{"type": "ParticleSystem", "_rateOverTime": 200}]}]},
      {"name": "Sparks", "components": [{"type": "ParticlesEnemyFX", "_particles": ["Sparks/A", "Sparks/B"]}],
       "children": [{"name": "A", "components": [{"type": "ParticleSystem", "_rateOverTime": 200}]},
                    {"name": "B", "active": false, "components": [{"type": "ParticleSystem", "_rateOverTime": 200}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* animator = scene->Find("Enemy/Model")->GetComponent<Engine::Animation::Animator>();
    auto* fire = scene->Find("Burn")->GetComponent<FireEnemyFX>();
    auto* flames = scene->Find("Burn/Flames")->GetComponent<Engine::Render::ParticleSystem>();
    auto* sparks = scene->Find("Sparks")->GetComponent<ParticlesEnemyFX>();
    auto* a = scene->Find("Sparks/A")->GetComponent<Engine::Render::ParticleSystem>();
    auto* b = scene->Find("Sparks/B")->GetComponent<Engine::Render::ParticleSystem>();

    fire->Play();
    EXPECT_TRUE(fire->Owner().ActiveSelf());
    EXPECT_TRUE(Flag(*animator, "IsFire"));
    TestHarness::Step(10, 0.02f);
    fire->OnUpdate(); // a repeated fire changes nothing
    EXPECT_TRUE(flames->IsPlaying());
    EXPECT_GT(flames->ParticleCount(), 0);
    fire->Stop();
    EXPECT_FALSE(fire->Owner().ActiveSelf());
    EXPECT_EQ(flames->ParticleCount(), 0);
    EXPECT_FALSE(Flag(*animator, "IsFire"));

    TestHarness::Step(10, 0.02f); // A has been emitting on its own
    ASSERT_GT(a->ParticleCount(), 0);
    sparks->Play();
    EXPECT_EQ(a->ParticleCount(), 0) << "restarted from empty";
    EXPECT_TRUE(b->Owner().ActiveSelf());
    TestHarness::Step(10, 0.02f);
    EXPECT_GT(b->ParticleCount(), 0);
    sparks->Stop();
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_FALSE(b->Owner().ActiveSelf());
    EXPECT_TRUE(sparks->Owner().ActiveSelf());
}

TEST_F(EnemyFXTest, AnimationVisualHoldsItsFlagOrFiresItsTrigger) {
    Engine::Scene* scene = Load(std::string(Humanoid) + R"(,
      {"name": "Flag", "components": [{"type": "AnimationEnemyFX", "_animator": "Enemy/Model", "_parameter": "IsFire"}]},
      {"name": "Once", "components": [{"type": "AnimationEnemyFX", "_animator": "Enemy/Model", "_parameter": "Hit",
                                       "_isTrigger": true}]},
      {"name": "Every", "components": [{"type": "AnimationEnemyFX", "_animator": "Enemy/Model", "_parameter": "Attack",
                                        "_isTrigger": true, "_triggerOnUpdate": true}]})");
    ASSERT_NE(scene, nullptr);
    auto* animator = scene->Find("Enemy/Model")->GetComponent<Engine::Animation::Animator>();
    auto* flag = scene->Find("Flag")->GetComponent<AnimationEnemyFX>();
    flag->Play();
    flag->OnUpdate();
    EXPECT_TRUE(Flag(*animator, "IsFire"));
    flag->Stop();
    EXPECT_FALSE(Flag(*animator, "IsFire"));
    EXPECT_FALSE(flag->Owner().ActiveSelf());

    struct Case {
        const char* Object;
        const char* Trigger;
        bool AgainOnRefresh;
    };
    for (const Case& c : {Case{"Once", "Hit", false}, Case{"Every", "Attack", true}}) {
        auto* fx = scene->Find(c.Object)->GetComponent<AnimationEnemyFX>();
        const Engine::Animation::ParameterId id = animator->FindParameter(c.Trigger);
        fx->Play();
        EXPECT_TRUE(animator->GetAnimator()->IsTriggerSet(id)) << c.Object;
        animator->ResetTrigger(id);
        fx->OnUpdate();
        EXPECT_EQ(animator->GetAnimator()->IsTriggerSet(id), c.AgainOnRefresh) << c.Object;
        fx->Stop();
        EXPECT_FALSE(fx->Owner().ActiveSelf());
    }
}

TEST_F(EnemyFXTest, DissolveRisesOverItsDurationInTheRenderersBlockAndHoldsAtOne) {
    Engine::Scene* scene = Load(R"({"name": "Body", "components": [
        {"type": "MeshRenderer", "_mesh": "capsule", "_material": "materials/demo/lit_red.json"},
        {"type": "DissolveEnemyFX", "_renderer": "Body", "_dissolveMaterial": "materials/demo/dissolve_dark.json"}]})");
    ASSERT_NE(scene, nullptr);
    auto* body = scene->Find("Body")->GetComponent<Engine::Render::MeshRenderer>();
    auto* fx = scene->Find("Body")->GetComponent<DissolveEnemyFX>();
    Engine::Render::PropertyBlock tint;
    tint.Properties.SetColor(Engine::Render::Prop::Color(), {1, 0, 0, 1});
    body->SetPropertyBlock(tint);
    Engine::Render::PropertyBlock read;
    auto amount = [&] {
        body->GetPropertyBlock(read);
        return read.Properties.GetFloat(Engine::Render::Prop::DissolveAmount(), -1.0f);
    };

    fx->Play();
    EXPECT_EQ(body->SharedMaterial(), Engine::Data::AssetDatabase::Load<Engine::Render::MaterialAsset>(
                                          "materials/demo/dissolve_dark.json")
                                          .Value());
    TestHarness::Step(15, 0.05f);
    EXPECT_NEAR(amount(), 0.5f, 1e-3f);
    EXPECT_TRUE(read.Properties.Has(Engine::Render::Prop::Color())) << "the renderer's tint stays";
    TestHarness::Step(15, 0.05f);
    EXPECT_NEAR(amount(), 1.0f, 1e-3f);
    TestHarness::Step(20, 0.05f);
    body->SetPropertyBlock({});
    TestHarness::Step(1, 0.05f);
    EXPECT_FLOAT_EQ(amount(), 1.0f) << "keeps applying 1 until stopped";

    fx->Stop();
    body->SetPropertyBlock({});
    TestHarness::Step(5, 0.05f);
    EXPECT_FLOAT_EQ(amount(), -1.0f);
}

TEST_F(EnemyFXTest, WetEnemyLeavesPuddlesOnlyOnFlatGroundWithinReach) {
    Engine::Scene* scene = Load(R"(
      {"name": "Flat", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [4, 1, 4]}]},
      {"name": "Slope", "position": [10, -0.5, 0], "rotation": [0, 0, 20],
       "components": [{"type": "BoxCollider", "_size": [4, 1, 4]}]},
      {"name": "Wet", "position": [0, 0.9, 0], "components": [{"type": "WaterEnemyFX", "_waterPoolFX": "templates/Puddle.json"}]},
      {"name": "High", "position": [1, 1.1, 0], "components": [{"type": "WaterEnemyFX", "_waterPoolFX": "templates/Puddle.json"}]},
      {"name": "OnSlope", "position": [10, 0.5, 0], "components": [{"type": "WaterEnemyFX", "_waterPoolFX": "templates/Puddle.json"}]})");
    ASSERT_NE(scene, nullptr);
    Levels::DynamicObjectsHandler* level = Levels::DynamicObjectsHandler::Instance();
    ASSERT_NE(level, nullptr);
    auto fx = [&](const char* name) { return scene->Find(name)->GetComponent<WaterEnemyFX>(); };

    fx("Wet")->Play();
    ASSERT_EQ(level->Count(), 1) << "a puddle at once";
    const auto* puddle = Engine::FindObjectOfType<Particles::ParticleFX>();
    ASSERT_NE(puddle, nullptr);
    EXPECT_NEAR(puddle->GetTransform().Position().y, 0.01f, 1e-4f);
    EXPECT_NEAR(puddle->GetTransform().Position().x, 0.0f, 1e-4f);
    TestHarness::Step(20, 0.05f);
    EXPECT_EQ(level->Count(), 3) << "then one about every 0.3 s";
    fx("Wet")->Stop();
    TestHarness::Step(20, 0.05f);
    EXPECT_EQ(level->Count(), 3);

    for (const char* dry : {"High", "OnSlope"}) {
        fx(dry)->Play();
        TestHarness::Step(20, 0.05f);
        EXPECT_EQ(level->Count(), 3) << dry;
        fx(dry)->Stop();
    }

    // Deactivated while wet: no more puddles.
    fx("Wet")->Play();
    fx("Wet")->Owner().SetActive(false);
    TestHarness::Step(20, 0.05f);
    EXPECT_EQ(level->Count(), 4);
}

TEST_F(EnemyFXTest, TheGamesPuddleShowsItsDropsAndGoesBackToItsPool) {
    Engine::Scene* scene = Load(R"(
      {"name": "Flat", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [4, 1, 4]}]},
      {"name": "Wet", "position": [0, 0.5, 0], "components": [
         {"type": "WaterEnemyFX", "_waterPoolFX": "templates/fx/WaterPuddle.json"}]})");
    ASSERT_NE(scene, nullptr);
    scene->Find("Wet")->GetComponent<WaterEnemyFX>()->Play();
    auto* puddle = Engine::FindObjectOfType<Particles::ParticleFX>();
    ASSERT_NE(puddle, nullptr);
    TestHarness::Step(2, 0.05f);
    EXPECT_GT(puddle->Owner().GetComponent<Engine::Render::ParticleSystem>()->ParticleCount(), 0);
    scene->Find("Wet")->GetComponent<WaterEnemyFX>()->Stop();
    TestHarness::StepSeconds(3.0f, 0.05f);
    EXPECT_FALSE(puddle->IsCommissioned());
}

TEST_F(EnemyFXTest, BadSettingsFailTheLoadNamingTheField) {
    struct Bad {
        const char* Component;
        const char* Expect;
    };
    const Bad cases[] = {
        {R"("type": "ProtectiveElement", "_maxHealth": 0)", "_maxHealth"},
        {R"("type": "ProtectiveElement", "_fadeoutDuration": 0)", "_fadeoutDuration"},
        {R"("type": "ProtectiveElement", "_fadeoutDelay": -1)", "_fadeoutDelay"},
        {R"("type": "ProtectiveElement", "_damageSettings": {"DamageMultipliers": [{"Element": "Fire", "Value": -1}]})",
         "Fire"},
        {R"("type": "ElectricityEnemyFX", "_loopDuration": 0)", "_loopDuration"},
        {R"("type": "WaterEnemyFX", "_waterPoolFX": "templates/Puddle.json", "_delay": -0.1)", "_delay"},
        {R"("type": "WaterEnemyFX")", "_waterPoolFX"},
        {R"("type": "WaterEnemyFX", "_waterPoolFX": "templates/characters/Humanoid.json")", "ParticleFX"},
        {R"("type": "DissolveEnemyFX", "_renderer": "Thing", "_dissolveMaterial": "materials/demo/dissolve_dark.json",
            "_duration": 0)",
         "_duration"},
        {R"("type": "DissolveEnemyFX", "_renderer": "Thing")", "_dissolveMaterial"},
        {R"("type": "AnimationEnemyFX")", "_parameter"},
    };
    for (const Bad& bad : cases) {
        Engine::Scene* scene = Engine::SceneManager::CreateScene("Bad");
        const auto loaded = Engine::Data::LoadSceneText(
            std::string(R"({"objects": [{"name": "Thing", "components": [{"type": "MeshRenderer"}, {)") +
                bad.Component + "}]}]}",
            "bad.json", *scene);
        ASSERT_FALSE(loaded) << bad.Component;
        EXPECT_NE(loaded.Error().find("bad.json"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find("Thing"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(bad.Expect), std::string::npos) << loaded.Error();
        Engine::SceneManager::UnloadScene("Bad");
    }
}

/*
 * Takes particle effects from a pool and steps time by hand to see when they go back. The fixture
 * writes three small templates and creates the pooler; the tests then load a template, take an
 * effect from it and watch whether it is still commissioned. Going back resets an effect, so the
 * next take gets the same object with a full countdown and no old particles. The last test leaves
 * pooling aside and checks how a particle system's lifetime is fitted to a distance.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/ParticleSetup.h"
#include "game/fx/Registration.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/PoolingExt.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// SetUp writes the templates, points the asset database at them and then creates the pooler, so
// all three are in place before a test takes its first effect.
class ParticleFXTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::Render::RegisterTypes();
        TestHarness::InstallService(
            Engine::Render::RenderScene::Install); // headless: particles simulate without GL
        Pooling::RegisterTypes();
        FX::RegisterTypes();
        // The test's name is part of the folder name, so two tests do not share or delete each
        // other's files.
        _root = Testing::ProcessTempPath(std::string("fx_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream does not create missing folders and would fail without a word, so the folder
        // has to exist before the first Write.
        std::filesystem::create_directories(_root / "templates");
        // Sets no `_lifeTime`, so it runs on the default, which the first test reads back as 2 s.
        // The speed range of 2 to 4 is what the distance test divides by.
        Write("templates/Sparks.json", R"({"root": {"name": "Sparks",
          "components": [{"type": "ParticleFX", "_particleSystems": [".", "Trail"], "_transform": "."},
                         {"type": "ParticleSystem", "_rateOverTime": 200, "_startLifetime": 1,
                          "_startSpeed": [2, 4]}],
          "children": [{"name": "Trail", "components": [{"type": "ParticleSystem", "_rateOverTime": 50}]}]}})");
        // With `_disappear` off, the effect stays out however long the test runs.
        Write("templates/Puddle.json", R"({"root": {"name": "Puddle",
          "components": [{"type": "ParticleFX", "_disappear": false, "_particleSystems": ["."]},
                         {"type": "ParticleSystem"}]}})");
        Write("templates/Quick.json", R"({"root": {"name": "Quick",
          "components": [{"type": "ParticleFX", "_lifeTime": 0, "_particleSystems": ["."]}, {"type": "ParticleSystem"}]}})");
        Engine::Data::AssetDatabase::SetRoot(_root.string());
        Engine::Scene* main = Engine::SceneManager::CreateScene("Main");
        Engine::GameObject::Create("GenericPooler", main)->AddComponent<Pooling::GenericPooler>();
    }
    void TearDown() override {
        // The world goes first, so the objects built from the templates are gone before the files
        // are deleted.
        TestHarness::ResetWorld();
        std::filesystem::remove_all(_root);
    }
    // Uses EXPECT because a fatal gtest assertion cannot be used in a function that returns a
    // value. On failure the error is recorded and the caller gets null.
    const Engine::Data::Template* Load(const std::string& path) {
        const auto t = Engine::Data::AssetDatabase::Load<Engine::Data::Template>(path);
        EXPECT_TRUE(t) << t.Error();
        return t ? t.Value() : nullptr;
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(_root / path) << text; }
    std::filesystem::path _root;
};

} // namespace

// After 0.6 s, at 200 particles a second that live for 1 s, plenty are alive. Another 1.41 s makes
// 2.01 s, just past the lifetime of 2 s.
TEST_F(ParticleFXTest, HandedOutItPlaysAndReturnsAfterItsLifetime) {
    const auto* sparks = Load("templates/Sparks.json");
    auto* fx = Pooling::PoolingExt::Pool<Particles::ParticleFX>(sparks);
    ASSERT_NE(fx, nullptr);
    fx->SetPosition({1, 2, 3});
    EXPECT_TRUE(fx->Owner().ActiveInHierarchy());
    TestHarness::Step(6, 0.1f);
    EXPECT_GT(fx->Owner().GetComponent<Engine::Render::ParticleSystem>()->ParticleCount(), 0);
    EXPECT_TRUE(fx->IsCommissioned());
    // Back in the pool on the first frame at or after 2 s.
    TestHarness::StepSeconds(1.41f, 0.1f);
    EXPECT_FALSE(fx->IsCommissioned());
    EXPECT_FALSE(fx->Owner().ActiveSelf());

    // Taken again: the same element, a fresh countdown and no particles of its last use.
    auto* again = Pooling::PoolingExt::Pool<Particles::ParticleFX>(sparks);
    // The same pointer shows that the pool reused the returned element instead of building a new
    // one, which is what makes the two reset checks below meaningful.
    EXPECT_EQ(again, fx);
    EXPECT_FLOAT_EQ(again->TimeLeft(), 2.0f);
    EXPECT_EQ(again->Owner().GetComponent<Engine::Render::ParticleSystem>()->ParticleCount(), 0);
}

TEST_F(ParticleFXTest, EarlyDecommissionLeavesNoStaleCountdownAndASecondOneDoesNothing) {
    const auto* sparks = Load("templates/Sparks.json");
    auto* fx = Pooling::PoolingExt::Pool<Particles::ParticleFX>(sparks);
    TestHarness::StepSeconds(1.5f, 0.1f);
    fx->Decommission(); // a level clear
    // Returning an element twice must not put it in the pool twice, or two later takers could be
    // given the same object.
    fx->Decommission();
    EXPECT_FALSE(fx->IsCommissioned());
    auto* again = Pooling::PoolingExt::Pool<Particles::ParticleFX>(sparks);
    ASSERT_EQ(again, fx);
    // The first use had 0.5 s left when it was cut short. The second is still out after 1.0 s, so
    // it runs on its own 2 s, and it is back after 2.1 s.
    TestHarness::StepSeconds(1.0f, 0.1f); // the old countdown would have ended here
    EXPECT_TRUE(fx->IsCommissioned());
    TestHarness::StepSeconds(1.1f, 0.1f);
    EXPECT_FALSE(fx->IsCommissioned());
}

TEST_F(ParticleFXTest, LifetimeZeroReturnsOnTheFirstFrameAndNonDisappearingStaysOut) {
    auto* quick = Pooling::PoolingExt::Pool<Particles::ParticleFX>(Load("templates/Quick.json"));
    auto* puddle = Pooling::PoolingExt::Pool<Particles::ParticleFX>(Load("templates/Puddle.json"));
    // A lifetime of 0 means gone after one frame, not endless. The puddle is then left for over
    // twice the default lifetime.
    TestHarness::Step(1, 0.016f);
    EXPECT_FALSE(quick->IsCommissioned());
    TestHarness::StepSeconds(5.0f, 0.1f);
    EXPECT_TRUE(puddle->IsCommissioned());
}

TEST_F(ParticleFXTest, SetDistanceStretchesLifetimeToTheTopStartSpeed) {
    auto* fx = Pooling::PoolingExt::Pool<Particles::ParticleFX>(Load("templates/Sparks.json"));
    // These two are added with no particle systems set, for the calls at the end, where coming
    // through without a crash is the whole check.
    auto* group = fx->Owner().AddComponent<Particles::ParticleGroupSetup>();
    auto* single = fx->Owner().AddComponent<Particles::ParticleSetup>();
    auto* system = fx->Owner().GetComponent<Engine::Render::ParticleSystem>();
    Particles::StretchToDistance(*system, 8.0f);
    // The fastest particle decides, so none of them travels beyond the distance: 4 x 2 s = 8.
    // Dividing by the lower speed of 2 would give 4 s and let the fast ones reach 16.
    EXPECT_FLOAT_EQ(system->StartLifetimeUpperConstant(), 2.0f); // 8 / top speed 4
    Particles::StretchToDistance(*system, 0.0f);
    EXPECT_FLOAT_EQ(system->StartLifetimeUpperConstant(), 0.0f);
    system->SetStartSpeed(Engine::Render::MinMax::Constant(0.0f));
    system->SetStartLifetime(Engine::Render::MinMax::Constant(3.0f));
    Particles::StretchToDistance(*system, 5.0f); // no speed: keeps its lifetime instead of dividing by 0
    EXPECT_FLOAT_EQ(system->StartLifetimeUpperConstant(), 3.0f);
    group->SetDistance(1.0f); // no systems configured: nothing happens
    single->SetDistance(1.0f);
}

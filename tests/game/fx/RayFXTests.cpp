// The hands' ray and the scene beam: end points, markers and the scrolled line texture.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "game/fx/BeamStatic.h"
#include "game/fx/PowerRayFX.h"
#include "game/fx/Registration.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"
#include "tests/support/TestLog.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::Render::Prop::MainTexST;

// Holds the temporary assets through a pointer so that TearDown chooses when they go: after the
// world that uses them.
class RayFXTest : public testing::Test {
protected:
    void SetUp() override {
        _assets = std::make_unique<Testing::TempAssetRoot>("ray_fx");
        TestHarness::ResetGame();
        Engine::Render::RegisterTypes();
        Engine::Physics::RegisterTypes();
        TestHarness::InstallService(Engine::Render::RenderScene::Install);
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        Pooling::RegisterTypes();
        FX::RegisterTypes();
        // The four numbers all differ, so a test can tell which parts of the tiling and offset
        // were replaced and which were kept.
        _assets->Write("materials/ray.json", R"({"type": "Material", "_shader": "ScrollingLine",
          "_vectors": [{"name": "_MainTex_ST", "value": [2, 3, 0.5, 0.25]}]})");
        _assets->Write("templates/Line.json", R"({"root": {"name": "Line",
          "components": [{"type": "LineRenderer", "_material": "materials/ray.json"}]}})");
        _assets->Write("templates/Marker.json", R"({"root": {"name": "Marker"}})");
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        _assets.reset();
    }
    // Passes a failed scene load on as null, so the caller's own assertion reports it. A scene
    // that did load must contain an object named "Ray".
    static FX::PowerRayFX* Ray(Engine::Scene* scene) {
        return scene != nullptr ? scene->Find("Ray")->GetComponent<FX::PowerRayFX>() : nullptr;
    }
    std::unique_ptr<Testing::TempAssetRoot> _assets;
};

// The values are chosen for easy sums: the end is pulled back by 0.5, one texture repeat covers 4
// units, and the offset moves by 2 a second.
constexpr const char* RayScene = R"({"objects": [{"name": "Ray", "components": [
    {"type": "PowerRayFX", "_start": "Ray/Start", "_end": "Ray/End", "_line": "Ray/Line", "_endOffset": 0.5,
     "_updateScaleOffset": true, "_textureScrollSpeed": 2, "_textureLengthScale": 4}],
    "children": [{"name": "Start"}, {"name": "End"},
                 {"name": "Line", "components": [{"type": "LineRenderer", "_material": "materials/ray.json"}]}]}]})";

} // namespace

// The order inside SetEnd matters: the end is placed using the start marker's present heading, and
// the marker is turned towards it afterwards. The calls below run in sequence, each relying on the
// heading left by the one before.
TEST_F(RayFXTest, EndSitsTheOffsetShortAlongThePreviousForwardAndTheStartFacesIt) {
    FX::PowerRayFX* ray = Ray(TestHarness::LoadSceneJson(RayScene));
    ASSERT_NE(ray, nullptr);
    auto* line =
        ray->Owner().GetTransform().Find("Line")->Owner().GetComponent<Engine::Render::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->PositionCount(), 2);

    // The start marker faces -Z at first: the end is pulled back along -Z, not along the new ray.
    ray->SetStart({1, 0, 0});
    ray->SetEnd({1, 0, 10});
    // (0, 0, 10) less 0.5 along a forward of -1 gives 10.5, so on this first call the end lands
    // beyond the given point. The line below uses this shifted end, not the raw one.
    EXPECT_EQ(ray->EndPosition(), glm::vec3(1, 0, 10.5f));
    EXPECT_EQ(line->GetPosition(0), glm::vec3(1, 0, 0));
    EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 0, 10.5f));
    Engine::Transform* start = ray->Owner().GetTransform().Find("Start");
    EXPECT_NEAR(glm::distance(start->Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    // Now the forward is +Z: the next end is pulled back along it.
    ray->SetStart({0, 0, 0});
    ray->SetEnd({0, 0, 10});
    // The heading is now +Z, so the same offset shortens the ray: 10 - 0.5 = 9.5.
    EXPECT_NEAR(glm::distance(ray->EndPosition(), glm::vec3(0, 0, 9.5f)), 0.0f, 1e-5f);

    // A zero-length ray keeps the last heading instead of turning to NaN.
    ray->SetStart({0, 0, 9.5f});
    // The pulled-back end is 10 - 0.5 = 9.5, which is exactly the start. The direction has no
    // length, and normalising it would divide by zero.
    ray->SetEnd({0, 0, 10});
    EXPECT_NEAR(glm::distance(start->Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
}

// The texture update is switched on although there is no line to update, so the two frames show
// that a missing line is tolerated. No end offset is given either, and the end stays exactly where
// it was put.
TEST_F(RayFXTest, WithoutLineOrParticlesTheMarkersStillMove) {
    FX::PowerRayFX* ray = Ray(TestHarness::LoadSceneJson(R"({"objects": [{"name": "Ray",
      "components": [{"type": "PowerRayFX", "_start": "Ray/Start", "_end": "Ray/End", "_updateScaleOffset": true}],
      "children": [{"name": "Start"}, {"name": "End"}]}]})"));
    ASSERT_NE(ray, nullptr);
    ray->SetStart({0, 1, 0});
    ray->SetEnd({0, 1, -7});
    TestHarness::Step(2);
    EXPECT_EQ(ray->StartPosition(), glm::vec3(0, 1, 0));
    EXPECT_EQ(ray->EndPosition(), glm::vec3(0, 1, -7));
}

TEST_F(RayFXTest, TextureTilesToTheLengthAndScrollsThroughTheLinesBlockOnly) {
    FX::PowerRayFX* ray = Ray(TestHarness::LoadSceneJson(RayScene));
    ASSERT_NE(ray, nullptr);
    auto* line =
        ray->Owner().GetTransform().Find("Line")->Owner().GetComponent<Engine::Render::LineRenderer>();
    ray->SetStart({0, 0, 0});
    // The marker still faces -Z, so the end moves from -8.5 to -8.0.
    ray->SetEnd({0, 0, -8.5f}); // 8 long after the offset
    TestHarness::Step(10, 0.1f);

    // Tiling x = 8 / 4; offset x from the material's 0.5, down by 2 per second; y parts reset.
    const glm::vec4 expected{2.0f, 1.0f, 0.5f - 2.0f, 0.0f};
    EXPECT_NEAR(glm::distance(ray->ScaleOffset(), expected), 0.0f, 1e-4f);
    Engine::Render::PropertyBlock block;
    // The moving values are written to this renderer's property block. The material keeps its own
    // numbers and gets no copy, so other lines that use the same material do not scroll with this
    // one.
    line->GetPropertyBlock(block);
    EXPECT_NEAR(glm::distance(block.Properties.GetVector(MainTexST()), expected), 0.0f, 1e-4f);
    EXPECT_FALSE(line->HasMaterialInstance());
    ASSERT_NE(line->CurrentMaterial(), nullptr);
    EXPECT_EQ(line->CurrentMaterial()->Properties.GetVector(MainTexST()), glm::vec4(2, 3, 0.5f, 0.25f));

    // Hidden, it stops scrolling.
    ray->Owner().SetActive(false);
    // Another 0.5 s of scrolling at 2 a second would have moved the offset from -1.5 to -2.5.
    TestHarness::Step(5, 0.1f);
    EXPECT_NEAR(ray->ScaleOffset().z, 0.5f - 2.0f, 1e-4f);
}

// The beam looks along -Z and the wall, 1 thick and centred at -10, has its near face at -9.5.
// Stopping 0.5 short of that puts the end at -9.
TEST_F(RayFXTest, BeamStopsAtTheFirstHitOrRunsItsLength) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Wall", "position": [0, 0, -10], "components": [{"type": "BoxCollider", "_size": [4, 4, 1]}]},
      {"name": "Beam", "components": [{"type": "BeamStatic", "beamLineRendererPrefab": "templates/Line.json",
        "beamStartPrefab": "templates/Marker.json", "beamEndPrefab": "templates/Marker.json",
        "beamEndOffset": 0.5, "textureLengthScale": 2, "textureScrollSpeed": 1}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* beam = scene->Find("Beam")->GetComponent<FX::BeamStatic>();
    TestHarness::Step(3, 0.02f);
    ASSERT_NE(beam->Line(), nullptr);
    // The line object hangs under the beam, while the start marker stays at the scene's root.
    EXPECT_EQ(&beam->Beam()->GetTransform().Parent()->Owner(), &beam->Owner());
    EXPECT_EQ(beam->BeamStart()->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(beam->Line()->GetPosition(1), glm::vec3(0, 0, -9.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(beam->BeamEnd()->GetTransform().Position(), glm::vec3(0, 0, -9.0f)), 0.0f,
                1e-4f);
    // The end marker faces +Z, back towards where the beam comes from.
    EXPECT_NEAR(glm::distance(beam->BeamEnd()->GetTransform().Forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    const Engine::Render::Material* own = beam->Line()->CurrentMaterial();
    ASSERT_NE(own, nullptr);
    // Unlike the hands' ray, this beam scrolls a material instance of its own, so the tiling is
    // read from the material: 9 long / 2 = 4.5.
    EXPECT_TRUE(beam->Line()->HasMaterialInstance());
    EXPECT_NEAR(own->Properties.GetVector(MainTexST()).x, 4.5f, 1e-4f);

    // Turned away from the wall: the default length of 100.
    beam->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    TestHarness::Step(1, 0.02f);
    // With nothing hit, the end offset is not taken off: the end is at 100, not at 99.5.
    EXPECT_NEAR(glm::distance(beam->Line()->GetPosition(1), glm::vec3(0, 0, 100)), 0.0f, 1e-3f);

    // Disabled, every part goes.
    beam->SetEnabled(false);
    // The frame gives the removal time to take effect before the children are counted.
    TestHarness::Step(1, 0.02f);
    EXPECT_EQ(beam->Beam(), nullptr);
    EXPECT_EQ(scene->Find("Beam")->GetTransform().ChildCount(), 0);
}

// Three frames produce one message, so the complaint belongs to being enabled and not to each
// update. Switching the component off and on again earns a second one.
TEST_F(RayFXTest, BeamWithoutALineTemplateLogsOncePerEnablingAndDrawsNothing) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Lonely", "components": [{"type": "BeamStatic"}]}]})");
    ASSERT_NE(scene, nullptr);
    auto* beam = scene->Find("Lonely")->GetComponent<FX::BeamStatic>();
    TestHarness::Step(3, 0.02f);
    // Taking the errors also empties the log, so the count at the end covers the second enabling
    // alone.
    std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Add a prefab with a line renderer to the MagicBeamStatic script on Lonely!"),
              std::string::npos);
    EXPECT_EQ(beam->Beam(), nullptr);
    beam->SetEnabled(false);
    beam->SetEnabled(true);
    TestHarness::Step(1, 0.02f);
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
}

TEST_F(RayFXTest, DivisorsAndMarkersAreCheckedAtLoad) {
    // Each row pairs a faulty component with the field its error must name. The rows hold one
    // fault apiece: the first has valid markers, and the third lacks a line template, which
    // loading accepts, as the test above shows. Zero and negative divisors are both refused.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "PowerRayFX", "_start": "Thing", "_end": "Thing", "_textureLengthScale": 0})",
         "_textureLengthScale"},
        {R"({"type": "PowerRayFX", "_end": "Thing"})", "_start"},
        {R"({"type": "BeamStatic", "textureLengthScale": -1})", "textureLengthScale"},
    };
    for (const auto& [component, field] : cases) {
        // A new scene is made for each row and unloaded at the end, so whatever a failed load left
        // behind cannot affect the next one.
        Engine::Scene* scene = Engine::SceneManager::CreateScene("Bad");
        const auto loaded = Engine::Data::LoadSceneText(
            std::string(R"({"objects": [{"name": "Thing", "components": [)") + component + "]}]}", "bad.json",
            *scene);
        ASSERT_FALSE(loaded) << component;
        // The message must name the object as well as the field, so that someone editing a scene
        // file can find the faulty entry.
        EXPECT_NE(loaded.Error().find("Thing"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(field), std::string::npos) << loaded.Error();
        Engine::SceneManager::UnloadScene("Bad");
    }
}

// The render components over the render scene: headless (bounds, particles, property blocks,
// cameras, settings) and through real GL offscreen (pixels of what the components draw).
#include "OffscreenGl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CombinedBounds.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Engine;
using namespace Engine::Render;

namespace {

// Base fixture. A test writes the asset files it needs, loads a scene from JSON, steps the world
// where a frame is needed, then reads the result back from the components or from RenderScene. The
// world and the asset folder are made anew around each test, so a test can't lean on scenes or
// files from an earlier one.
class RenderComponents : public testing::Test {
protected:
    // The world is reset before anything else is set up. The asset root, the registered types and
    // the render scene must all be in place before a test loads its first scene, and the 540 x 960
    // screen is what the camera tests' expected pixel positions are worked out from.
    void SetUp() override {
        TestHarness::ResetWorld();
        // The process id keeps test processes that run side by side out of each other's folder.
        root =
            std::filesystem::temp_directory_path() / ("sh_render_components_" + std::to_string(::getpid()));
        // Tests in one process share this path, as could an earlier process with the same id, so
        // leftovers are removed before the folder is made.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        Data::AssetDatabase::SetRoot(root.string());
        Render::RegisterTypes();
        TestHarness::InstallService(RenderScene::Install);
        Platform::Screen::SetSize(540, 960);
    }
    // The world is reset first, so its objects are dealt with while their asset files still exist.
    void TearDown() override {
        TestHarness::ResetWorld();
        std::filesystem::remove_all(root);
    }
    // Writes an asset file at a path relative to the asset root, replacing one that is there. An
    // ofstream doesn't create folders, so the parents are made first. The stream is a temporary
    // that closes at the end of the statement, so the text is on disk before the next load.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // A material file named after the test, so no two tests share a path.
    std::string Material(const std::string& name, const std::string& body) {
        // For example, the name "red" in the draw list test gives
        // materials/TheDrawListHoldsEnabledRenderersOfActiveObjects_red.json. The returned path is
        // relative to the asset root, the form that a scene's "_material" field takes.
        const std::string path = std::string("materials/") +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name +
                                 ".json";
        // The body is spliced in after "type" and a comma, so it must hold at least one JSON
        // member and no outer braces; an empty body would leave a trailing comma.
        Write(path, R"({"type": "Material", )" + body + "}");
        return path;
    }
    // Gives null for a null scene, a missing object or a missing component alike, so a test can
    // assert on the one result.
    template <typename T>
    T* Find(Scene* scene, const std::string& path) {
        // The null check on the scene lets this be called even when loading the scene failed.
        GameObject* object = scene != nullptr ? scene->Find(path) : nullptr;
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    std::filesystem::path root;
};

// Compares each axis on its own, so a failure names the axis that is off. The tolerance absorbs
// the rounding of transform and projection arithmetic. These are EXPECT checks, so the calling
// test carries on after a failure.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Covers a built-in mesh, a mesh from a file and a renderer with no mesh.
TEST_F(RenderComponents, MeshRendererBoundsFollowTheTransformAndMeshAssets) {
    // Four vertices and four triangles. The extents differ on each axis (2, 1 and 3), so swapped
    // axes would show in the bounds.
    Write("meshes/wedge.json", R"({"type": "Mesh", "_positions": [0,0,0, 2,0,0, 0,1,0, 0,0,3],
        "_indices": [0,1,2, 0,2,3, 0,3,1, 1,3,2]})");
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Box", "position": [1, 2, 3], "scale": [2, 2, 2],
         "components": [{"type": "MeshRenderer", "_mesh": "box"}]},
        {"name": "Wedge", "position": [10, 0, 0], "components": [{"type": "MeshRenderer", "_meshAsset": "meshes/wedge.json"}]},
        {"name": "Empty", "position": [5, 5, 5], "components": [{"type": "MeshRenderer"}]}]})");
    ASSERT_NE(scene, nullptr);
    MeshRenderer* box = Find<MeshRenderer>(scene, "Box");
    ASSERT_NE(box, nullptr);
    // The built-in box is one unit wide and centred on its origin. Scaled by 2 it reaches 1 unit
    // each way from (1, 2, 3), which gives (0, 1, 2) to (2, 3, 4).
    ExpectNear(box->WorldBounds().Min, {0, 1, 2});
    ExpectNear(box->WorldBounds().Max, {2, 3, 4});
    box->GetTransform().SetPosition({0, 0, 0});
    // No step comes between the move and this read, so the bounds must follow the transform at the
    // call and not at the next frame.
    ExpectNear(box->WorldBounds().Center(), {0, 0, 0});

    const Render::Bounds wedge = Find<MeshRenderer>(scene, "Wedge")->WorldBounds();
    ExpectNear(wedge.Min, {10, 0, 0});
    ExpectNear(wedge.Max, {12, 1, 3});
    // With no mesh the bounds shrink to a point at the object's own position, not at the world
    // origin.
    const Render::Bounds empty = Find<MeshRenderer>(scene, "Empty")->WorldBounds();
    ExpectNear(empty.Min, {5, 5, 5});
    ExpectNear(empty.Max, {5, 5, 5});
}

// Body spans x from -0.5 to 0.5 and Arm from 1.5 to 2.5, so their union runs from -0.5 to 2.5.
// Hidden and Slot sit at y = 9 and y = -9, where counting either one would stretch the y range far
// past 0.5 to 1.5.
TEST_F(RenderComponents, ACharactersBoundsAreTheUnionOfItsDrawnParts) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Character", "position": [0, 0, 0], "children": [
          {"name": "Body", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "_mesh": "box"}]},
          {"name": "Arm", "position": [2, 1, 0], "components": [{"type": "MeshRenderer", "_mesh": "box"}]},
          {"name": "Hidden", "position": [0, 9, 0], "active": false,
           "components": [{"type": "MeshRenderer", "_mesh": "box"}]},
          {"name": "Slot", "position": [0, -9, 0], "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Nothing"}]})");
    ASSERT_NE(scene, nullptr);
    // A working list handed in by the caller; both calls below share it, so the second must not be
    // misled by what the first left there.
    std::vector<MeshRenderer*> scratch;
    Render::Bounds bounds;
    ASSERT_TRUE(Render::CombinedBounds(*scene->Find("Character"), bounds, scratch));
    ExpectNear(bounds.Min, {-0.5f, 0.5f, -0.5f}); // inactive parts and empty slots don't count
    ExpectNear(bounds.Max, {2.5f, 1.5f, 0.5f});
    // With no renderer under the object the result is false, and the caller has no bounds to use.
    EXPECT_FALSE(Render::CombinedBounds(*scene->Find("Nothing"), bounds, scratch));
}

// The error has to lead from the scene file through the object and field to the asset file and the
// exact list entry, so that someone editing the data can find the mistake.
TEST_F(RenderComponents, ABadMeshAssetFailsTheLoadNamingItsFileAndList) {
    // Six numbers make two vertices, 0 and 1, so the third index, 7, points past the end.
    Write("meshes/broken.json", R"({"type": "Mesh", "_positions": [0,0,0, 1,0,0], "_indices": [0,1,7]})");
    // The scene is made by hand and filled through LoadSceneText, because the test needs the
    // Result and its error text.
    Scene* scene = SceneManager::CreateScene("Bad");
    const Result<void> loaded = Data::LoadSceneText(R"({"objects": [
        {"name": "Broken", "components": [{"type": "MeshRenderer", "_meshAsset": "meshes/broken.json"}]}]})",
                                                    "Bad.json", *scene);
    EXPECT_FALSE(loaded);
    const std::string& error = loaded.Error();
    EXPECT_NE(
        error.find("Bad.json: object 'Broken': field 'MeshRenderer._meshAsset': asset 'meshes/broken.json' "
                   "can't be loaded: meshes/broken.json: indices[2]: vertex 7 does not exist"),
        std::string::npos)
        << error;
}

// Each object fails or meets a different condition: Shown is active and enabled, Inactive has its
// object switched off, and Disabled has only its component switched off.
TEST_F(RenderComponents, TheDrawListHoldsEnabledRenderersOfActiveObjects) {
    const std::string red = Material("red", R"("_shader": "Unlit", "_color": "#FF0000")");
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Shown", "layer": 3, "position": [1, 0, 0],
         "components": [{"type": "MeshRenderer", "_mesh": "sphere", "_material": ")" +
                                              red + R"("}]},
        {"name": "Inactive", "active": false, "components": [{"type": "MeshRenderer", "_mesh": "box"}]},
        {"name": "Disabled", "components": [{"type": "MeshRenderer", "enabled": false, "_mesh": "box"}]}]})");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step();
    // A fatal check, since the next line reads element 0.
    ASSERT_EQ(RenderScene::Get().DrawItems().size(), 1u);
    const Render::DrawItem& item = RenderScene::Get().DrawItems()[0];
    EXPECT_EQ(item.Layer, 3);
    // glm matrices are column-major, so World[3] is the translation column and its first element
    // is the object's x position, 1.
    EXPECT_FLOAT_EQ(item.World[3][0], 1.0f);
    // A draw item carries a material handle, which is looked up in the render world to reach the
    // properties.
    const Render::Material* material = RenderScene::Get().World().GetMaterial(item.Material);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Shader, Render::ShaderKind::Unlit);
    EXPECT_EQ(material->Properties.GetVector(Render::Prop::Color()), glm::vec4(1, 0, 0, 1));

    scene->Find("Inactive")->SetActive(true);
    Find<MeshRenderer>(scene, "Shown")->SetEnabled(false);
    TestHarness::Step();
    EXPECT_EQ(RenderScene::Get().DrawItems().size(), 1u); // the box now; the sphere left
    GameObject::Destroy(scene->Find("Inactive"));
    // Destroy is given two frames to take effect before the list is expected to be empty.
    TestHarness::Step(2);
    EXPECT_TRUE(RenderScene::Get().DrawItems().empty());
}

// SetUp has already reset the world and installed the render scene once. This second reset is not
// followed by another InstallService call, so the scene must be working again by itself and not
// stay tied to the world that is gone.
TEST_F(RenderComponents, TheSceneInstalledAfterAWorldResetDrawsTheNewWorld) {
    TestHarness::ResetWorld();
    Scene* scene = TestHarness::LoadSceneJson(
        R"({"objects": [{"name": "Box", "components": [{"type": "MeshRenderer", "_mesh": "box"}]}]})");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step();
    EXPECT_EQ(RenderScene::Get().DrawItems().size(), 1u);
}

// A property block overrides values for one renderer, while the material that both renderers name
// must keep its own values.
TEST_F(RenderComponents, PropertyBlocksAreCopiedInAndOutAndLeaveTheSharedMaterial) {
    const std::string shared = Material("shared", R"("_shader": "Lit", "_color": "#FFFFFF")");
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "_mesh": "box", "_material": ")" +
                                              shared + R"("}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "_mesh": "box", "_material": ")" +
                                              shared + R"("}]}]})");
    ASSERT_NE(scene, nullptr);
    MeshRenderer* a = Find<MeshRenderer>(scene, "A");
    MeshRenderer* b = Find<MeshRenderer>(scene, "B");
    Render::PropertyBlock block;
    block.Properties.SetColor(Render::Prop::Color(), {0, 1, 0, 1});
    block.Properties.SetFloat(Render::Prop::DissolveAmount(), 0.5f);
    b->SetPropertyBlock(block);
    block.Properties.SetFloat(Render::Prop::DissolveAmount(), 0.9f); // the renderer kept a copy

    Render::PropertyBlock read;
    b->GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.Properties.GetFloat(Render::Prop::DissolveAmount()), 0.5f);
    EXPECT_EQ(read.Properties.GetVector(Render::Prop::Color()), glm::vec4(0, 1, 0, 1));
    // The same block is reused on purpose: it still holds B's values, so reading from A, which has
    // no overrides, must empty it and not just leave it alone.
    a->GetPropertyBlock(read);
    EXPECT_TRUE(read.Properties.Empty());
    EXPECT_FALSE(a->HasPropertyBlock());

    TestHarness::Step();
    const auto items = RenderScene::Get().DrawItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Material, items[1].Material); // still one shared material
    const Render::Material* material = RenderScene::Get().World().GetMaterial(items[0].Material);
    // The white from the material file is unchanged, so the green override didn't leak into the
    // material.
    EXPECT_EQ(material->Properties.GetVector(Render::Prop::Color()), glm::vec4(1));

    b->SetPropertyBlock(Render::PropertyBlock{}); // an empty block removes the overrides
    EXPECT_FALSE(b->HasPropertyBlock());

    // Read before MaterialInstance is called below, while A still uses the shared material.
    EXPECT_EQ(a->CurrentMaterial()->Properties.GetVector(Render::Prop::Color()), glm::vec4(1));
    // An own copy of the material changes this renderer alone.
    a->MaterialInstance()->Properties.SetColor(Render::Prop::Color(), {0, 0, 1, 1});
    TestHarness::Step();
    const auto after = RenderScene::Get().DrawItems();
    EXPECT_NE(after[0].Material, after[1].Material);
    // Before the copy both items held the shared handle, so items[1].Material names the shared
    // material whichever renderer that item came from. It must still be white after A's copy
    // turned blue.
    EXPECT_EQ(RenderScene::Get()
                  .World()
                  .GetMaterial(items[1].Material)
                  ->Properties.GetVector(Render::Prop::Color()),
              glm::vec4(1));
}

// Reads one material that sets every kind of property, then a second one that names the same
// picture, to show that the texture is shared and not loaded twice.
TEST_F(RenderComponents, MaterialAssetsReadEveryPropertyKindAndShareTheirTextures) {
    // A 2x1 picture: red then green.
    std::filesystem::create_directories(root / "textures");
    // Four bytes per pixel in the order red, green, blue, alpha.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    ASSERT_TRUE(Render::WritePng((root / "textures/pair.png").string(), 2, 1, pixels).Ok());
    const std::string path = Material("full", R"("_shader": "ScrollingLine", "_blend": "Additive",
        "_color": [1, 0.5, 0, 1], "_floats": [{"name": "_ScrollSpeed", "value": -2}],
        "_colors": [{"name": "_EdgeColor", "value": "#00FF00"}],
        "_vectors": [{"name": "_MainTex_ST", "value": [2, 1, 0.5, 0]}],
        "_textures": [{"name": "_MainTex", "value": "textures/pair.png"},
                      {"name": "_Other", "value": "builtin:stripes"}])");
    const std::string same =
        Material("same", R"("_textures": [{"name": "_MainTex", "value": "textures/pair.png"}])");
    const auto loaded = Data::AssetDatabase::Load<Render::MaterialAsset>(path);
    ASSERT_TRUE(loaded) << loaded.Error();
    const auto loadedSame = Data::AssetDatabase::Load<Render::MaterialAsset>(same);
    ASSERT_TRUE(loadedSame) << loadedSame.Error();
    const Render::MaterialAsset* asset = loaded.Value();
    // Both assets hold the same texture value, so the file was read for the first and reused for
    // the second.
    EXPECT_EQ(asset->Textures()[0].Value, loadedSame.Value()->Textures()[0].Value); // read once
    // MaterialFor turns a loaded asset into a handle in the render world, and GetMaterial looks up
    // the material behind it.
    const Render::Material* material =
        RenderScene::Get().World().GetMaterial(RenderScene::Get().MaterialFor(*asset));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Blend, Render::BlendMode::Additive);
    EXPECT_FLOAT_EQ(material->Properties.GetFloat(Render::Prop::ScrollSpeed()), -2.0f);
    EXPECT_EQ(material->Properties.GetVector(Render::Prop::EdgeColor()), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(material->Properties.GetVector(Render::Prop::MainTexST()), glm::vec4(2, 1, 0.5f, 0));
    const Render::TextureHandle texture = material->Properties.GetTexture(Render::Prop::MainTex());
    const Render::TextureEntry* entry = RenderScene::Get().World().GetTexture(texture);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Data.Width, 2);
    EXPECT_EQ(entry->Data.Pixels[0], 255); // first row at the bottom, left to right
    // Byte 5 is the green channel of the second pixel: 4 bytes for the first pixel, plus 1.
    EXPECT_EQ(entry->Data.Pixels[5], 255);
    const Render::Material* other =
        RenderScene::Get().World().GetMaterial(RenderScene::Get().MaterialFor(*loadedSame.Value()));
    // Sharing also holds in the render world: the two materials carry the same texture handle.
    EXPECT_EQ(other->Properties.GetTexture(Render::Prop::MainTex()), texture);
}

// Runs through a path that leaves the asset root, a missing file, a file that isn't a picture, an
// unknown built-in name and an unknown shader name.
TEST_F(RenderComponents, ABadTextureOrShaderFailsTheMaterialsLoadNamingTheField) {
    // The file exists and has a .png name but holds plain text, so the failure comes from decoding
    // and not from a missing file.
    Write("textures/notes.png", "not a picture");
    // Body is the JSON put into the material file; Expected is the text that must follow the
    // file's path in the error.
    struct Case {
        const char* Body;
        const char* Expected;
    };
    const Case cases[] = {
        {R"("_textures": [{"name": "_MainTex", "value": "../outside.png"}])",
         "field '_textures[0].value': asset '../outside.png' can't be loaded: ../outside.png: not a path "
         "inside"},
        {R"("_textures": [{"name": "_MainTex", "value": "textures/missing.png"}])",
         "field '_textures[0].value': asset 'textures/missing.png' can't be loaded: textures/missing.png: "
         "file "
         "not found"},
        {R"("_textures": [{"name": "_MainTex", "value": "textures/notes.png"}])",
         "field '_textures[0].value': asset 'textures/notes.png' can't be loaded: textures/notes.png: not a "
         "picture that can be read"},
        {R"("_textures": [{"name": "_MainTex", "value": "builtin:chequers"}])",
         "field '_textures[0].value': asset 'builtin:chequers' can't be loaded"},
        {R"("_shader": "Glossy")", "field '_shader': unknown value 'Glossy'"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        // The running index gives each case its own file, so no case can be answered by an asset
        // loaded for another.
        const std::string path = Material(std::to_string(index++), c.Body);
        const auto bad = Data::AssetDatabase::Load<Render::MaterialAsset>(path);
        // Fatal, because the error text read next exists only when the load failed.
        ASSERT_FALSE(bad);
        EXPECT_NE(bad.Error().find(path + ": " + c.Expected), std::string::npos) << bad.Error();
    }
}

// Overlay comes first in the scene but is flagged as not main. First and Second leave the flag
// out, so this also shows that a camera counts as main by default.
TEST_F(RenderComponents, TheMainCameraIsTheFirstEnabledOneFlaggedMain) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Overlay", "components": [{"type": "Camera", "_isMain": false}]},
        {"name": "First", "components": [{"type": "Camera"}]},
        {"name": "Second", "components": [{"type": "Camera", "_fieldOfView": 40}]}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Camera::Main(), Find<Camera>(scene, "First"));
    scene->Find("First")->SetActive(false);
    // Camera::Main() answers from the current state, with no step after First is switched off.
    EXPECT_EQ(Camera::Main(), Find<Camera>(scene, "Second"));
    TestHarness::Step();
    ASSERT_TRUE(Render::MainCamera().has_value());
    // A field of view of 40 is set on Second alone, so it identifies which camera was picked.
    EXPECT_FLOAT_EQ(Render::MainCamera()->FieldOfView, 40.0f);
    Find<Camera>(scene, "Second")->SetEnabled(false);
    // Overlay is still enabled, but an unflagged camera is no fallback: the result is null and
    // callers must allow for that.
    EXPECT_EQ(Camera::Main(), nullptr);
}

// The camera stands at z = 10 and looks down -Z, so the origin lies straight ahead at distance 10.
TEST_F(RenderComponents, CameraConversionsReadTheTransformAtTheCall) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Camera", "position": [0, 0, 10], "components": [{"type": "Camera", "_fieldOfView": 60}]}]})");
    ASSERT_NE(scene, nullptr);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The centre of the 540 x 960 screen is (270, 480). The z of a converted point is its distance
    // in front of the camera, not a depth buffer value.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {270, 480, 10});
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    const Render::Ray ray = camera->ScreenPointToRay({270, 480});
    ExpectNear(ray.Direction, {0, 0, -1});
    // The top edge of the view at distance 10 is tan(30°) × 10 above the axis.
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 1.0f, 10}), {0, 10 * std::tan(glm::radians(30.0f)), 0});

    // Moved this frame, no step needed: conversions follow at once.
    camera->GetTransform().SetPosition({5, 0, 10});
    ExpectNear(camera->WorldToViewportPoint({5, 0, 0}), {0.5f, 0.5f, 10});
    // Half a turn about Y makes the camera look down +Z, away from the point. A negative z is how
    // callers can tell that a point is behind the camera.
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    EXPECT_LT(camera->WorldToViewportPoint({5, 0, 0}).z, 0.0f); // now behind it
}

TEST_F(RenderComponents, ParticleSystemsPlayFollowTheirObjectAndClearWhenDeactivated) {
    // Zero speed and zero radius keep each particle exactly where it started, so the position
    // checks below test the emitter's placement and nothing else.
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Sparks", "position": [4, 0, 0], "components": [{"type": "ParticleSystem",
          "_startLifetime": [0.5, 2.0], "_startSpeed": 0, "_rateOverTime": 100, "_radius": 0,
          "_simulationSpace": "World", "_maxParticles": 50}]},
        {"name": "Idle", "components": [{"type": "ParticleSystem", "_playOnAwake": false}]}]})");
    ASSERT_NE(scene, nullptr);
    ParticleSystem* sparks = Find<ParticleSystem>(scene, "Sparks");
    ParticleSystem* idle = Find<ParticleSystem>(scene, "Idle");
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_FLOAT_EQ(sparks->StartLifetimeUpperConstant(), 2.0f);
    EXPECT_TRUE(sparks->StartLifetime().IsRange);

    // Half a second at 100 particles a second makes about 50, the cap. The shortest lifetime is
    // also half a second, so the count isn't lowered by particles that ended early.
    TestHarness::Step(30, 1.0f / 60.0f);
    EXPECT_EQ(sparks->ParticleCount(), 50); // capped by _maxParticles
    for (const Render::Particle& p : sparks->System().Particles()) {
        ExpectNear(sparks->System().WorldPosition(p), {4, 0, 0});
    }
    EXPECT_EQ(idle->ParticleCount(), 0);

    // Moving the object moves where new particles start.
    sparks->Clear();
    // The old particles were cleared just before, so the first one found after these steps must
    // have started at the new position.
    sparks->GetTransform().SetPosition({-3, 1, 0});
    TestHarness::Step(3);
    ASSERT_GT(sparks->ParticleCount(), 0);
    ExpectNear(sparks->System().WorldPosition(sparks->System().Particles()[0]), {-3, 1, 0});

    scene->Find("Sparks")->SetActive(false);
    // Deactivating empties the system at once, without a step.
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_FALSE(sparks->IsAlive());        // stopped and empty: nothing left to draw
    scene->Find("Sparks")->SetActive(true); // plays on every enabling
    EXPECT_TRUE(sparks->IsEmitting());

    // Travelling `distance` at the start speed's upper constant.
    sparks->SetStartSpeed(Render::MinMax::Range(1.0f, 4.0f));
    // Eight units at the top speed of 4 take 2 seconds. Setting a constant also replaces the range
    // from the scene file, so IsRange becomes false.
    sparks->SetStartLifetime(Render::MinMax::Constant(8.0f / sparks->StartSpeedUpperConstant()));
    EXPECT_FLOAT_EQ(sparks->StartLifetimeUpperConstant(), 2.0f);
    EXPECT_FALSE(sparks->StartLifetime().IsRange);
}

// The data goes over the limits on purpose: five bursts, a negative count and a negative particle
// cap. The component must fit these into its fixed settings and still load.
TEST_F(RenderComponents, ParticleColourKeysAndBurstsReadIntoTheEmitterSettings) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [{"name": "Fire", "components": [
        {"type": "ParticleSystem", "_playOnAwake": false, "_maxParticles": -1,
         "_colorOverLifetime": [{"time": 0, "color": [1, 0.5, 0, 1]}, {"time": 1, "color": [1, 0, 0, 0]}],
         "_bursts": [{"time": 0.25, "count": 7}, {"time": 1, "count": -3}, {"time": 2}, {"time": 3}, {"time": 4}]}]}]})");
    ASSERT_NE(scene, nullptr);
    // The settings are filled by loading alone; the system never plays and no frame is stepped.
    const Render::ParticleSettings& s = Find<ParticleSystem>(scene, "Fire")->Settings();
    ASSERT_EQ(s.ColorKeyCount, 2);
    EXPECT_FLOAT_EQ(s.ColorOverLifetime[1].Time, 1.0f);
    ExpectNear(glm::vec3(s.ColorOverLifetime[0].Color), {1, 0.5f, 0});
    EXPECT_FLOAT_EQ(s.ColorOverLifetime[1].Color.a, 0.0f);
    // Four bursts fit; a negative count emits nothing and an unset one keeps its default.
    ASSERT_EQ(s.BurstCount, 4);
    EXPECT_FLOAT_EQ(s.Bursts[0].Time, 0.25f);
    EXPECT_EQ(s.Bursts[0].Count, 7);
    EXPECT_EQ(s.Bursts[1].Count, 0);
    // Compared with a default-made Burst and not a number, so the test holds if the default
    // changes.
    EXPECT_EQ(s.Bursts[2].Count, Render::Burst{}.Count);
    // The -1 in the scene is raised to 0.
    EXPECT_EQ(s.MaxParticles, 0);
    // The fifth burst is dropped with a warning in the log and doesn't fail the load.
    EXPECT_TRUE(TestLog::Capture().Contains(LogLevel::Warning, "at most 4 colour keys, 4 bursts"));
}

// A range is written [lowest, highest], so [3, 1] is refused. The whole scene load fails, and the
// values are not swapped quietly.
TEST_F(RenderComponents, ParticleStartValuesRejectAnUpsideDownRange) {
    Write("scenes/bad_particles.json", R"({"objects": [{"name": "Bad", "components": [
        {"type": "ParticleSystem", "_startSpeed": [3, 1]}]}]})");
    Engine::Scene& scene = *SceneManager::CreateScene("bad_particles");
    const Result<void> loaded = Data::LoadSceneFile("scenes/bad_particles.json", scene);
    EXPECT_FALSE(loaded);
    const std::string& error = loaded.Error();
    EXPECT_NE(error.find("_startSpeed"), std::string::npos) << error;
}

// The component owns its points and the render world holds a copy that stepping refreshes, so the
// test steps after changing points and before reading the drawn line.
TEST_F(RenderComponents, LinesCopyTheirPointsIntoTheWorldEachFrame) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Local", "position": [0, 2, 0], "components": [{"type": "LineRenderer", "_useWorldSpace": false,
          "_positions": [[0, 0, 0], [1, 0, 0]], "_startWidth": 0.3}]}]})");
    ASSERT_NE(scene, nullptr);
    LineRenderer* line = Find<LineRenderer>(scene, "Local");
    TestHarness::Step();
    const Render::Line* drawn = RenderScene::Get().World().GetLine(line->Line());
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->Points.size(), 2u);
    // In local space the point (1, 0, 0) is moved by the object's position (0, 2, 0).
    ExpectNear(drawn->Points[1], {1, 2, 0});
    EXPECT_FLOAT_EQ(drawn->StartWidth, 0.3f);
    EXPECT_TRUE(drawn->Enabled);

    // From here the same stored points count as world positions, so point 1 is drawn at (1, 0, 0)
    // without the object's offset. Growing from two points to three keeps the first two.
    line->SetUseWorldSpace(true);
    line->SetPositionCount(3);
    line->SetPosition(2, {0, 0, -5});
    line->SetPosition(7, {9, 9, 9}); // outside: ignored
    TestHarness::Step();
    // Looked up afresh after the step, so the test doesn't depend on the earlier pointer staying
    // valid.
    drawn = RenderScene::Get().World().GetLine(line->Line());
    ASSERT_EQ(drawn->Points.size(), 3u);
    ExpectNear(drawn->Points[1], {1, 0, 0});
    ExpectNear(drawn->Points[2], {0, 0, -5});

    line->SetEnabled(false);
    // Unlike moved points, switching the line off reaches the render world without a step.
    EXPECT_FALSE(RenderScene::Get().World().GetLine(line->Line())->Enabled);
    // The handle is copied first because the component, and with it the line pointer, is gone
    // after DestroyImmediate.
    const Render::LineHandle handle = line->Line();
    GameObject::DestroyImmediate(scene->Find("Local"));
    EXPECT_EQ(RenderScene::Get().World().GetLine(handle), nullptr); // handed back with the component
}

// Both scenes stay loaded, each with its own settings object. The later one wins while it lives;
// removing it brings back the first, and removing that brings back the defaults.
TEST_F(RenderComponents, TheLastEnabledRenderSettingsApplyAndTheDefaultsComeBack) {
    const std::string sky = Material("sky", R"("_shader": "Sky",
        "_colors": [{"name": "_HorizonColor", "value": "#FF8040"}])");
    Scene* first = TestHarness::LoadSceneJson(R"({"objects": [{"name": "Env", "components": [
        {"type": "RenderSettings", "_fog": false, "_sunIntensity": 0.4}]}]})",
                                              "First");
    ASSERT_NE(first, nullptr);
    TestHarness::Step();
    EXPECT_FALSE(RenderScene::Get().World().Settings().Fog);
    // No sky material was named, so the handle is empty and tests as false.
    EXPECT_FALSE(RenderScene::Get().World().Settings().Sky);

    Scene* level = TestHarness::LoadSceneJson(R"({"objects": [{"name": "Env", "components": [
        {"type": "RenderSettings", "_skyMaterial": ")" +
                                                  sky + R"(", "_fogStart": 5, "_fogEnd": 30}]}]})",
                                              "Level");
    ASSERT_NE(level, nullptr);
    TestHarness::Step();
    const Render::WorldSettings& settings = RenderScene::Get().World().Settings();
    // Level doesn't mention fog, so it gets the default, on, and not the value that First set.
    // Settings of two scenes are not mixed field by field.
    EXPECT_TRUE(settings.Fog);
    EXPECT_FLOAT_EQ(settings.FogEnd, 30.0f);
    const Render::Material* skyMaterial = RenderScene::Get().World().GetMaterial(settings.Sky);
    ASSERT_NE(skyMaterial, nullptr);
    EXPECT_EQ(skyMaterial->Shader, Render::ShaderKind::Sky);

    GameObject::Destroy(level->Find("Env"));
    TestHarness::Step(2);
    EXPECT_FALSE(RenderScene::Get().World().Settings().Fog); // the first scene's again
    EXPECT_FLOAT_EQ(RenderScene::Get().World().Settings().SunIntensity, 0.4f);
    GameObject::Destroy(first->Find("Env"));
    TestHarness::Step(2);
    // With no settings object left, fog is on again and the sun has its default strength, so
    // nothing of the first scene lingers.
    EXPECT_TRUE(RenderScene::Get().World().Settings().Fog);
    EXPECT_FLOAT_EQ(RenderScene::Get().World().Settings().SunIntensity, Render::WorldSettings{}.SunIntensity);
}

// Through real GL: what the components draw lands where the camera says.
constexpr int Width = 90;
// 90 x 160 has the same 9:16 shape as the 540 x 960 screen used by the tests without GL, with far
// fewer pixels to draw and read back.
constexpr int Height = 160;

// Fixture for tests that draw real frames offscreen and check single pixels. It keeps the base
// fixture's world and asset handling and adds one GL context shared by the whole suite.
class RenderComponentPixels : public RenderComponents {
protected:
    // Runs once, before the suite's first test, so the tests don't each open a context of their
    // own.
    static void SetUpTestSuite() { s_gl = TestGl::OpenOffscreen(Width, Height); }
    static void TearDownTestSuite() { TestGl::Close(s_gl); }

    void SetUp() override {
        // With no renderer there is nothing to draw with. A shader that failed is an error in the
        // code under test and fails the test; other problems with opening GL only skip it, so the
        // suite can run on machines without GL. Both macros return from SetUp, and the test body
        // is then not run.
        if (RenderScene::Get().Renderer() == nullptr) {
            if (s_gl.ShaderFailure) {
                FAIL() << s_gl.Problem;
            }
            GTEST_SKIP() << s_gl.Problem;
        }
        RenderComponents::SetUp();
        // Must come after the base SetUp, which sets 540 x 960. Otherwise the camera would convert
        // points for a screen larger than the picture that is read back.
        Platform::Screen::SetSize(Width, Height);
    }

    glm::u8vec4 Pixel(int x, int y) {
        // Reads back the whole picture at each call, so the result reflects the latest frame, and
        // a test should keep the returned value if it needs it again.
        ReadFramebuffer(Width, Height, pixels);
        // Four bytes per pixel, row by row: the centre, (45, 80), starts at byte (80 * 90 + 45) *
        // 4 = 28980. The position isn't range checked, so x must be below Width and y below
        // Height.
        const std::size_t at = static_cast<std::size_t>((y * Width + x) * 4);
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // A camera at z = 10 looking down -Z, no fog, a black sky-less background.
    std::string Camera() const {
        // Two scene objects without the enclosing list, so a caller puts them inside "objects" and
        // adds its own comma before the next object.
        return R"({"name": "Camera", "position": [0, 0, 10], "components": [{"type": "Camera"}]},
                  {"name": "Env", "components": [{"type": "RenderSettings", "_fog": false,
                   "_fogColor": "#000000"}]})";
    }

    static TestGl::Context s_gl;
    std::vector<std::uint8_t> pixels;
};
// A static member that isn't inline needs this one definition outside the class.
TestGl::Context RenderComponentPixels::s_gl;

// The material is unlit, so the red on screen doesn't depend on the sun or on the angle of the
// cube's faces.
TEST_F(RenderComponentPixels, ARedCubeSitsAtTheCentreOfTheMainCamerasView) {
    const std::string red = Material("red", R"("_shader": "Unlit", "_color": "#FF0000")");
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + Camera() + R"(,
        {"name": "Cube", "components": [{"type": "MeshRenderer", "_mesh": "box", "_material": ")" +
                                              red + R"("}]}]})");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step();
    ASSERT_TRUE(RenderScene::Get().DrewLastFrame());
    const glm::u8vec4 centre = Pixel(Width / 2, Height / 2);
    // The limits of 200 and 40 are loose on purpose: they tell red from black without asking for
    // exact channel values.
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    const glm::u8vec4 corner = Pixel(2, 2);
    EXPECT_LT(corner.r, 40) << "the cube fills only the middle";
}

// The left cube is the control: it must stay white although it shares its material with the cube
// that is turned green.
TEST_F(RenderComponentPixels, APropertyBlockRecoloursOneOfTwoRenderersSharingAMaterial) {
    const std::string white = Material("white", R"("_shader": "Unlit", "_color": "#FFFFFF")");
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + Camera() + R"(,
        {"name": "Left", "position": [-1.5, 0, 0], "components": [{"type": "MeshRenderer", "_mesh": "box",
          "_material": ")" + white + R"("}]},
        {"name": "Right", "position": [1.5, 0, 0], "components": [{"type": "MeshRenderer", "_mesh": "box",
          "_material": ")" + white + R"("}]}]})");
    ASSERT_NE(scene, nullptr);
    Render::PropertyBlock green;
    green.Properties.SetColor(Render::Prop::Color(), {0, 1, 0, 1});
    Find<MeshRenderer>(scene, "Right")->SetPropertyBlock(green);
    TestHarness::Step();

    // The full name is needed because the fixture's Camera() method hides the Camera type in here.
    Engine::Render::Camera* camera = Engine::Render::Camera::Main();
    // The camera's own conversion picks the pixels to read, so this test also fails if the
    // conversion and the drawn picture disagree.
    const glm::vec3 left = camera->WorldToScreenPoint({-1.5f, 0, 0});
    const glm::vec3 right = camera->WorldToScreenPoint({1.5f, 0, 0});
    const glm::u8vec4 l = Pixel(static_cast<int>(left.x), static_cast<int>(left.y));
    const glm::u8vec4 r = Pixel(static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_GT(l.r, 200);
    EXPECT_GT(l.g, 200);
    EXPECT_GT(l.b, 200);
    EXPECT_LT(r.r, 40);
    EXPECT_GT(r.g, 200);
    EXPECT_LT(r.b, 40);
}

// Goes the other way round from the test above: a viewport point becomes a world position, and the
// drawn cube must land back on that point.
TEST_F(RenderComponentPixels, ACubePlacedByViewportToWorldPointIsDrawnAtThatViewportPoint) {
    const std::string blue = Material("blue", R"("_shader": "Unlit", "_color": "#0000FF")");
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + Camera() + R"(,
        {"name": "Cube", "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "_mesh": "box",
          "_material": ")" + blue + R"("}]}]})");
    ASSERT_NE(scene, nullptr);
    Engine::Render::Camera* camera = Engine::Render::Camera::Main();
    camera->GetTransform().SetPosition({3, 1, 12}); // moved before the frame: the frame draws from here
    // Taken after the camera moved. The camera looks down -Z from z = 12, so a distance of 8
    // places the cube at z = 4.
    const glm::vec3 place = camera->ViewportToWorldPoint({0.25f, 0.75f, 8.0f});
    scene->Find("Cube")->GetTransform().SetPosition(place);
    TestHarness::Step();
    // 0.25 * 90 is 22.5, cut to 22, and 0.75 * 160 is 120.
    const glm::u8vec4 at = Pixel(static_cast<int>(0.25f * Width), static_cast<int>(0.75f * Height));
    EXPECT_GT(at.b, 200);
    EXPECT_LT(at.r, 40);
    const glm::u8vec4 centre = Pixel(Width / 2, Height / 2);
    // The cube is scaled to half size and placed off centre, so the middle must stay dark. Blue
    // here would mean that the cube was drawn in the wrong place or far too large.
    EXPECT_LT(centre.b, 40);
}

} // namespace

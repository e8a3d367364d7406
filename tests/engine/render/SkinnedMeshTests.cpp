// Skinned meshes drawn from a model's skin and posed by bone objects: the joint-to-bone binding,
// the set-ups a load refuses, and the pixels of a strip in two poses.
#include "ModelFixtures.h"
#include "OffscreenGl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/Registration.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/Harness.h"
#include "tests/support/TempAssetRoot.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Render;

namespace {

// A strip with its two bones below it, placed at `x`.
std::string Strip(const std::string& name, float x, const std::string& fields = "") {
    // The `fields` text goes in unaltered right behind the `_model` value, so it must open with a
    // comma, as in `, "_mesh": "Cape"`. Root lies at the object's own origin and Tip one unit
    // above it; their names form the paths "Root" and "Root/Tip" that the skin's joints are bound
    // by.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "SkinnedMeshRenderer", "_model": "models/strip.glb")" +
           fields +
           R"(}], "children": [{"name": "Root", "children": [{"name": "Tip", "position": [0, 1, 0]}]}]})";
}

class SkinnedMeshes : public testing::Test {
protected:
    // Types are registered and RenderScene is installed before a test loads a scene: the JSON
    // names its components by type, and the tests read the draw items back from that service.
    void SetUp() override {
        TestHarness::ResetWorld();
        Render::RegisterTypes();
        TestHarness::InstallService(RenderScene::Install);
        root.Write("models/strip.glb", ModelFixtures::SkinnedStrip());
    }
    // gtest destroys the fixture only after TearDown, so the asset folder held in `root` outlives
    // both resets.
    void TearDown() override {
        TestHarness::ResetWorld();
        Data::AssetDatabase::Reset();
    }

    Testing::TempAssetRoot root{"sh_skinned_meshes"};
};

TEST_F(SkinnedMeshes, JointsBindToTheBonesOfTheirPathsAndTheBoundsFollowThePose) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + Strip("Body", 3.0f) + "]}");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step();
    auto* renderer = scene->Find("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->Bones().size(), 2u);
    EXPECT_EQ(renderer->Bones()[0].Get(), scene->Find("Body/Root"));
    EXPECT_EQ(renderer->Bones()[1].Get(), scene->Find("Body/Root/Tip"));
    ASSERT_EQ(RenderScene::Get().SkinnedDrawItems().size(), 1u);
    EXPECT_EQ(RenderScene::Get().SkinnedDrawItems()[0].BoneCount, 2);
    // The strip reaches 0.5 to the left of its object and 2 up from it, so at x = 3 the left edge
    // is 3 - 0.5 = 2.5.
    EXPECT_NEAR(renderer->WorldBounds().Min.x, 2.5f, 1e-4f);
    EXPECT_NEAR(renderer->WorldBounds().Max.y, 2.0f, 1e-4f);

    // Bent a quarter turn at the tip, the top half lies to the left, below y = 1.5.
    scene->Find("Body/Root/Tip")
        ->GetTransform()
        .SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    TestHarness::Step();
    // The turn about the tip at (3, 1) takes an offset (x, y) to (-y, x). The top right corner, at
    // offset (0.5, 1), goes to (-1, 0.5), which is (2, 1.5) in the world: the new left edge and
    // the new top at once.
    EXPECT_NEAR(renderer->WorldBounds().Min.x, 2.0f, 1e-4f);
    EXPECT_NEAR(renderer->WorldBounds().Max.y, 1.5f, 1e-4f);

    // A bone that goes leaves its part where it was, with one warning.
    GameObject::DestroyImmediate(scene->Find("Body/Root/Tip"));
    TestHarness::Step(2);
    // Had the part fallen back to the straight pose, the left edge would be at 2.5 again.
    EXPECT_NEAR(renderer->WorldBounds().Min.x, 2.0f, 1e-4f);
}

TEST_F(SkinnedMeshes, SetUpsThatCannotDrawFailTheLoadNamingWhatIsMissing) {
    // Object is the JSON of a single scene object and Expected a fragment that the load's error
    // must contain. Every object here has to be called "Body", because the loop also looks for
    // that name in the message.
    struct Case {
        std::string Object;
        const char* Expected;
    };
    // The first case has Root but no Tip, so joint 0 can bind and joint 1 is the one reported. The
    // others start from a complete strip, leave the model out, or ask a ModelRenderer for one
    // mesh.
    const Case cases[] = {
        {R"({"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "_model": "models/strip.glb"}],
             "children": [{"name": "Root"}]})",
         "_rigRoot: joint 1 \"Root/Tip\" of skin \"StripSkin\" (models/strip.glb) finds no bone of that path "
         "below \"Body\""},
        {Strip("Body", 0, R"(, "_mesh": "Cape")"), "_mesh: models/strip.glb has no mesh \"Cape\""},
        {Strip("Body", 0, R"(, "_rigRoot": "Elsewhere")"), "Elsewhere"},
        {R"({"name": "Body", "components": [{"type": "SkinnedMeshRenderer"}]})", "_model: name a *.glb file"},
        // One mesh of a model drawn rigidly: it must exist and be rigid.
        {R"({"name": "Body", "components": [{"type": "ModelRenderer", "_model": "models/strip.glb",
             "_mesh": "Cape"}]})",
         "_mesh: models/strip.glb has no mesh \"Cape\""},
        {R"({"name": "Body", "components": [{"type": "ModelRenderer", "_model": "models/strip.glb",
             "_mesh": "Strip"}]})",
         "_mesh: \"Strip\" of models/strip.glb is skinned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Each case starts from an empty world, so nothing a refused load left behind can affect
        // the next one.
        TestHarness::ResetWorld();
        Scene* bad = SceneManager::CreateScene("Bad");
        const Result<void> loaded =
            Data::LoadSceneText(R"({"objects": [)" + c.Object + "]}", "Bad.json", *bad);
        // Error() is read only once the load is known to have failed. An unexpected success ends
        // the whole test here, with the trace above telling which case it was.
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("Bad.json: object 'Body'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

// A whole model drawn as the file places it: each part at its node, under the renderer's object.
TEST_F(SkinnedMeshes, AModelRendererDrawsEachPartAtItsNode) {
    // Both meshes use the same position accessor, so the differences checked below come from the
    // nodes and not from the geometry.
    Testing::GlbWriter w;
    const int positions = w.Accessor<float>({0, 0, 0, 1, 0, 0, 0, 1, 0}, Testing::GlbWriter::Float, "VEC3");
    const std::string p = std::to_string(positions);
    w.Set("meshes", R"([{"name": "A", "primitives": [{"attributes": {"POSITION": )" + p +
                        R"(}}]}, {"name": "B", "primitives": [{"attributes": {"POSITION": )" + p + "}}]}]");
    // Top is a child of Base, so its place in the model is (0, 1, 0) + (0, 0, -2) = (0, 1, -2), at
    // twice the size.
    w.Set("nodes", R"([{"name": "Base", "mesh": 0, "translation": [0, 1, 0], "children": [1]},
                       {"name": "Top", "mesh": 1, "translation": [0, 0, -2], "scale": [2, 2, 2]}])");
    root.Write("models/pair.glb", w.Build());
    // Loose starts inactive, so the first frame's draw items come from Prop alone.
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [{"name": "Prop", "position": [5, 0, 0],
        "components": [{"type": "ModelRenderer", "_model": "models/pair.glb"}]},
      {"name": "Loose", "position": [-3, 0, 0], "active": false,
        "components": [{"type": "ModelRenderer", "_model": "models/pair.glb", "_mesh": "B"}]}]})");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step();
    const auto items = RenderScene::Get().DrawItems();
    ASSERT_EQ(items.size(), 2u);
    // Column 3 of a glm matrix is its translation. Prop at (5, 0, 0) plus Base's (0, 1, 0) gives
    // (5, 1, 0), and Top's offset then takes the second part to z = -2.
    EXPECT_EQ(glm::vec3(items[0].World[3]), glm::vec3(5, 1, 0));
    EXPECT_EQ(glm::vec3(items[1].World[3]), glm::vec3(5, 1, -2));
    // With no rotation in the chain, the first entry of column 0 is the scale along x.
    EXPECT_EQ(items[1].World[0].x, 2.0f);
    EXPECT_NE(items[0].Mesh, items[1].Mesh);

    // One named part alone sits at its own object, without its node's placement.
    const MeshHandle top = items[1].Mesh;
    // Prop has to go before the next frame, or its two parts would be counted beside Loose.
    GameObject::DestroyImmediate(scene->Find("Prop"));
    scene->Find("Loose")->SetActive(true);
    TestHarness::Step();
    const auto loose = RenderScene::Get().DrawItems();
    ASSERT_EQ(loose.size(), 1u);
    // The same handle as when the part was drawn within Prop: naming a mesh picks the model's
    // existing one.
    EXPECT_EQ(loose[0].Mesh, top);
    EXPECT_EQ(glm::vec3(loose[0].World[3]), glm::vec3(-3, 0, 0));
    EXPECT_EQ(loose[0].World[0].x, 1.0f);
}

// The offscreen context, the Screen and each framebuffer read must agree on this size, because
// projected points are turned straight into pixel indices.
constexpr int Width = 120;
constexpr int Height = 120;

// Adds real drawing to the set-up above. One GL context is opened for the suite and shared by its
// tests, and without a renderer no test body runs.
class SkinnedMeshPixels : public SkinnedMeshes {
protected:
    static void SetUpTestSuite() { s_gl = TestGl::OpenOffscreen(Width, Height); }
    static void TearDownTestSuite() { TestGl::Close(s_gl); }

    void SetUp() override {
        // Shaders that fail to build are a test failure, while any other reason for having no
        // renderer only skips. Either way this returns before the base set-up; gtest then leaves
        // out the test body but still calls TearDown.
        if (RenderScene::Get().Renderer() == nullptr) {
            if (s_gl.ShaderFailure) {
                FAIL() << s_gl.Problem;
            }
            GTEST_SKIP() << s_gl.Problem;
        }
        SkinnedMeshes::SetUp();
        Platform::Screen::SetSize(Width, Height);
    }

    // Whether the strip covers the world point (on z = 0): the background is black.
    bool Covered(glm::vec3 world) {
        // The point must project inside the picture, since the index is used as it is. A pixel
        // takes 4 bytes and a row Width pixels: screen point (60.5, 10.2) gives (10 * 120 + 60) *
        // 4 = 5040, the red byte of that pixel.
        const glm::vec3 at = Engine::Render::Camera::Main()->WorldToScreenPoint(world);
        ReadFramebuffer(Width, Height, pixels);
        const std::size_t i =
            static_cast<std::size_t>((static_cast<int>(at.y) * Width + static_cast<int>(at.x)) * 4);
        return pixels[i] > 60;
    }

    static TestGl::Context s_gl;
    std::vector<std::uint8_t> pixels;
};
TestGl::Context SkinnedMeshPixels::s_gl;

// Two strips of one mesh and material, one bent and one straight, then the other way round: each
// draws in its own pose (skinned draws are never merged), in the model's own red-lit material.
TEST_F(SkinnedMeshPixels, AStripDrawsInThePoseOfItsBones) {
    Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
        {"name": "Camera", "position": [0, 1, 8], "components": [{"type": "Camera"}]},
        {"name": "Env", "components": [{"type": "RenderSettings", "_fog": false, "_fogColor": "#000000"}]},
        )" + Strip("Left", -1.5f) + ", " + Strip("Right", 1.5f) +
                                              "]}");
    ASSERT_NE(scene, nullptr);
    const glm::quat bent = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    Transform& leftTip = scene->Find("Left/Root/Tip")->GetTransform();
    Transform& rightTip = scene->Find("Right/Root/Tip")->GetTransform();

    // Both rotations are set in each round, so the strip bent in the first is straight again in
    // the second; glm::quat takes w first, which makes (1, 0, 0, 0) the identity.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "left bent" : "right bent");
        const float bentX = frame == 0 ? -1.5f : 1.5f;
        const float straightX = -bentX;
        (frame == 0 ? leftTip : rightTip).SetLocalRotation(bent);
        (frame == 0 ? rightTip : leftTip).SetLocalRotation(glm::quat(1, 0, 0, 0));
        TestHarness::Step();
        // The pixel checks mean something only if this frame was really drawn.
        ASSERT_TRUE(RenderScene::Get().DrewLastFrame());
        EXPECT_TRUE(Covered({straightX, 0.3f, 0})) << "the bottom stays";
        EXPECT_TRUE(Covered({straightX, 1.8f, 0})) << "the straight top";
        // A straight strip ends 0.5 from its middle, so 0.7 to the left is background. The bent
        // top spans 1 to the left and y from 0.5 to 1.5, so the same offset hits it while y = 1.8
        // above the tip is empty.
        EXPECT_FALSE(Covered({straightX - 0.7f, 1.0f, 0}));
        EXPECT_TRUE(Covered({bentX, 0.3f, 0}));
        EXPECT_FALSE(Covered({bentX, 1.8f, 0})) << "the bent top left its place";
        EXPECT_TRUE(Covered({bentX - 0.7f, 1.0f, 0})) << "and lies to the left";
    }
    // This point is on the lower half of the left strip, which the tip's rotation doesn't move.
    const glm::vec3 at = Engine::Render::Camera::Main()->WorldToScreenPoint({-1.5f, 0.3f, 0});
    ReadFramebuffer(Width, Height, pixels);
    const std::size_t i =
        static_cast<std::size_t>((static_cast<int>(at.y) * Width + static_cast<int>(at.x)) * 4);
    EXPECT_GT(pixels[i], pixels[i + 1] + 40) << "red: the vertex colour times the base colour";
}

} // namespace

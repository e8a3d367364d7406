// The phone's path on a desktop: the renderer on an OpenGL ES 3.0 context, checked by probing
// pixels. Its own binary, so this process never has a desktop GL context.
#include "ModelFixtures.h"
#include "OffscreenGl.h"
#include "app/demos/content/RenderShowcase.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Screenshot.h"
#include "engine/render/internal/GlRenderer.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace Engine::Render;

namespace {

// Renders scenes on an OpenGL ES context and judges them by the pixels read back. The suite opens
// one offscreen context of this size, and each test takes the renderer from the render scene,
// builds its own world, renders a single frame and copies the framebuffer into the fixture's pixel
// array, which Probe then reads. ReadFramebuffer therefore has to run before any probe. The size
// is shared by the context, the camera and the probe arithmetic, so all three change together.
constexpr int Width = 90;
constexpr int Height = 160;

class GlesPixels : public testing::Test {
protected:
    static void SetUpTestSuite() { s_gl = TestGl::OpenOffscreen(Width, Height, true); }
    static void TearDownTestSuite() { TestGl::Close(s_gl); }

    void SetUp() override {
        // Without a renderer there are two outcomes: a shader that failed to build fails the test,
        // while a machine that cannot provide the context only skips it.
        if (RenderScene::Get().Renderer() == nullptr) {
            if (s_gl.ShaderFailure) {
                FAIL() << s_gl.Problem;
            }
            GTEST_SKIP() << s_gl.Problem;
        }
    }

    glm::ivec3 Probe(int x, int y) const {
        // Rows are Width pixels of four bytes each, starting at the bottom. Probe(45, 3) reads
        // from byte (3 * 90 + 45) * 4 = 1260, and the alpha byte is left out.
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    static TestGl::Context s_gl;
    std::vector<std::uint8_t> pixels;
};

TestGl::Context GlesPixels::s_gl;

} // namespace

TEST_F(GlesPixels, TheShowcaseDrawsEveryMaterialLinesParticlesAndSky) {
    GlRenderer& renderer = *RenderScene::Get().Renderer();
    ASSERT_TRUE(renderer.Info().Gles) << renderer.Info().Version;

    RenderWorld world;
    const Demos::RenderShowcase showcase = Demos::BuildRenderShowcase(world, {Width, Height});
    // Thirty frames of 0.05 s make 1.5 s, the time handed to Render below. The world has to be
    // simulated first so that there are particles to draw.
    for (int frame = 0; frame < 30; ++frame) {
        Demos::AnimateRenderShowcase(world, showcase, static_cast<float>(frame) * 0.05f);
        world.Simulate(0.05f);
    }
    const FrameStats stats = renderer.Render(world, showcase.View, showcase.Items, 1.5f);
    ReadFramebuffer(Width, Height, pixels);

    // No item may be skipped and the drawn count must equal the list, so a material whose shader
    // is missing cannot go unnoticed.
    EXPECT_EQ(stats.SkippedItems, 0);
    EXPECT_EQ(stats.DrawnItems, static_cast<int>(showcase.Items.size()));
    EXPECT_EQ(stats.Lines, 2);
    EXPECT_GT(stats.Particles, 0);
    // Sky above, green ground below (origin bottom-left), and the materials' colours between.
    const glm::ivec3 sky = Probe(Width / 2, Height - 3);
    const glm::ivec3 ground = Probe(Width / 2, 3);
    EXPECT_GT(sky.b, 180);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(ground.g, ground.r + 40);
    EXPECT_GT(ground.g, ground.b + 40);
    std::set<int> buckets;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Dividing by 32 reduces each channel to 0..7, and the three are packed as base-8
            // digits: (200, 100, 50) becomes (6, 3, 1) and then 6 * 64 + 3 * 8 + 1 = 409. Small
            // shading differences mostly share a bucket, so 15 buckets mean really different
            // colours.
            const glm::ivec3 p = Probe(x, y) / 32;
            buckets.insert(p.r * 64 + p.g * 8 + p.b);
        }
    }
    EXPECT_GE(buckets.size(), 15u);
}

// The skinned shader on the phone's path: the strip's top follows its joint's matrix.
TEST_F(GlesPixels, ASkinnedStripBendsWithItsJoint) {
    GlRenderer& renderer = *RenderScene::Get().Renderer();
    Engine::Result<ModelData> model = ReadGlb(ModelFixtures::SkinnedStrip());
    ASSERT_TRUE(model) << model.Error();
    RenderWorld world;
    world.Settings().Fog = false;
    world.Settings().FogColor = glm::vec3(0.0f);
    SkinnedDrawItem strip;
    strip.Item.Mesh = world.CreateMesh(model.Value().Meshes[0].Primitives[0].Mesh);
    strip.Item.Material = world.CreateMaterial(MakeMaterial(ShaderKind::Unlit, glm::vec4(1.0f)));
    CameraView view;
    view.ViewportSize = {Width, Height};
    view.Position = {0.0f, 1.0f, 6.0f};
    // Joint 0 stays; joint 1 turns a quarter about z round its place at y = 1.
    const glm::mat4 turn = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)),
                                       glm::radians(90.0f), glm::vec3(0, 0, 1)) *
                           model.Value().Skins[0].InverseBind[1];
    std::vector<glm::vec4> rows;
    for (const glm::mat4& joint : {glm::mat4(1.0f), turn}) {
        // Each joint is passed as three rows of four. The fourth row of such a matrix is (0, 0, 0,
        // 1) and is left out, so two joints take six rows.
        for (int r = 0; r < 3; ++r) {
            rows.push_back(glm::row(joint, r));
        }
    }
    // The item only points into the vector, so rows must stay alive and unchanged until Render
    // returns.
    strip.BoneRows = rows.data();
    strip.BoneCount = 2;
    // The bounds are set by hand and wide enough for the bent strip, which reaches out to the
    // left, so it is not culled.
    strip.WorldBounds = {{-2, -1, -1}, {2, 3, 1}};
    const FrameStats stats = renderer.Render(world, view, {}, 0.0f, std::span(&strip, 1));
    ReadFramebuffer(Width, Height, pixels);
    EXPECT_EQ(stats.DrawnItems, 1);

    // Projects a world point with the same view the frame was drawn with, so the probes stay right
    // if the camera is moved.
    const auto at = [&](glm::vec3 p) {
        const glm::vec3 s = WorldToScreenPoint(view, p);
        return Probe(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    EXPECT_GT(at({0.0f, 0.3f, 0.0f}).r, 200) << "the bottom, red by its vertex colour";
    // A quarter turn about y = 1 takes the point (0, 1.8, 0) to (-0.8, 1, 0). The old place must
    // be dark, and the probe at x = -0.7 must find the strip.
    EXPECT_LT(at({0.0f, 1.8f, 0.0f}).r, 40) << "the top has turned away";
    EXPECT_GT(at({-0.7f, 1.0f, 0.0f}).r, 200) << "to the left";
}

// The phone's path on a desktop: the renderer on an OpenGL ES 3.0 context, checked by probing
// pixels. Its own binary, so this process never has a desktop GL context.
#include "OffscreenGl.h"
#include "app/demos/content/RenderShowcase.h"
#include "engine/render/Screenshot.h"
#include "engine/render/internal/GlRenderer.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace Engine::Render;

namespace {

// The window, the showcase view, the readback and the row stride in Probe all use this size, so
// they have to change together.
constexpr int Width = 90;
constexpr int Height = 160;

// The context is opened once for the whole suite, while the pixel buffer belongs to each test.
class GlesPixels : public testing::Test {
protected:
    static void SetUpTestSuite() { s_gl = TestGl::OpenOffscreen(Width, Height, true); }
    static void TearDownTestSuite() { TestGl::Close(s_gl); }

    // Shaders that fail to build count as a failure, but a machine without a usable context only
    // skips. Either way the test body does not run, which is why it can dereference the renderer
    // without a check.
    void SetUp() override {
        if (RenderScene::Get().Renderer() == nullptr) {
            if (s_gl.ShaderFailure) {
                FAIL() << s_gl.Problem;
            }
            GTEST_SKIP() << s_gl.Problem;
        }
    }

    // Four bytes per pixel, rows counted from the bottom: (45, 3) starts at byte (3 * 90 + 45) * 4
    // = 1260. Alpha is dropped, and the caller must keep x and y inside the image. Signed ints let
    // the colour checks add margins freely.
    glm::ivec3 Probe(int x, int y) const {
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
    // Thirty steps of 0.05 add up to the 1.5 passed to Render, and give the particles time to
    // appear before they are counted.
    for (int frame = 0; frame < 30; ++frame) {
        Demos::AnimateRenderShowcase(world, showcase, static_cast<float>(frame) * 0.05f);
        world.Simulate(0.05f);
    }
    const FrameStats stats = renderer.Render(world, showcase.View, showcase.Items, 1.5f);
    ReadFramebuffer(Width, Height, pixels);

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
            // Each channel falls into one of 8 levels, packed as a base-8 number: (200, 100, 50)
            // becomes (6, 3, 1), then 6 * 64 + 3 * 8 + 1 = 409. Coarse levels keep slight shading
            // differences from counting as many separate colours.
            const glm::ivec3 p = Probe(x, y) / 32;
            buckets.insert(p.r * 64 + p.g * 8 + p.b);
        }
    }
    EXPECT_GE(buckets.size(), 15u);
}

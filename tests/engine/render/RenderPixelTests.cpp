// Real frames through the offscreen GL context, checked by probing pixels with tolerances.
#include "app/demos/content/RenderShowcase.h"
#include "engine/platform/Window.h"
#include "engine/render/Screenshot.h"
#include "engine/render/internal/GlRenderer.h"
#include "tests/support/TempPath.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <stb_image.h>
#include <utility>
#include <vector>

using namespace Engine::Render;
using Engine::Platform::DisplayMode;
using Engine::Platform::Window;

namespace {

// Draws small scenes with the real GL renderer and checks the picture and the draw statistics. The
// window and renderer are made once and shared by the tests, while the world, camera, item list,
// pixels and stats are fresh for each. A test fills `world` and `items`, calls Draw, which renders
// and copies the framebuffer into `pixels`, and then reads colours through Probe; probing before
// the first Draw would read an empty buffer. DrawSingleThenInstanced draws one scene both ways to
// show that merging draws saves calls without changing the picture.
constexpr int Width = 90;
constexpr int Height = 160;

// The scale applies first and the move second, so the position is not scaled: with scale 2 at (0,
// 0, -5), the point (0.5, 0, 0) lands on (1, 0, -5).
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Static members live as long as the suite, because a window and a set of shaders are slow to
// make; the others are rebuilt with the fixture object for each test, so scenes can't leak into
// one another.
class RenderPixels : public testing::Test {
protected:
    // Doesn't fail or skip by itself: it leaves s_renderer empty and a reason in s_skipReason, and
    // SetUp acts on them for each test.
    static void SetUpTestSuite() {
        Engine::Platform::WindowSettings settings;
        settings.Mode = DisplayMode::Offscreen;
        settings.Width = Width;
        settings.Height = Height;
        // Keeps one framebuffer pixel per window unit, so that Width and Height are also the size
        // that ReadFramebuffer and Probe work with.
        settings.HighDpi = false;
        settings.VSync = false;
        auto created = Window::Create(settings);
        if (!created.Created) {
            s_skipReason = "no GL context can be created here: " + created.Error;
            return;
        }
        // Kept before the renderer is made, as the shaders need its context. A window without a
        // renderer is also how SetUp recognises a shader failure.
        s_window = std::move(created.Created);
        std::string error;
        s_renderer = GlRenderer::Create(error);
        if (!s_renderer) {
            s_skipReason = "the shaders do not build on this context: " + error;
            return;
        }
    }
    static void TearDownTestSuite() {
        // The renderer goes first, because its GL objects have to be deleted while the context
        // still exists.
        s_renderer.reset();
        s_window.reset();
    }

    void SetUp() override {
        // A failure or a skip here also keeps the test body from running, so the tests may use
        // s_renderer without checking it.
        if (!s_renderer) {
            // Without a renderer there is nothing to probe; a shader error is a failure, not a skip.
            if (s_window) {
                FAIL() << s_skipReason;
            }
            GTEST_SKIP() << s_skipReason;
        }
        camera.ViewportSize = {Width, Height};
        camera.FieldOfView = 60.0f;
        // Fog would mix its colour into distant surfaces and shift the values probed. Its colour
        // still matters: with no sky it is what the frame is cleared to.
        world.Settings().Fog = false;
    }

    // Replaces both `stats` and `pixels`, so copy what you need from an earlier frame first. The
    // time stays at 0 unless given, which keeps scrolling materials the same from one draw to the
    // next.
    void Draw(float time = 0.0f) {
        stats = s_renderer->Render(world, camera, items, time);
        ReadFramebuffer(Width, Height, pixels);
    }

    // Colour at a pixel, 0 .. 1, origin bottom-left.
    glm::vec3 Probe(int x, int y) const {
        // Four bytes a pixel, rows from the bottom up: the centre (45, 80) starts at byte (80 * 90
        // + 45) * 4 = 28980. Nothing checks the range, so x must be in 0 .. 89 and y in 0 .. 159.
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }
    glm::vec3 Centre() const { return Probe(Width / 2, Height / 2); }

    // Draws once with single draws, then instanced (left in `pixels` and `stats`); returns the
    // single draws' stats and the largest channel difference between the two pictures.
    std::pair<FrameStats, int> DrawSingleThenInstanced() {
        // The renderer is shared by the suite, so this setting outlasts the test; the function
        // leaves instancing switched on.
        s_renderer->SetInstancing(false);
        Draw();
        s_renderer->SetInstancing(true);
        // A copy, since the second Draw overwrites `pixels`.
        const std::vector<std::uint8_t> single = pixels;
        const FrameStats singleStats = stats;
        Draw();
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The largest difference and not an average, so that one wrong pixel in the frame is
            // enough to show.
            worst = std::max(worst, std::abs(static_cast<int>(pixels[i]) - static_cast<int>(single[i])));
        }
        return {singleStats, worst};
    }

    // Each call makes a new material. Items that should share a draw have to share the handle, not
    // just the colour.
    MaterialHandle Solid(ShaderKind shader, glm::vec4 color) {
        return world.CreateMaterial(MakeMaterial(shader, color));
    }

    static std::unique_ptr<Window> s_window;
    static std::unique_ptr<GlRenderer> s_renderer;
    // Also holds the shader error, which SetUp reports as a failure and not as a skip.
    static std::string s_skipReason;

    RenderWorld world;
    CameraView camera;
    std::vector<DrawItem> items;
    std::vector<std::uint8_t> pixels;
    FrameStats stats;
};

// Defined before the renderer: statics are destroyed in reverse order, so the window would outlive
// the renderer at exit as well.
std::unique_ptr<Window> RenderPixels::s_window;
std::unique_ptr<GlRenderer> RenderPixels::s_renderer;
std::string RenderPixels::s_skipReason;

// Straight-line distance between colours with channels in 0 .. 1. A limit of 0.04 is about ten of
// 255 steps in a single channel.
float Distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(a - b);
}

} // namespace

TEST_F(RenderPixels, SkyIsAGradientFromHorizonToZenith) {
    const Material sky = Demos::ShowcaseSkyMaterial();
    world.Settings().Sky = world.CreateMaterial(sky);
    Draw();
    // The expected colours come from the material itself, so changing the showcase's sky doesn't
    // break the comparisons.
    const glm::vec3 top(sky.Properties.GetVector(Prop::TopColor()));
    const glm::vec3 horizon(sky.Properties.GetVector(Prop::HorizonColor()));
    const glm::vec3 bottom(sky.Properties.GetVector(Prop::BottomColor()));
    // Looking level: the middle row is the horizon, the top row leans to the zenith colour.
    EXPECT_LT(Distance(Centre(), horizon), 0.04f);
    // The last row is the top of the picture. The view doesn't reach the zenith, so the test asks
    // which colour is nearer and not for an exact match.
    const glm::vec3 upper = Probe(Width / 2, Height - 1);
    EXPECT_LT(Distance(upper, top), Distance(upper, horizon));
    EXPECT_GT(upper.b, upper.r + 0.2f);
    const glm::vec3 lower = Probe(Width / 2, 0);
    EXPECT_LT(Distance(lower, bottom), Distance(lower, horizon));
}

TEST_F(RenderPixels, RedCubeAtTheCentreOverTheSky) {
    world.Settings().Sky = world.CreateMaterial(Demos::ShowcaseSkyMaterial());
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    // The fields are mesh, material, property block, transform and layer; {} means no block of its
    // own.
    items.push_back({box, Solid(ShaderKind::Lit, {1, 0, 0, 1}), {}, At({0, 0, -5}), 0});
    Draw();
    const glm::vec3 c = Centre();
    // Lighting darkens the red, so the bound is well below 1, while green and blue have to stay
    // near 0.
    EXPECT_GT(c.r, 0.35f);
    EXPECT_LT(c.g, 0.1f);
    EXPECT_LT(c.b, 0.1f);
    // A corner still shows sky.
    EXPECT_GT(Probe(2, Height - 3).b, 0.5f);
    // The sky is drawn too but doesn't count as an item.
    EXPECT_EQ(stats.DrawnItems, 1);
}

TEST_F(RenderPixels, TransparentQuadBlendsOverWhatIsBehindIt) {
    const MeshHandle quad = world.CreateMesh(Shapes::Quad());
    const MaterialHandle blue = Solid(ShaderKind::Unlit, {0, 0, 1, 1});
    const MaterialHandle glass = Solid(ShaderKind::Transparent, {1, 0, 0, 0.5f});
    // Handed over first, drawn last: transparent goes after opaque whatever the order.
    items.push_back({quad, glass, {}, At({0, 0, -4}), 0});
    // Behind the glass and four times as large, so the centre pixel has blue under the red.
    items.push_back({quad, blue, {}, At({0, 0, -6}, glm::vec3(4.0f)), 0});
    Draw();
    const glm::vec3 c = Centre();
    // With alpha 0.5 half of the blue remains, about 0.5, which is inside 0.35 .. 0.65. If the
    // blue quad painted over the glass, blue would be near 1 and red near 0.
    EXPECT_GT(c.r, 0.15f);
    EXPECT_GT(c.b, 0.35f);
    EXPECT_LT(c.b, 0.65f);
}

TEST_F(RenderPixels, DissolveAtZeroAndAtOneDiffer) {
    // With no sky the frame is cleared to the fog colour, so black pixels mean that nothing was
    // drawn there.
    world.Settings().FogColor = {0, 0, 0};
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    const MaterialHandle dissolve = Solid(ShaderKind::Dissolve, {1, 1, 1, 1});
    const PropertyBlockHandle block = world.CreatePropertyBlock();
    // The item holds a handle to the block, so the changes made to the amount below reach the next
    // Draw without touching the item.
    items.push_back({box, dissolve, block, At({0, 0, -3}), 0});

    world.GetPropertyBlock(block)->Properties.SetFloat(Prop::DissolveAmount(), 0.0f);
    Draw();
    const glm::vec3 whole = Centre();
    // At 1 the box is gone completely and the centre shows the clear colour.
    world.GetPropertyBlock(block)->Properties.SetFloat(Prop::DissolveAmount(), 1.0f);
    Draw();
    const glm::vec3 gone = Centre();
    world.GetPropertyBlock(block)->Properties.SetFloat(Prop::DissolveAmount(), 0.5f);
    Draw();
    int burnt = 0;
    int glowing = 0;
    // Looks at the 20 x 20 pixels around the centre, 400 in all, because where the holes fall
    // depends on the pattern. The bounds of 20 and 380 below leave 20 pixels of slack at either
    // end.
    for (int y = Height / 2 - 10; y < Height / 2 + 10; ++y) {
        for (int x = Width / 2 - 10; x < Width / 2 + 10; ++x) {
            const glm::vec3 p = Probe(x, y);
            burnt += glm::length(p) < 0.02f ? 1 : 0;
            // The box is white, so a strong red with little blue marks the glowing edge and not
            // the surface.
            glowing += p.r > 0.9f && p.b < 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(glm::length(whole), 0.5f);
    EXPECT_LT(glm::length(gone), 0.02f); // nothing left but the black clear colour
    EXPECT_GT(burnt, 20);                // half-way: holes ...
    EXPECT_LT(burnt, 380);               // ... but not all of it
    EXPECT_GT(glowing, 0);               // and a glowing edge
}

TEST_F(RenderPixels, PropertyBlockChangesOneOfTwoRenderersSharingAMaterial) {
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    const MaterialHandle white = Solid(ShaderKind::Unlit, {1, 1, 1, 1});
    const PropertyBlockHandle block = world.CreatePropertyBlock();
    // Set on the block, so just the item that carries it turns red.
    world.GetPropertyBlock(block)->Properties.SetColor(Prop::Color(), {1, 0, 0, 1});
    items.push_back({box, white, {}, At({-1, 0, -5}), 0});
    items.push_back({box, white, block, At({1, 0, -5}), 0});
    Draw();
    // Sixteen pixels to either side of the centre falls on the two boxes at x = -1 and x = 1.
    const int left = Width / 2 - 16;
    const int right = Width / 2 + 16;
    // White and red both have full red, so green is the channel that tells the boxes apart.
    EXPECT_GT(Probe(left, Height / 2).g, 0.9f);
    EXPECT_GT(Probe(right, Height / 2).r, 0.9f);
    EXPECT_LT(Probe(right, Height / 2).g, 0.1f);
    // The override must not be written back into the material that both boxes share.
    EXPECT_EQ(world.GetMaterial(white)->Properties.GetVector(Prop::Color()), glm::vec4(1.0f));
}

TEST_F(RenderPixels, RenderersOfOneMaterialAreBatched) {
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    const MaterialHandle a = Solid(ShaderKind::Lit, {1, 0, 0, 1});
    const MaterialHandle b = Solid(ShaderKind::Lit, {0, 1, 0, 1});
    // The materials alternate, so drawing in list order would need ten calls; grouping by material
    // brings it down to two. Item 4, for example, uses `a` at x = 0, z = -9.
    for (int i = 0; i < 10; ++i) {
        items.push_back(
            {box,
             i % 2 == 0 ? a : b,
             {},
             At({static_cast<float>(i % 3) - 1.0f, 0, -5.0f - static_cast<float>(i)}, glm::vec3(0.3f)),
             0});
    }
    items.push_back({box, a, {}, At({0, 0, 20}), 0});               // behind the camera
    items.push_back({box, a, {}, At({0, 0, -6}), 1});               // a layer the camera skips
    items.push_back({MeshHandle{99, 1}, a, {}, At({0, 0, -6}), 0}); // a mesh that is gone
    // One bit per layer: 1u lets layer 0 through and drops the item on layer 1.
    camera.CullingMask = 1u;
    Draw();
    EXPECT_EQ(stats.DrawCalls, 2);
    EXPECT_EQ(stats.DrawnItems, 10);
    // Culled counts the items left out by view or layer, skipped the one whose mesh can't be
    // found. With the ten drawn, that accounts for all 13 items.
    EXPECT_EQ(stats.CulledItems, 2);
    EXPECT_EQ(stats.SkippedItems, 1);
}

TEST_F(RenderPixels, MergedTransparentDrawsGiveThePictureOfSingleDraws) {
    world.Settings().Sky = world.CreateMaterial(Demos::ShowcaseSkyMaterial());
    const MeshHandle quad = world.CreateMesh(Shapes::Quad());
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    const MaterialHandle glass = Solid(ShaderKind::Transparent, {1, 0.2f, 0.1f, 0.5f});
    // Adding gives the same sum in any order, so glow draws may change places among themselves;
    // blending glass depends on the order.
    const MaterialHandle glow = Solid(ShaderKind::Additive, {0.1f, 0.3f, 0.8f, 1});
    items.push_back({box, Solid(ShaderKind::Lit, {0.8f, 0.8f, 0.8f, 1}), {}, At({0, -1.5f, -8}), 0});
    // A stack of glass and glow quads over one another, alternating back to front: merging any
    // glass quad with the one two steps behind it would draw it under the glow between them.
    for (int i = 0; i < 6; ++i) {
        // Runs from -4 for the nearest quad to -6.5 for the farthest, while the shift in x is just
        // 0.1 a step, so the quads keep overlapping.
        const float z = -4.0f - static_cast<float>(i) * 0.5f;
        items.push_back({quad, i % 2 == 0 ? glass : glow, {}, At({0.1f * static_cast<float>(i), 0, z}), 0});
    }
    // A column of glass boxes apart from each other and from the stack: these may merge.
    for (int i = 0; i < 4; ++i) {
        // The boxes sit 1.3 apart in height at half scale, so none covers another and their order
        // among themselves can't show.
        items.push_back(
            {box, glass, {}, At({1.6f, -2.0f + 1.3f * static_cast<float>(i), -7}, glm::vec3(0.5f)), 0});
    }
    // Two glowing clouds, above and below the stack, drawn before and after parts of it: they clear
    // every glass draw, and adding onto the glow quads is order-free.
    ParticleSettings settings;
    // No particles over time and no speed: Emit alone decides the count, and the cloud is the same
    // in both draws.
    settings.RateOverTime = 0.0f;
    settings.StartSpeed = MinMax::Constant(0.0f);
    settings.StartSize = MinMax::Constant(0.6f);
    settings.Radius = 0.3f;
    for (const glm::vec3 at : {glm::vec3(-0.8f, 1.8f, -6), glm::vec3(-0.8f, -1.8f, -7.5f)}) {
        const ParticleEmitterHandle system = world.CreateParticleEmitter(settings, glow);
        world.GetParticleEmitter(system)->SetTransform(at, glm::quat(1, 0, 0, 0));
        world.GetParticleEmitter(system)->Emit(6);
    }

    const auto [singleStats, worst] = DrawSingleThenInstanced();
    // Two blank pictures would match too, so this makes sure that a fair amount of the reddish
    // glass was drawn.
    int covered = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            covered += Probe(x, y).r > 0.5f ? 1 : 0;
        }
    }
    EXPECT_LE(worst, 2); // adding in another order may round the last bit differently
    EXPECT_GT(covered, 200);
    // Sky, opaque box, six stacked quads, four column boxes and two clouds: 14 calls. A cloud
    // takes one call even without instancing.
    EXPECT_EQ(singleStats.DrawCalls, 1 + 1 + 6 + 4 + 2);
    // The sky, the opaque box, the stack as it was, the column and the clouds merged.
    EXPECT_EQ(stats.DrawCalls, 1 + 1 + 6 + 1 + 1);
    // Merging lowers the number of calls, never the number of items drawn.
    EXPECT_EQ(stats.DrawnItems, singleStats.DrawnItems);
}

TEST_F(RenderPixels, BlocksOfColourAndDissolveOnlyShareOneDraw) {
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    const MeshHandle quad = world.CreateMesh(Shapes::Quad());
    const MaterialHandle dissolve = Solid(ShaderKind::Dissolve, {1, 1, 1, 1});
    const MaterialHandle glass = Solid(ShaderKind::Transparent, {1, 1, 1, 0.5f});
    // Makes a block with just the listed values; an empty list gives a block that overrides
    // nothing.
    auto block = [&](std::initializer_list<std::pair<PropertyId, glm::vec4>> values) {
        const PropertyBlockHandle handle = world.CreatePropertyBlock();
        for (const auto& [id, value] : values) {
            // Writes each value as a vector so that one list can hold colours and amounts; an
            // amount such as 0.5 fills the four components.
            world.GetPropertyBlock(handle)->Properties.SetVector(id, value);
        }
        return handle;
    };
    const glm::vec4 red{1, 0, 0, 1};
    const glm::vec4 green{0, 1, 0, 1};
    // The member At hides the helper of that name only inside this struct, so the loop below can
    // still call At(p.At, ...).
    struct Placed {
        PropertyBlockHandle Block;
        glm::vec3 At;
    };
    // Seven boxes of one mesh and material. The one with no block and the one with an empty block
    // also join the shared draw, taking the material's own values.
    const Placed boxes[] = {
        {block({{Prop::Color(), red}}), {-1.2f, 1.5f, -6}},
        {block({{Prop::Color(), green}}), {0, 1.5f, -6}},
        {{}, {1.2f, 1.5f, -6}},
        {block({{Prop::DissolveAmount(), glm::vec4(0.5f)}}), {-1.2f, 0, -6}},
        {block({{Prop::Color(), {0, 0, 1, 1}}, {Prop::DissolveAmount(), glm::vec4(0.3f)}}), {0, 0, -6}},
        {block({}), {0, -1.5f, -6}},
        // An edge colour is no per-instance value: this one keeps its own draw.
        {block({{Prop::Color(), green}, {Prop::EdgeColor(), {0, 1, 1, 1}}}), {1.2f, 0, -6}},
    };
    for (const Placed& p : boxes) {
        items.push_back({box, dissolve, p.Block, At(p.At, glm::vec3(0.8f)), 0});
    }
    items.push_back(
        {quad, glass, block({{Prop::Color(), {1, 0, 0, 0.5f}}}), At({-1.0f, -1.5f, -5}, glm::vec3(0.8f)), 0});
    items.push_back(
        {quad, glass, block({{Prop::Color(), {0, 0, 1, 0.5f}}}), At({1.0f, -1.5f, -5}, glm::vec3(0.8f)), 0});
    // Two beams tinted by their blocks, far apart: one draw.
    const MaterialHandle beam = Solid(ShaderKind::ScrollingLine, {1, 1, 1, 1});
    // Each beam gets a block of its own over the same material, so the tint has to travel with the
    // line for the two to share a draw.
    for (const auto& [y, color] : {std::pair{2.6f, red}, std::pair{-2.6f, green}}) {
        Line line;
        line.Points = {{-1.5f, y, -6}, {1.5f, y, -6}};
        line.StartWidth = line.EndWidth = 0.3f;
        line.Material = beam;
        line.Block = block({{Prop::Color(), color}});
        world.CreateLine(line);
    }

    const auto [singleStats, worst] = DrawSingleThenInstanced();
    // Exactly equal, unlike the test with glowing clouds: nothing that overlaps here is blended in
    // another order.
    EXPECT_EQ(worst, 0);
    // Seven boxes, two glass quads and two beams, each drawn alone.
    EXPECT_EQ(singleStats.DrawCalls, 11);
    EXPECT_EQ(stats.DrawCalls, 4); // the boxes but one, the edge-coloured box, the glass, the beams
    EXPECT_EQ(stats.DrawnItems, singleStats.DrawnItems);
    // Each renderer still shows its own colour out of the shared draw.
    const glm::vec3 left = WorldToScreenPoint(camera, {-1.2f, 1.5f, -5.6f});
    // The box's centre is at z = -6 and its scale is 0.8, so -5.6 is its front face, half of 0.8
    // nearer to the camera.
    const glm::vec3 middle = WorldToScreenPoint(camera, {0, 1.5f, -5.6f});
    // WorldToScreenPoint counts pixels from the bottom left as Probe does, so its result can be
    // used without a flip.
    const glm::vec3 redBox = Probe(static_cast<int>(left.x), static_cast<int>(left.y));
    const glm::vec3 greenBox = Probe(static_cast<int>(middle.x), static_cast<int>(middle.y));
    // The boxes are shaded and partly dissolved, so one channel only has to lead the other; the
    // beams below keep their full colour and get tight limits.
    EXPECT_GT(redBox.r, redBox.g + 0.2f);
    EXPECT_GT(greenBox.g, greenBox.r + 0.2f);
    const glm::vec3 top = WorldToScreenPoint(camera, {0, 2.6f, -6});
    const glm::vec3 bottom = WorldToScreenPoint(camera, {0, -2.6f, -6});
    const glm::vec3 redBeam = Probe(static_cast<int>(top.x), static_cast<int>(top.y));
    const glm::vec3 greenBeam = Probe(static_cast<int>(bottom.x), static_cast<int>(bottom.y));
    EXPECT_GT(redBeam.r, 0.9f);
    EXPECT_LT(redBeam.g, 0.1f);
    EXPECT_GT(greenBeam.g, 0.9f);
    EXPECT_LT(greenBeam.r, 0.1f);
}

TEST_F(RenderPixels, LinesAndParticlesAreDrawnOneCallEach) {
    // A black background, so that the additive particles show nothing but their own colour.
    world.Settings().FogColor = {0, 0, 0};
    Line line;
    line.Points = {{-3, 0, -5}, {0, 0.01f, -5}, {3, 0, -5}};
    line.StartWidth = line.EndWidth = 0.5f;
    line.Material = Solid(ShaderKind::ScrollingLine, {1, 0, 0, 1});
    world.CreateLine(line);

    ParticleSettings settings;
    settings.RateOverTime = 0.0f;
    settings.StartSpeed = MinMax::Constant(0.0f);
    settings.StartSize = MinMax::Constant(1.0f);
    // No radius and no speed put the five particles on the same spot, where their blue adds up and
    // the probe finds it.
    settings.Radius = 0.0f;
    const ParticleEmitterHandle system =
        world.CreateParticleEmitter(settings, Solid(ShaderKind::Additive, {0, 0, 1, 1}));
    world.GetParticleEmitter(system)->SetTransform({0, 2, -5}, glm::quat(1, 0, 0, 0));
    world.GetParticleEmitter(system)->Emit(5);
    Draw();
    // One call for the line and one for the emitter, however many particles it holds.
    EXPECT_EQ(stats.DrawCalls, 2);
    EXPECT_EQ(stats.Lines, 1);
    EXPECT_EQ(stats.Particles, 5);
    EXPECT_GT(Centre().r, 0.8f);
    const glm::vec3 particle = WorldToScreenPoint(camera, {0, 2, -5});
    EXPECT_GT(Probe(static_cast<int>(particle.x), static_cast<int>(particle.y)).b, 0.8f);
    // Near the bottom edge nothing is drawn, so neither effect may have spilled there.
    EXPECT_LT(Probe(Width / 2, 5).r + Probe(Width / 2, 5).b, 0.05f);
}

TEST_F(RenderPixels, ScreenshotWritesTheFrameAsPng) {
    // Green where nothing is drawn, against a red box: a probe that misses the box fails on both
    // channels.
    world.Settings().FogColor = {0, 1, 0};
    const MeshHandle box = world.CreateMesh(Shapes::Box());
    items.push_back({box, Solid(ShaderKind::Unlit, {1, 0, 0, 1}), {}, At({0, 2.5f, -5}), 0});
    Draw();
    const auto path = Testing::ProcessTempPath("render_screenshot_test.png");
    std::vector<std::uint8_t> scratch;
    // Has to follow Draw, as it saves the frame that is in the framebuffer at that moment.
    ASSERT_EQ(SaveScreenshot(Width, Height, path.string(), scratch).Error(), "");
    int w = 0;
    int h = 0;
    int n = 0;
    // This switch is global to stb_image, so it is set here in case other code turned it on;
    // flipped rows would undo the check below.
    stbi_set_flip_vertically_on_load(0);
    // Asks for three channels whatever the file holds, which is why the index below steps by 3 and
    // not by 4.
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, Width);
    EXPECT_EQ(h, Height);
    // PNG rows run top-down: the red box above the centre is in the upper half of the file.
    const glm::vec3 box3d = WorldToScreenPoint(camera, {0, 2.5f, -5});
    // Probe counts rows from the bottom and the file from the top: y = 149 becomes row 160 - 1 -
    // 149 = 10.
    const int row = Height - 1 - static_cast<int>(box3d.y);
    const unsigned char* p = png + (row * Width + Width / 2) * 3;
    // If the picture were saved upside down, this pixel would be the green background.
    EXPECT_GT(p[0], 200);
    EXPECT_LT(p[1], 50);
    stbi_image_free(png);
    std::filesystem::remove(path);

    // A folder that doesn't exist has to come back as an error, not as a silent success.
    EXPECT_FALSE(
        WritePng((Testing::ProcessTempPath("no-such-dir") / "x.png").string(), Width, Height, scratch).Ok());
}

TEST_F(RenderPixels, ShowcaseDrawsEveryPart) {
    Demos::RenderShowcase demo = Demos::BuildRenderShowcase(world, {Width, Height});
    // Replaces the camera from SetUp, as the showcase brings its own view.
    camera = demo.View;
    // Thirty steps of 0.05 make 1.5 seconds, the time passed to Render below. The particles need
    // these steps to be emitted before the frame is drawn.
    for (int frame = 0; frame < 30; ++frame) {
        Demos::AnimateRenderShowcase(world, demo, static_cast<float>(frame) * 0.05f);
        world.Simulate(0.05f);
    }
    // Calls the renderer directly because the items are the demo's and not the fixture's. No
    // pixels are read back, so the test rests on the statistics alone.
    stats = s_renderer->Render(world, camera, demo.Items, 1.5f);
    EXPECT_EQ(stats.SkippedItems, 0);
    // Together with the line above: no item refers to a missing mesh, and none falls outside the
    // view.
    EXPECT_EQ(stats.DrawnItems, static_cast<int>(demo.Items.size()));
    EXPECT_EQ(stats.Lines, 2);
    EXPECT_GT(stats.Particles, 0);
}

#pragma once
// A showcase of every material, lines and particles, built straight into a render world. The demo
// scene and the screenshot checks use it to exercise the renderer without any scene objects.
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"

#include <vector>

namespace Engine::Render {

// Element colours of the game's look.
namespace Palette {
inline constexpr glm::vec4 Fire{1.0f, 0.45f, 0.05f, 1.0f};
inline constexpr glm::vec4 Water{0.1f, 0.5f, 1.0f, 1.0f};
inline constexpr glm::vec4 Electricity{0.65f, 0.95f, 1.0f, 1.0f};
inline constexpr glm::vec4 Dark{0.35f, 0.1f, 0.55f, 1.0f};
inline constexpr glm::vec4 Laser{1.0f, 0.08f, 0.08f, 1.0f};
} // namespace Palette

struct DemoContent {
    Camera View;
    std::vector<DrawItem> Items; // handed to the renderer every frame
    MaterialHandle Sky;
    MaterialHandle Lit;
    MaterialHandle Dissolve;
    PropertyBlockHandle DissolveBlock; // "_DissolveAmount" of the dissolving capsule
    PropertyBlockHandle LaserBlock;    // "_MainTex_ST" of the laser line, scrolled by Animate
    std::vector<LineHandle> Lines;
    std::vector<ParticleSystemHandle> Particles;
};

DemoContent BuildDemoContent(RenderWorld& world, glm::vec2 viewportSize);
// Moves the dissolve and the laser's texture; allocation-free.
void AnimateDemo(RenderWorld& world, const DemoContent& demo, float time);

// Textures the demo uses, also handy for tests: a soft round dot and a bright band with stripes.
TextureData SoftDotTexture(int size = 32);
TextureData StripeTexture();
// A sky material with the demo's gradient.
Material DemoSkyMaterial();

} // namespace Engine::Render

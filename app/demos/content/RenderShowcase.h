#pragma once
// A showcase of every material, lines and particles, built straight into a render world. The
// renderer's pixel tests and benchmarks use it to exercise the renderer without any scene objects.
#include "app/demos/content/Palette.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderWorld.h"

#include <vector>

namespace Demos {

struct RenderShowcase {
    Engine::Render::CameraView View;
    std::vector<Engine::Render::DrawItem> Items; // handed to the renderer every frame
    Engine::Render::MaterialHandle Sky;
    Engine::Render::MaterialHandle Lit;
    Engine::Render::MaterialHandle Dissolve;
    Engine::Render::PropertyBlockHandle DissolveBlock; // "_DissolveAmount" of the dissolving capsule
    Engine::Render::PropertyBlockHandle LaserBlock;    // "_MainTex_ST" of the laser line, scrolled
    std::vector<Engine::Render::LineHandle> Lines;
    std::vector<Engine::Render::ParticleEmitterHandle> Particles;
};

RenderShowcase BuildRenderShowcase(Engine::Render::RenderWorld& world, glm::vec2 viewportSize);
// Moves the dissolve and the laser's texture; allocation-free.
void AnimateRenderShowcase(Engine::Render::RenderWorld& world, const RenderShowcase& demo, float time);

// A sky material with the showcase's gradient.
Engine::Render::Material ShowcaseSkyMaterial();

} // namespace Demos

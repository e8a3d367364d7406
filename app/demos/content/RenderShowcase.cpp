/*
 * Fills a render world with one fixed scene and animates two parts of it. BuildRenderShowcase
 * creates the meshes, textures and materials first, because draw items, lines and emitters refer
 * to them by handle, and returns the handles a caller needs later. AnimateRenderShowcase then
 * takes that result with the same world and changes only two property blocks, so the materials and
 * the item list stay as they were built.
 */
#include "app/demos/content/RenderShowcase.h"

#include "engine/render/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Demos {
using namespace Engine::Render;
namespace {

// The matrix scales first, then turns about the y axis, then moves, so the scale follows the
// mesh's own axes and the position is not affected by either.
glm::mat4 Place(glm::vec3 position, float yawDegrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    return glm::scale(m, scale);
}

} // namespace

// Returns a plain definition that belongs to no world yet; the caller passes it to CreateMaterial
// to get a handle.
Material ShowcaseSkyMaterial() {
    Material sky = MakeMaterial(ShaderKind::Sky, glm::vec4(1.0f), "Sky");
    sky.Properties.SetColor(Prop::TopColor(), glm::vec4(0.18f, 0.45f, 0.95f, 1.0f));
    sky.Properties.SetColor(Prop::HorizonColor(), glm::vec4(0.80f, 0.90f, 1.0f, 1.0f));
    sky.Properties.SetColor(Prop::BottomColor(), glm::vec4(0.62f, 0.66f, 0.72f, 1.0f));
    sky.Properties.SetFloat(Prop::Exponent(), 0.6f);
    return sky;
}

RenderShowcase BuildRenderShowcase(RenderWorld& world, glm::vec2 viewportSize) {
    RenderShowcase demo;
    demo.View.ViewportSize = viewportSize;
    demo.View.Position = glm::vec3(0.0f, 4.5f, 11.0f);
    // The look direction is the target minus the camera position, normalised because quatLookAt
    // expects a unit vector. The target lies at height 1.2 above the origin, so the camera at
    // height 4.5 looks slightly down.
    demo.View.Rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(0.0f, 1.2f, 0.0f) - demo.View.Position), glm::vec3(0, 1, 0));
    demo.View.FieldOfView = 60.0f;

    demo.Sky = world.CreateMaterial(ShowcaseSkyMaterial());
    world.Settings().Sky = demo.Sky;

    const MeshHandle box = world.CreateMesh(Shapes::Box());
    const MeshHandle sphere = world.CreateMesh(Shapes::Sphere());
    const MeshHandle capsule = world.CreateMesh(Shapes::Capsule());
    const MeshHandle cylinder = world.CreateMesh(Shapes::Cylinder());
    const MeshHandle cone = world.CreateMesh(Shapes::Cone());
    const MeshHandle plane = world.CreateMesh(Shapes::Plane(4));
    const MeshHandle quad = world.CreateMesh(Shapes::Quad());
    const TextureHandle dot = world.CreateTexture(SoftDotTexture());
    const TextureHandle stripes = world.CreateTexture(StripeTexture());

    const MaterialHandle ground =
        world.CreateMaterial(MakeMaterial(ShaderKind::Lit, {0.45f, 0.78f, 0.42f, 1.0f}, "Ground"));
    demo.Lit = world.CreateMaterial(MakeMaterial(ShaderKind::Lit, {0.95f, 0.15f, 0.12f, 1.0f}, "Lit"));
    const MaterialHandle fire = world.CreateMaterial(MakeMaterial(ShaderKind::Lit, Palette::Fire, "LitFire"));
    const MaterialHandle unlit =
        world.CreateMaterial(MakeMaterial(ShaderKind::Unlit, Palette::Electricity, "Unlit"));
    const MaterialHandle glass = world.CreateMaterial(
        MakeMaterial(ShaderKind::Transparent, glm::vec4(glm::vec3(Palette::Water), 0.45f), "Water"));
    // Kept as a named definition so that its properties can be set before CreateMaterial turns it
    // into a handle; the dissolve, laser, ray and particle materials follow the same pattern.
    Material glowDefinition = MakeMaterial(ShaderKind::Additive, Palette::Electricity, "Glow");
    glowDefinition.Properties.SetFloat(Prop::Intensity(), 0.5f);
    const MaterialHandle glow = world.CreateMaterial(glowDefinition);
    Material dissolveDefinition = MakeMaterial(ShaderKind::Dissolve, Palette::Dark, "Dissolve");
    dissolveDefinition.Properties.SetColor(Prop::EdgeColor(), Palette::Fire);
    demo.Dissolve = world.CreateMaterial(dissolveDefinition);

    demo.Items.push_back(DrawItem{plane, ground, {}, Place({0, 0, -20.0f}, 0, glm::vec3(8.0f)), 0});
    demo.Items.push_back(DrawItem{box, demo.Lit, {}, Place({-2.2f, 0.5f, 2.0f}, 30.0f), 0});
    demo.Items.push_back(DrawItem{cone, fire, {}, Place({2.2f, 0.0f, 2.0f}, 0, glm::vec3(1.2f)), 0});
    demo.Items.push_back(DrawItem{sphere, unlit, {}, Place({0.0f, 0.6f, 3.0f}, 0, glm::vec3(1.2f)), 0});
    // The block goes to the capsule's item alone, so the dissolve amount can change each frame
    // without touching the material.
    demo.DissolveBlock = world.CreatePropertyBlock();
    demo.Items.push_back(
        DrawItem{capsule, demo.Dissolve, demo.DissolveBlock, Place({-2.0f, 1.0f, -1.5f}), 0});
    demo.Items.push_back(
        DrawItem{cylinder, fire, {}, Place({2.0f, 1.0f, -1.5f}, 0, glm::vec3(0.8f, 1.0f, 0.8f)), 0});
    // The pane stands at z = 1.2, between the camera at z = 11 and the capsule and cylinder at z =
    // -1.5, so its alpha of 0.45 has something behind it to blend with.
    demo.Items.push_back(
        DrawItem{quad, glass, {}, Place({0.0f, 1.4f, 1.2f}, 0, glm::vec3(2.5f, 2.0f, 1.0f)), 0});
    demo.Items.push_back(DrawItem{sphere, glow, {}, Place({0.0f, 2.6f, -1.0f}, 0, glm::vec3(1.4f)), 0});

    // A red laser and an electric ray, both scrolling lines.
    Material laserDefinition = MakeMaterial(ShaderKind::ScrollingLine, Palette::Laser, "Laser");
    laserDefinition.Properties.SetTexture(Prop::MainTex(), stripes);
    laserDefinition.Properties.SetFloat(Prop::Intensity(), 1.5f);
    const MaterialHandle laser = world.CreateMaterial(laserDefinition);
    Material rayDefinition = MakeMaterial(ShaderKind::ScrollingLine, Palette::Electricity, "Ray");
    rayDefinition.Properties.SetTexture(Prop::MainTex(), stripes);
    rayDefinition.Properties.SetFloat(Prop::ScrollSpeed(), -2.0f);
    // Set on this definition only; the laser, of the same shader kind, keeps the blend mode
    // MakeMaterial gave it.
    rayDefinition.Blend = BlendMode::Additive;
    const MaterialHandle ray = world.CreateMaterial(rayDefinition);

    Line laserLine;
    laserLine.Points = {{-3.5f, 2.2f, 0.5f}, {3.5f, 2.2f, 0.5f}};
    laserLine.StartWidth = 0.25f;
    laserLine.EndWidth = 0.1f;
    laserLine.Material = laser;
    demo.LaserBlock = world.CreatePropertyBlock();
    // The block must be assigned before CreateLine receives the line; its handle is also kept in
    // the result so the animation can find it.
    laserLine.Block = demo.LaserBlock;
    demo.Lines.push_back(world.CreateLine(laserLine));
    Line zigzag;
    // Nine points make eight segments, with x running from -3 to 3 in steps of 0.75. Even points
    // sit at height 3.6 and odd ones at 3.95, so both ends are low.
    for (int i = 0; i <= 8; ++i) {
        zigzag.Points.emplace_back(-3.0f + 0.75f * static_cast<float>(i), 3.6f + (i % 2 == 0 ? 0.0f : 0.35f),
                                   -2.0f);
    }
    zigzag.StartWidth = zigzag.EndWidth = 0.15f;
    zigzag.Material = ray;
    demo.Lines.push_back(world.CreateLine(zigzag));

    // Fire rising from the cone, water falling in bursts.
    Material flameDefinition = MakeMaterial(ShaderKind::Additive, Palette::Fire, "Flame");
    flameDefinition.Properties.SetTexture(Prop::MainTex(), dot);
    const MaterialHandle flame = world.CreateMaterial(flameDefinition);
    Material dropDefinition = MakeMaterial(ShaderKind::Transparent, Palette::Water, "Drops");
    dropDefinition.Properties.SetTexture(Prop::MainTex(), dot);
    const MaterialHandle drops = world.CreateMaterial(dropDefinition);

    ParticleSettings fireSettings;
    fireSettings.StartLifetime = MinMax::Range(0.6f, 1.2f);
    fireSettings.StartSpeed = MinMax::Range(1.0f, 2.0f);
    fireSettings.StartSize = MinMax::Range(0.3f, 0.6f);
    fireSettings.EndSizeFactor = 0.2f;
    // At 40 particles a second living at most 1.2 seconds, about 48 are alive at once, well under
    // the limit of 100.
    fireSettings.RateOverTime = 40.0f;
    fireSettings.ConeAngle = 15.0f;
    fireSettings.Radius = 0.25f;
    // Must match the number of keys filled in below. Their times rise from 0 to 1, and the last
    // key's alpha of 0 fades a flame out before it disappears.
    fireSettings.ColorKeyCount = 3;
    fireSettings.ColorOverLifetime[0] = {0.0f, {1.0f, 1.0f, 0.7f, 1.0f}};
    fireSettings.ColorOverLifetime[1] = {0.5f, {1.0f, 0.7f, 0.3f, 0.8f}};
    fireSettings.ColorOverLifetime[2] = {1.0f, {1.0f, 0.2f, 0.0f, 0.0f}};
    fireSettings.MaxParticles = 100;
    const ParticleEmitterHandle fireSystem = world.CreateParticleEmitter(fireSettings, flame);
    // Shares the cone's x and z and starts 1.2 above its origin; the quaternion (1, 0, 0, 0) has w
    // first and means no rotation.
    world.GetParticleEmitter(fireSystem)->SetTransform({2.2f, 1.2f, 2.0f}, glm::quat(1, 0, 0, 0));
    world.GetParticleEmitter(fireSystem)->Play();
    demo.Particles.push_back(fireSystem);

    ParticleSettings waterSettings;
    waterSettings.Shape = EmitterShape::Sphere;
    waterSettings.Radius = 0.2f;
    waterSettings.StartLifetime = MinMax::Constant(1.2f);
    waterSettings.StartSpeed = MinMax::Range(1.5f, 3.0f);
    waterSettings.StartSize = MinMax::Constant(0.2f);
    waterSettings.GravityModifier = 0.6f;
    // No steady flow: the drops come from the burst of 40 at time 0 of each one-second cycle. They
    // live 1.2 seconds, so two bursts can overlap, and those 80 still fit in the limit of 200.
    waterSettings.RateOverTime = 0.0f;
    waterSettings.Duration = 1.0f;
    waterSettings.BurstCount = 1;
    waterSettings.Bursts[0] = {0.0f, 40};
    waterSettings.Space = SimulationSpace::World;
    waterSettings.MaxParticles = 200;
    // A fixed seed makes the random speeds start from the same state on each run, which keeps
    // images comparable.
    waterSettings.Seed = 7;
    const ParticleEmitterHandle waterSystem = world.CreateParticleEmitter(waterSettings, drops);
    world.GetParticleEmitter(waterSystem)->SetTransform({-2.2f, 1.5f, 2.0f}, glm::quat(1, 0, 0, 0));
    world.GetParticleEmitter(waterSystem)->Play();
    demo.Particles.push_back(waterSystem);
    return demo;
}

// Both effects are computed from time alone and nothing is carried over between calls, so a given
// time gives the same values whatever was drawn before. A block the world no longer finds is
// skipped.
void AnimateRenderShowcase(RenderWorld& world, const RenderShowcase& demo, float time) {
    if (PropertyBlock* block = world.GetPropertyBlock(demo.DissolveBlock)) {
        // Burns away over two seconds, rests, and comes back.
        const float phase = std::fmod(time, 4.0f);
        // The amount is 0.5 at phase 1 and reaches 1 at phase 2. From 2 to 3 the clamp holds it
        // there (2.5 would give 1.25), and from 3 to 4 it is 0. Time 5 wraps to phase 1 and gives
        // 0.5 again.
        block->Properties.SetFloat(Prop::DissolveAmount(),
                                   std::clamp(phase < 3.0f ? phase / 2.0f : 0.0f, 0.0f, 1.0f));
    }
    if (PropertyBlock* block = world.GetPropertyBlock(demo.LaserBlock)) {
        // The first two numbers repeat the stripes three times along the line and once across; the
        // third shifts them by -3 per second, so time 0.5 gives -1.5.
        block->Properties.SetVector(Prop::MainTexST(), glm::vec4(3.0f, 1.0f, -time * 3.0f, 0.0f));
    }
}

} // namespace Demos

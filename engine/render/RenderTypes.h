#pragma once
// Registers the render components and assets with the data registry:
//   components "MeshRenderer", "LineRenderer", "ParticleSystem", "Camera", "RenderSettings";
//   assets "Material" and "Mesh".
// Also gives the data names of the render enums.
#include "engine/data/EnumNames.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"

namespace Engine::Data {

template <>
struct EnumNames<Render::ShaderKind> {
    static constexpr std::array<std::string_view, 7> Names{
        "Lit", "Unlit", "Transparent", "Additive", "Dissolve", "ScrollingLine", "Sky"};
};
template <>
struct EnumNames<Render::MaterialBlend> {
    static constexpr std::array<std::string_view, 4> Names{"Default", "Opaque", "Alpha", "Additive"};
};
template <>
struct EnumNames<Render::MeshShape> {
    static constexpr std::array<std::string_view, 8> Names{"none",     "box",  "sphere", "capsule",
                                                           "cylinder", "cone", "plane",  "quad"};
};
template <>
struct EnumNames<Render::EmitterShape> {
    static constexpr std::array<std::string_view, 2> Names{"Cone", "Sphere"};
};
template <>
struct EnumNames<Render::SimulationSpace> {
    static constexpr std::array<std::string_view, 2> Names{"Local", "World"};
};

} // namespace Engine::Data

namespace Engine::Render {

void RegisterTypes();

} // namespace Engine::Render

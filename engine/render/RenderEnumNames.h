/*
 * Lists the data spellings for five render enums, one EnumNames specialisation per enum. The array
 * lengths are written out, so adding a name means raising the count: too many names don't compile,
 * and too few leave empty ones at the end.
 */
#pragma once
// The data names of the render enums, for the codecs that read render fields.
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
    // Same order as MeshShape: "capsule" is at index 3, the value of MeshShape::Capsule. A new
    // shape needs its name at the matching place.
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

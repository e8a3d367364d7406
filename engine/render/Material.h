#pragma once
// A material is a shader plus named property values; renderers share it. A property block holds
// per-renderer overrides: a draw reads a property from its block first, then from the material,
// then the shader's default, so one renderer changes without touching the shared material.
#include "engine/render/Properties.h"

#include <string>

namespace Engine::Render {

enum class ShaderKind {
    Lit,           // flat-shaded: one sun, hemisphere ambient, distance fog
    Unlit,         // colour and texture, fogged
    Transparent,   // lit, alpha-blended, drawn back to front
    Additive,      // glowing effects, added onto what is behind
    Dissolve,      // lit; burns away by "_DissolveAmount" with a glowing edge
    ScrollingLine, // lines and beams: texture tiled and scrolled by "_MainTex_ST" and "_ScrollSpeed"
    Sky,           // vertical gradient; used by the render settings' sky material
};

enum class BlendMode { Opaque, Alpha, Additive };

// The blend a shader kind uses unless the material picks another.
BlendMode DefaultBlend(ShaderKind shader);
const char* ToString(ShaderKind shader);

struct Material {
    std::string Name;
    ShaderKind Shader = ShaderKind::Lit;
    BlendMode Blend = BlendMode::Opaque;
    PropertySet Properties;
};

// Definition with defaults: change fields, then hand it to RenderWorld::CreateMaterial.
Material MakeMaterial(ShaderKind shader, glm::vec4 color = glm::vec4(1.0f), std::string name = {});

struct PropertyBlock {
    PropertySet Properties;
};

} // namespace Engine::Render

/*
 * Supplies the per-shader defaults from which materials start: a blend mode, a printable name and
 * a colour property. MakeMaterial takes its blend from DefaultBlend, and callers may change it
 * afterwards.
 */
#include "engine/render/Material.h"

namespace Engine::Render {

BlendMode DefaultBlend(ShaderKind shader) {
    switch (shader) {
    case ShaderKind::Transparent:
    case ShaderKind::ScrollingLine: // beams must read on a bright scene; glowing ones pick Additive
        return BlendMode::Alpha;
    case ShaderKind::Additive:
        return BlendMode::Additive;
    case ShaderKind::Lit:
    case ShaderKind::Unlit:
    case ShaderKind::Dissolve:
    case ShaderKind::Sky:
        return BlendMode::Opaque;
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn about a
    // kind missing above.
    return BlendMode::Opaque;
}

const char* ToString(ShaderKind shader) {
    switch (shader) {
    case ShaderKind::Lit:
        return "Lit";
    case ShaderKind::Unlit:
        return "Unlit";
    case ShaderKind::Transparent:
        return "Transparent";
    case ShaderKind::Additive:
        return "Additive";
    case ShaderKind::Dissolve:
        return "Dissolve";
    case ShaderKind::ScrollingLine:
        return "ScrollingLine";
    case ShaderKind::Sky:
        return "Sky";
    }
    return "?";
}

Material MakeMaterial(ShaderKind shader, glm::vec4 color, std::string name) {
    Material m;
    m.Name = std::move(name);
    m.Shader = shader;
    // The struct's own default is Opaque, which would be wrong for a Transparent or Additive
    // shader.
    m.Blend = DefaultBlend(shader);
    m.Properties.SetColor(Prop::Color(), color);
    return m;
}

} // namespace Engine::Render

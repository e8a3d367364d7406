/*
 * Builds a renderer material from the asset's loaded fields: shader defaults first, then the blend
 * choice, then the named property lists. The caller's lookup turns texture assets into handles, so
 * the asset itself needs no render world.
 */
#include "engine/render/MaterialAsset.h"

namespace Engine::Render {

Material MaterialAsset::Build(const TextureLookup& textureFor) const {
    Material material = MakeMaterial(_shader, _color, Name());
    switch (_blend) {
    case MaterialBlend::Default:
        // MakeMaterial has already set the shader's usual blend.
        break;
    case MaterialBlend::Opaque:
        material.Blend = BlendMode::Opaque;
        break;
    case MaterialBlend::Alpha:
        material.Blend = BlendMode::Alpha;
        break;
    case MaterialBlend::Additive:
        material.Blend = BlendMode::Additive;
        break;
    }
    for (const FloatProperty& p : _floats) {
        material.Properties.SetFloat(PropertyToId(p.Name), p.Value);
    }
    for (const VectorProperty& p : _colors) {
        material.Properties.SetColor(PropertyToId(p.Name), p.Value);
    }
    for (const VectorProperty& p : _vectors) {
        material.Properties.SetVector(PropertyToId(p.Name), p.Value);
    }
    for (const TextureProperty& p : _textures) {
        // A null texture still sets the property, to the none handle, and textureFor is never
        // called for it.
        material.Properties.SetTexture(PropertyToId(p.Name),
                                       p.Value != nullptr ? textureFor(*p.Value) : TextureHandle{});
    }
    return material;
}

} // namespace Engine::Render

#pragma once
// Materials as data files, so scenes and templates refer to them by path.
//
// Material file: {"type": "Material", "_shader": "Lit", "_blend": "Default", "_color": "#FF8000",
//   "_floats": [{"name": "_DissolveAmount", "value": 0.2}],
//   "_colors": [{"name": "_EdgeColor", "value": "#FFAA00"}],
//   "_vectors": [{"name": "_MainTex_ST", "value": [2, 1, 0, 0]}],
//   "_textures": [{"name": "_MainTex", "value": "builtin:stripes"}]}
// A texture value names a texture asset (Texture.h): a picture file under the asset root, or one of
// the built-in textures "builtin:white", "builtin:softdot" and "builtin:stripes". A texture that
// can't be loaded fails the material's load.
#include "engine/data/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine::Render {

// How a material asset blends; Default takes the shader's usual blend.
enum class MaterialBlend { Default, Opaque, Alpha, Additive };

struct FloatProperty {
    std::string Name;
    float Value = 0.0f;
    template <class B>
    static void Describe(B& b) {
        b.Field("name", &FloatProperty::Name).Field("value", &FloatProperty::Value);
    }
};

struct VectorProperty {
    std::string Name;
    glm::vec4 Value{0.0f};
    template <class B>
    static void Describe(B& b) {
        b.Field("name", &VectorProperty::Name).Field("value", &VectorProperty::Value);
    }
};

struct TextureProperty {
    std::string Name;
    const TextureAsset* Value = nullptr; // null: no texture
    template <class B>
    static void Describe(B& b) {
        b.Field("name", &TextureProperty::Name).Field("value", &TextureProperty::Value);
    }
};

class MaterialAsset : public Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_shader", &MaterialAsset::_shader)
            .Field("_blend", &MaterialAsset::_blend)
            .Field("_color", &MaterialAsset::_color)
            .Field("_floats", &MaterialAsset::_floats)
            .Field("_colors", &MaterialAsset::_colors)
            .Field("_vectors", &MaterialAsset::_vectors)
            .Field("_textures", &MaterialAsset::_textures);
    }

    ShaderKind Shader() const { return _shader; }
    MaterialBlend Blend() const { return _blend; }
    glm::vec4 Color() const { return _color; }
    const std::vector<TextureProperty>& Textures() const { return _textures; }

    // The renderer's material, with the render world's handle of each texture from `textureFor`.
    using TextureLookup = std::function<TextureHandle(const TextureAsset& texture)>;
    Material Build(const TextureLookup& textureFor) const;

private:
    ShaderKind _shader = ShaderKind::Lit;
    MaterialBlend _blend = MaterialBlend::Default;
    glm::vec4 _color{1.0f};
    std::vector<FloatProperty> _floats;
    std::vector<VectorProperty> _colors;
    std::vector<VectorProperty> _vectors;
    std::vector<TextureProperty> _textures;
};

} // namespace Engine::Render

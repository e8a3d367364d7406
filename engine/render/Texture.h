#pragma once
// Texture pixels on the CPU side, RGBA8, first row at the bottom (GL's order), and the texture file
// asset: a picture under the asset root (PNG, JPEG, TGA, BMP, ...) or one of the built-in textures
// "builtin:white", "builtin:softdot" and "builtin:stripes", loaded once by the asset database.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render {

enum class TextureFilter { Nearest, Linear };

struct TextureData {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // Width * Height * 4
    TextureFilter Filter = TextureFilter::Linear;
    bool Repeat = true;
};

class TextureAsset : public Data::Asset {
public:
    explicit TextureAsset(TextureData pixels) : _pixels(std::move(pixels)) {}
    const TextureData& Pixels() const { return _pixels; }

private:
    TextureData _pixels;
};

// A picture file's bytes, in any format stb_image reads; `source` names it in the error.
Result<TextureData> DecodeTexture(std::string_view bytes, const std::string& source);
TextureData SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

// Gives the asset database the loaders of picture files and of the built-in textures.
void RegisterTextureLoaders();

} // namespace Engine::Render

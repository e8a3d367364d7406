#pragma once
// Texture pixels on the CPU side, RGBA8, first row at the bottom (GL's order).
#include <cstdint>
#include <string>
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

struct TextureLoadResult {
    TextureData Texture;
    std::string Error; // empty on success
    bool Ok() const { return Error.empty(); }
};

// PNG, JPEG, TGA and the other formats stb_image reads.
TextureLoadResult LoadTextureFile(const std::string& path);
TextureData SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);

} // namespace Engine::Render

#include "engine/render/Texture.h"

#include <cstring>
#include <fmt/core.h>
#include <stb_image.h>

namespace Engine::Render {

TextureLoadResult LoadTextureFile(const std::string& path) {
    TextureLoadResult result;
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        result.Error = fmt::format("cannot read texture '{}': {}", path, stbi_failure_reason());
        return result;
    }
    result.Texture.Width = w;
    result.Texture.Height = h;
    result.Texture.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(result.Texture.Pixels.data(), pixels, result.Texture.Pixels.size());
    stbi_image_free(pixels);
    return result;
}

TextureData SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    TextureData t;
    t.Width = 1;
    t.Height = 1;
    t.Pixels = {r, g, b, a};
    t.Filter = TextureFilter::Nearest;
    return t;
}

} // namespace Engine::Render

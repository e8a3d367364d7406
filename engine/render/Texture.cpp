/*
 * Turns picture files and a few generated images into texture assets. RegisterTextureLoaders ties
 * file endings and builtin names to loader functions. LoadPicture then reads the file and hands
 * its bytes to DecodeTexture, passing an error from either step on to the database.
 */
#include "engine/render/Texture.h"

#include "engine/data/AssetDatabase.h"
#include "engine/render/BuiltinTextures.h"

#include <cstring>
#include <fmt/core.h>
#include <limits>
#include <memory>
#include <stb_image.h>

namespace Engine::Render {

Result<TextureData> DecodeTexture(std::string_view bytes, const std::string& source) {
    // stb_image takes the length as an int, so a larger size would be mangled by the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return Result<TextureData>::Failure(source + ": the picture is too large");
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Puts the bottom row first, as TextureData requires. The flag is global to stb_image, so it
    // is set again before each decode.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    // On failure stb_image returns no buffer, so there is nothing to free on this path.
    if (pixels == nullptr) {
        return Result<TextureData>::Failure(
            fmt::format("{}: not a picture that can be read ({})", source, stbi_failure_reason()));
    }
    TextureData texture;
    texture.Width = w;
    texture.Height = h;
    // Widened before multiplying, as w * h * 4 could overflow an int. The decoder was asked for 4
    // channels, so the size holds whatever `channels` reports.
    texture.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::memcpy(texture.Pixels.data(), pixels, texture.Pixels.size());
    stbi_image_free(pixels);
    return Result<TextureData>::Success(std::move(texture));
}

TextureData SolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    TextureData t;
    t.Width = 1;
    t.Height = 1;
    t.Pixels = {r, g, b, a};
    t.Filter = TextureFilter::Nearest;
    return t;
}

namespace {

using AssetResult = Result<std::unique_ptr<Data::Asset>>;

AssetResult LoadPicture(const std::string& path) {
    const Result<std::string> bytes = Data::AssetDatabase::ReadFile(path);
    if (!bytes) {
        return AssetResult::Failure(bytes.Error());
    }
    Result<TextureData> texture = DecodeTexture(bytes.Value(), path);
    if (!texture) {
        return AssetResult::Failure(texture.Error());
    }
    return AssetResult::Success(std::make_unique<TextureAsset>(std::move(texture.Value())));
}

// Taking the generator as a template argument gives each builtin a plain function with the
// loader's signature. The path is ignored, since the registered name already decides the image.
template <TextureData (*Make)()>
AssetResult MakeBuiltin(const std::string&) {
    return AssetResult::Success(std::make_unique<TextureAsset>(Make()));
}

TextureData White() {
    return SolidTexture(255, 255, 255);
}
TextureData SoftDot() {
    return SoftDotTexture();
}

} // namespace

void RegisterTextureLoaders() {
    for (const char* ending : {".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
        Data::AssetDatabase::RegisterLoader(ending, LoadPicture);
    }
    // Made in code: their names are the whole path.
    Data::AssetDatabase::RegisterLoader("builtin:white", MakeBuiltin<White>);
    Data::AssetDatabase::RegisterLoader("builtin:softdot", MakeBuiltin<SoftDot>);
    Data::AssetDatabase::RegisterLoader("builtin:stripes", MakeBuiltin<StripeTexture>);
}

} // namespace Engine::Render

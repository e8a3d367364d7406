/*
 * Fills RGBA pixel buffers in code, white in the colour channels with the shape held in alpha
 * alone. Both textures sample their shape at texel centres and pass it through one float-to-byte
 * conversion; no state is kept, so a call builds a fresh TextureData.
 */
#include "engine/render/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/constants.hpp>

namespace Engine::Render {
namespace {

std::uint8_t Byte(float v) {
    // Clamping first keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 gives 127.5 +
    // 0.5 = 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

TextureData SoftDotTexture(int size) {
    TextureData t;
    t.Width = t.Height = size;
    t.Pixels.resize(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half-texel offset keeps the dot symmetric: at size 32, x = 0 gives -0.96875 and
            // x = 31 gives 0.96875.
            const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Corners lie farther than 1 from the centre; without the clamp, pow would get a
            // negative base and return NaN.
            const float a = std::pow(std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f), 1.5f);
            std::uint8_t* p = &t.Pixels[static_cast<std::size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(a);
        }
    }
    t.Repeat = false;
    return t;
}

TextureData StripeTexture() {
    TextureData t;
    t.Width = 64;
    t.Height = 8;
    t.Pixels.resize(static_cast<std::size_t>(t.Width * t.Height * 4));
    for (int y = 0; y < t.Height; ++y) {
        // Bright core across the ribbon, stripes along it so scrolling shows.
        const float across =
            1.0f - std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(t.Height) * 2.0f - 1.0f);
        for (int x = 0; x < t.Width; ++x) {
            // Four whole sine periods fit the width, 16 texels each, so the pattern joins up where
            // it repeats.
            const float stripe =
                0.55f + 0.45f * std::sin(static_cast<float>(x) / static_cast<float>(t.Width) *
                                         glm::two_pi<float>() * 4.0f);
            // White with the shape in alpha, so it works alpha-blended and additive alike.
            std::uint8_t* p = &t.Pixels[static_cast<std::size_t>((y * t.Width + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = Byte(across * stripe);
        }
    }
    return t;
}

} // namespace Engine::Render

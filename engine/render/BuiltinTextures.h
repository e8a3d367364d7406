#pragma once
// Textures made in code, named by materials as "builtin:softdot" and "builtin:stripes".
#include "engine/render/Texture.h"

namespace Engine::Render {

// A soft round dot, white with the shape in alpha: particles.
TextureData SoftDotTexture(int size = 32);
// A bright band with stripes along it, white with the shape in alpha: scrolling lines.
TextureData StripeTexture();

} // namespace Engine::Render

#pragma once
// Value handles to what the render world owns (see engine/core/Handle.h): safe to keep across
// frames, none by default, invalid once their object is destroyed.
#include "engine/core/Handle.h"

namespace Engine::Render {

using MeshHandle = Engine::Handle<struct MeshTag>;
using TextureHandle = Engine::Handle<struct TextureTag>;
using MaterialHandle = Engine::Handle<struct MaterialTag>;
using PropertyBlockHandle = Engine::Handle<struct PropertyBlockTag>;
using LineHandle = Engine::Handle<struct LineTag>;
using ParticleEmitterHandle = Engine::Handle<struct ParticleEmitterTag>;

} // namespace Engine::Render

#pragma once
// Small value handles to what the render world owns. A handle is a slot index plus the slot's
// generation; once the object is destroyed the slot's generation moves on and every old handle
// reads as invalid, so callers may keep handles across frames safely. Generation 0 is "none".
#include <cstdint>

namespace Engine::Render {

template <typename Tag>
struct Handle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    bool IsNone() const { return Generation == 0; }
    explicit operator bool() const { return Generation != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;
using MaterialHandle = Handle<struct MaterialTag>;
using PropertyBlockHandle = Handle<struct PropertyBlockTag>;
using LineHandle = Handle<struct LineTag>;
using ParticleEmitterHandle = Handle<struct ParticleEmitterTag>;

} // namespace Engine::Render

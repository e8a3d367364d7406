#pragma once
// Everything the renderer draws, owned in one place and referred to by handles: meshes,
// textures, materials, property blocks, lines and particle systems, plus the render settings
// (sun, ambient, fog, sky material). It holds no GL state, so it works the same in headless
// runs, where particles still simulate and nothing is drawn.
//
// What to draw each frame is handed over as DrawItems (meshes with their placement); lines and
// particle systems are drawn when enabled/alive. Pointers returned by the Get functions are valid
// until the next Create of the same kind.
#include "engine/core/SlotPool.h"
#include "engine/render/Handles.h"
#include "engine/render/Line.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Engine::Render {

// One mesh renderer's draw this frame. The component layer fills a reused buffer of these.
struct DrawItem {
    MeshHandle Mesh;
    MaterialHandle Material;
    PropertyBlockHandle Block; // none: the material alone
    glm::mat4 World{1.0f};
    int Layer = 0; // 0 .. 31, matched against the camera's culling mask
};

// A skinned mesh's draw: the item, and per joint the three rows of its matrix from the mesh's
// bind space into the renderer's space (Item.World then places it), read during the render only.
// Such a draw is never merged with another; WorldBounds encloses the posed mesh.
struct SkinnedDrawItem {
    DrawItem Item;
    const glm::vec4* BoneRows = nullptr;
    int BoneCount = 0;
    Bounds WorldBounds;
};

struct WorldSettings {
    MaterialHandle Sky;                            // a Sky-shader material; none clears to the fog colour
    glm::vec3 SunDirection{-0.35f, -0.8f, -0.45f}; // the direction the light travels
    glm::vec3 SunColor{1.0f, 0.96f, 0.88f};
    float SunIntensity = 0.75f;
    glm::vec3 AmbientSky{0.42f, 0.46f, 0.55f};    // light from above
    glm::vec3 AmbientGround{0.26f, 0.24f, 0.23f}; // light from below
    bool Fog = true;
    float FogStart = 20.0f;
    float FogEnd = 80.0f;
    // The fog fades into the sky's horizon colour; without a sky, into this.
    glm::vec3 FogColor{0.75f, 0.85f, 0.95f};
};

struct MeshEntry {
    MeshData Data;
    std::uint32_t Revision = 1; // bumped on every change so the GPU copy follows
};

struct TextureEntry {
    TextureData Data;
    std::uint32_t Revision = 1;
};

class RenderWorld {
public:
    MeshHandle CreateMesh(MeshData data);
    void UpdateMesh(MeshHandle mesh, MeshData data);
    bool DestroyMesh(MeshHandle mesh) { return _meshes.Remove(mesh); }
    const MeshEntry* GetMesh(MeshHandle mesh) const { return _meshes.Get(mesh); }
    // The world bounds of a mesh placed by `world`; empty bounds at the origin for a stale handle.
    Bounds WorldBounds(MeshHandle mesh, const glm::mat4& world) const;

    TextureHandle CreateTexture(TextureData data);
    bool DestroyTexture(TextureHandle texture) { return _textures.Remove(texture); }
    const TextureEntry* GetTexture(TextureHandle texture) const { return _textures.Get(texture); }

    MaterialHandle CreateMaterial(Material material);
    bool DestroyMaterial(MaterialHandle material) { return _materials.Remove(material); }
    Material* GetMaterial(MaterialHandle material) { return _materials.Get(material); }
    const Material* GetMaterial(MaterialHandle material) const { return _materials.Get(material); }

    PropertyBlockHandle CreatePropertyBlock();
    bool DestroyPropertyBlock(PropertyBlockHandle block) { return _blocks.Remove(block); }
    PropertyBlock* GetPropertyBlock(PropertyBlockHandle block) { return _blocks.Get(block); }
    const PropertyBlock* GetPropertyBlock(PropertyBlockHandle block) const { return _blocks.Get(block); }

    LineHandle CreateLine(Line line = {});
    bool DestroyLine(LineHandle line) { return _lines.Remove(line); }
    Line* GetLine(LineHandle line) { return _lines.Get(line); }

    ParticleEmitterHandle CreateParticleEmitter(const ParticleSettings& settings, MaterialHandle material);
    bool DestroyParticleEmitter(ParticleEmitterHandle system) { return _particles.Remove(system); }
    ParticleEmitter* GetParticleEmitter(ParticleEmitterHandle system) { return _particles.Get(system); }

    // Advances every particle system by a frame.
    void Simulate(float deltaTime);

    WorldSettings& Settings() { return _settings; }
    const WorldSettings& Settings() const { return _settings; }

    SlotPool<MeshEntry, MeshHandle>& Meshes() { return _meshes; }
    SlotPool<TextureEntry, TextureHandle>& Textures() { return _textures; }
    SlotPool<Line, LineHandle>& Lines() { return _lines; }
    SlotPool<ParticleEmitter, ParticleEmitterHandle>& ParticleEmitters() { return _particles; }

private:
    SlotPool<MeshEntry, MeshHandle> _meshes;
    SlotPool<TextureEntry, TextureHandle> _textures;
    SlotPool<Material, MaterialHandle> _materials;
    SlotPool<PropertyBlock, PropertyBlockHandle> _blocks;
    SlotPool<Line, LineHandle> _lines;
    SlotPool<ParticleEmitter, ParticleEmitterHandle> _particles;
    WorldSettings _settings;
};

} // namespace Engine::Render

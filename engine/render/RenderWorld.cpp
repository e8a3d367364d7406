/*
 * Keeps the world's objects in one slot pool per kind and hands out handles to them. Meshes and
 * textures are stored with a revision number, so a copy held elsewhere can be compared with the
 * stored one. Creating gives a new handle, while updating a mesh keeps its handle and changes the
 * revision.
 */
#include "engine/render/RenderWorld.h"

namespace Engine::Render {
namespace {

// One count for every world, so a renderer that draws more than one world (tests, tools) never
// takes a mesh or texture of one for the other's at the same handle.
std::uint32_t NextRevision() {
    // The increment comes before the return, so the first number handed out is 2, not the entries'
    // default of 1.
    static std::uint32_t revision = 1;
    return ++revision;
}

} // namespace

MeshHandle RenderWorld::CreateMesh(MeshData data) {
    // Min equal to Max counts as bounds not given; any other box from the caller is kept as it is.
    if (data.LocalBounds.Min == data.LocalBounds.Max) {
        data.LocalBounds = ComputeBounds(data.Positions);
    }
    return _meshes.Add(MeshEntry{std::move(data), NextRevision()});
}

void RenderWorld::UpdateMesh(MeshHandle mesh, MeshData data) {
    if (MeshEntry* entry = _meshes.Get(mesh)) {
        // Recomputed even when the new data brings its own box, unlike in CreateMesh. With a stale
        // handle the data is dropped.
        data.LocalBounds = ComputeBounds(data.Positions);
        entry->Data = std::move(data);
        entry->Revision = NextRevision();
    }
}

Bounds RenderWorld::WorldBounds(MeshHandle mesh, const glm::mat4& world) const {
    const MeshEntry* entry = _meshes.Get(mesh);
    if (entry == nullptr) {
        return {};
    }
    return TransformBounds(entry->Data.LocalBounds, world);
}

TextureHandle RenderWorld::CreateTexture(TextureData data) {
    return _textures.Add(TextureEntry{std::move(data), NextRevision()});
}

MaterialHandle RenderWorld::CreateMaterial(Material material) {
    return _materials.Add(std::move(material));
}

PropertyBlockHandle RenderWorld::CreatePropertyBlock() {
    return _blocks.Add(PropertyBlock{});
}

LineHandle RenderWorld::CreateLine(Line line) {
    return _lines.Add(std::move(line));
}

ParticleEmitterHandle RenderWorld::CreateParticleEmitter(const ParticleSettings& settings,
                                                         MaterialHandle material) {
    ParticleEmitter system(settings);
    system.Material = material;
    return _particles.Add(std::move(system));
}

void RenderWorld::Simulate(float deltaTime) {
    _particles.ForEach(
        [deltaTime](ParticleEmitterHandle, ParticleEmitter& system) { system.Simulate(deltaTime); });
}

} // namespace Engine::Render

/*
 * Picks the material and the property overrides that a renderer component draws with. DrawMaterial
 * is the central choice: the own copy wins, then the cached shared handle, then the scene's
 * default. Changing the shared material must clear both the cache flag and the copy, or draws
 * would go on using the old look.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderScene.h"

namespace Engine::Render {

Renderer::~Renderer() {
    // The scene can be gone before the last component at shutdown. Its world went with it, so
    // there is nothing left to hand back.
    if (!Render::RenderScene::Alive()) {
        return;
    }
    Render::RenderWorld& world = Render::RenderScene::Get().World();
    world.DestroyPropertyBlock(_block);
    world.DestroyMaterial(_instance);
}

void Renderer::SetSharedMaterial(const Render::MaterialAsset* material) {
    _material = material;
    _sharedResolved = false;
    if (_instance) {
        Render::RenderScene::Get().World().DestroyMaterial(_instance);
        _instance = {};
    }
}

Render::MaterialHandle Renderer::DrawMaterial() {
    if (_instance) {
        return _instance;
    }
    Render::RenderScene& scene = Render::RenderScene::Get();
    if (!_sharedResolved) {
        // Resolved once per material change, so per-frame draws never look the asset up.
        _shared = _material != nullptr ? scene.MaterialFor(*_material) : Render::MaterialHandle{};
        _sharedResolved = true;
    }
    return _shared ? _shared : scene.DefaultMaterial();
}

const Render::Material* Renderer::CurrentMaterial() {
    const Render::MaterialHandle material = DrawMaterial();
    return Render::RenderScene::Get().World().GetMaterial(material);
}

Render::Material* Renderer::MaterialInstance() {
    Render::RenderWorld& world = Render::RenderScene::Get().World();
    if (!_instance) {
        // The source is copied by value before CreateMaterial runs, because adding a material may
        // move the pool's storage and leave `source` dangling.
        const Render::Material* source = world.GetMaterial(DrawMaterial());
        Render::Material copy = source != nullptr ? *source : Render::Material{};
        copy.Name += " (Instance)";
        _instance = world.CreateMaterial(std::move(copy));
    }
    return world.GetMaterial(_instance);
}

void Renderer::SetPropertyBlock(const Render::PropertyBlock& block) {
    Render::RenderWorld& world = Render::RenderScene::Get().World();
    // Storing no block for an empty one lets DrawBlock return none, so the renderer can share a
    // batch with others that have no overrides.
    if (block.Properties.Empty()) {
        world.DestroyPropertyBlock(_block);
        _block = {};
        return;
    }
    Render::PropertyBlock* stored = world.GetPropertyBlock(_block);
    if (stored == nullptr) {
        _block = world.CreatePropertyBlock();
        // Looked up again because creating a block yields only a handle.
        stored = world.GetPropertyBlock(_block);
    }
    // Assignment keeps the stored block's capacity, so a per-frame update allocates nothing.
    if (stored != nullptr) {
        stored->Properties = block.Properties;
    }
}

void Renderer::GetPropertyBlock(Render::PropertyBlock& out) const {
    const Render::PropertyBlock* stored = Render::RenderScene::Get().World().GetPropertyBlock(_block);
    if (stored == nullptr) {
        out.Properties.Clear();
        return;
    }
    out.Properties = stored->Properties;
}

bool Renderer::HasPropertyBlock() const {
    return Render::RenderScene::Get().World().GetPropertyBlock(_block) != nullptr;
}

} // namespace Engine::Render

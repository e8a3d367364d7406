#pragma once
// What every renderer component shares: a shared material (an asset, by path in data), an own
// copy of it on request, and a per-renderer property block that overrides the material's values
// for this renderer alone. Disabling the component hides it.
//
// The world objects behind a renderer (its block, its material copy) are made on first use, even
// before the renderer is awake, and handed back when the component is freed.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"

namespace Engine::Render {

class MaterialAsset;

class Renderer : public Component {
public:
    ~Renderer() override;

    const Render::MaterialAsset* SharedMaterial() const { return _material; }
    // Also drops the renderer's own material copy, as the shared one now decides.
    void SetSharedMaterial(const Render::MaterialAsset* material);

    // This renderer's own copy of its material, made from the shared one on first call; edits
    // change this renderer only. Valid until the next material is created anywhere.
    Render::Material* MaterialInstance();
    bool HasMaterialInstance() const { return static_cast<bool>(_instance); }

    // Copies `block` in as this renderer's overrides; an empty block removes them.
    void SetPropertyBlock(const Render::PropertyBlock& block);
    // Copies the current overrides out (an empty block when there are none).
    void GetPropertyBlock(Render::PropertyBlock& out) const;
    bool HasPropertyBlock() const;

    // What a draw uses this frame: the own copy, else the shared material, else the default.
    Render::MaterialHandle DrawMaterial();
    Render::PropertyBlockHandle DrawBlock() const { return _block; }
    // The material DrawMaterial names, to read its values (e.g. its "_MainTex_ST"); valid until the
    // next material is created.
    const Render::Material* CurrentMaterial();

protected:
    template <class B>
    static void DescribeRenderer(B& b) {
        b.Field("_material", &Renderer::_material);
    }

private:
    const Render::MaterialAsset* _material = nullptr;
    Render::MaterialHandle _shared; // resolved from _material
    bool _sharedResolved = false;
    Render::MaterialHandle _instance;
    Render::PropertyBlockHandle _block;
};

} // namespace Engine::Render

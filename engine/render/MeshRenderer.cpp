/*
 * Looks up the mesh handle on first use and keeps it until a SetMesh call marks it stale. Enabling
 * and disabling add and remove the renderer from the scene. World bounds combine that handle with
 * the current transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace Engine::Render {

void MeshRenderer::SetMesh(Render::MeshShape shape) {
    _mesh = shape;
    // An asset would win over the shape, so it is dropped.
    _meshAsset = nullptr;
    _meshResolved = false;
}

void MeshRenderer::SetMesh(const Render::MeshAsset* asset) {
    _meshAsset = asset;
    _meshResolved = false;
}

Render::MeshHandle MeshRenderer::Mesh() {
    if (!_meshResolved) {
        Render::RenderScene& scene = Render::RenderScene::Get();
        _handle = _meshAsset != nullptr ? scene.MeshFor(*_meshAsset) : scene.BuiltinMesh(_mesh);
        // Set even for an empty handle, so a failed lookup isn't repeated.
        _meshResolved = true;
    }
    return _handle;
}

Render::Bounds MeshRenderer::WorldBounds() {
    const Render::MeshHandle mesh = Mesh();
    if (!mesh) {
        const glm::vec3 at = GetTransform().Position();
        return Render::Bounds{at, at};
    }
    return Render::RenderScene::Get().World().WorldBounds(mesh, GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    Render::RenderScene::Get().Add(*this);
}

void MeshRenderer::OnDisable() {
    Render::RenderScene::Get().Remove(*this);
}

} // namespace Engine::Render

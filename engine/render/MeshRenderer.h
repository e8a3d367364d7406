#pragma once
// Draws a mesh at its object's transform: a built-in shape by name ("box", "sphere", "capsule",
// "cylinder", "cone", "plane", "quad") or a mesh asset (which wins when both are given).
#include "engine/render/Bounds.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"

namespace Engine::Render {

class MeshRenderer : public Renderer {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeRenderer(b);
        b.Field("_mesh", &MeshRenderer::_mesh).Field("_meshAsset", &MeshRenderer::_meshAsset);
    }

    Render::MeshShape Shape() const { return _mesh; }
    const Render::MeshAsset* MeshAsset() const { return _meshAsset; }
    void SetMesh(Render::MeshShape shape);
    void SetMesh(const Render::MeshAsset* asset);
    // The mesh drawn; none when there is no mesh or it failed to load.
    Render::MeshHandle Mesh();

    // World-space bounds of the mesh as placed now; empty at the object's position without a mesh.
    Render::Bounds WorldBounds();

private:
    friend class Render::RenderScene;
    void OnEnable() override;
    void OnDisable() override;

    Render::MeshShape _mesh = Render::MeshShape::None;
    const Render::MeshAsset* _meshAsset = nullptr;
    Render::MeshHandle _handle;
    bool _meshResolved = false;
};

} // namespace Engine::Render

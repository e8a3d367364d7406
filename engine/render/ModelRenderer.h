#pragma once
// Draws a whole model (*.glb) at its object, as the file places its parts: every mesh at its
// node's placement, skinned meshes in their bind pose. For props and for showing a model as it
// was made; a character whose bones move draws its skinned mesh with a SkinnedMeshRenderer.
//
// Fields: "_model" and "_material" (optional: one material for every part in place of the
// model's own). The parts are laid out once, at the first draw.
#include "engine/render/Renderer.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace Engine::Render {

class ModelAsset;

class ModelRenderer : public Renderer {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeRenderer(b);
        b.Field("_model", &ModelRenderer::_model);
    }

    void SetModel(const ModelAsset* model);
    const ModelAsset* Model() const { return _model; }
    Result<void> Validate() const;

private:
    friend class RenderScene;
    void OnEnable() override;
    void OnDisable() override;
    // Appends a draw per part; the render stage's side.
    void AppendDraws(std::vector<DrawItem>& items);

    struct Part {
        MeshHandle Mesh;
        MaterialHandle Material;
        glm::mat4 Node{1.0f}; // the part's placement in the model
    };

    const ModelAsset* _model = nullptr;
    std::vector<Part> _parts;
    bool _laidOut = false;
};

} // namespace Engine::Render

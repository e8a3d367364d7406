#pragma once
// Draws a whole model (*.glb) at its object, as the file places its parts: every mesh at its
// node's placement, skinned meshes in their bind pose. For props and for showing a model as it
// was made; a character whose bones move draws its skinned mesh with a SkinnedMeshRenderer.
//
// Fields: "_model", "_material" (optional: one material for every part in place of the
// model's own) and "_mesh" (optional: one rigid mesh of the model by name, drawn at the object
// itself without its node's placement: a loose part such as an armour shard, which the file
// centres on its node). The parts are laid out once, at the first draw.
#include "engine/render/Renderer.h"

#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

namespace Engine::Render {

class ModelAsset;

class ModelRenderer : public Renderer {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeRenderer(b);
        b.Field("_model", &ModelRenderer::_model).Field("_mesh", &ModelRenderer::_mesh);
    }

    void SetModel(const ModelAsset* model);
    const ModelAsset* Model() const { return _model; }
    // The one mesh drawn; empty: the whole model.
    const std::string& MeshName() const { return _mesh; }
    Result<void> Validate() const;

private:
    friend class RenderScene;
    void OnEnable() override;
    void OnDisable() override;
    // Appends a draw per part; the render stage's side.
    void AppendDraws(std::vector<DrawItem>& items);
    void LayOutWholeModel();
    void LayOutOneMesh();

    struct Part {
        MeshHandle Mesh;
        MaterialHandle Material;
        glm::mat4 Node{1.0f}; // the part's placement in the model
    };

    const ModelAsset* _model = nullptr;
    std::string _mesh;
    std::vector<Part> _parts;
    bool _laidOut = false;
};

} // namespace Engine::Render

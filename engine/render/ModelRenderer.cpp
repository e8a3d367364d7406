/*
 * Draws a model as a flat list of parts, each a mesh primitive with its material and its placement
 * in the model. The first AppendDraws after SetModel builds that list, from the whole node tree or
 * from the one mesh named by _mesh, and later calls reuse it. Object transform, layer, material
 * override and property block are read again on each call, so they can change without a new
 * layout. OnEnable and OnDisable add the renderer to the RenderScene and remove it.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderScene.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render {

void ModelRenderer::SetModel(const ModelAsset* model) {
    _model = model;
    // The old parts stay in _parts until the next AppendDraws clears and rebuilds them.
    _laidOut = false;
}

Result<void> ModelRenderer::Validate() const {
    if (_model == nullptr) {
        return Result<void>::Failure("_model: name a *.glb file");
    }
    if (_mesh.empty()) {
        return Result<void>::Success();
    }
    const int mesh = _model->FindMesh(_mesh);
    if (mesh < 0) {
        return Result<void>::Failure(fmt::format("_mesh: {} has no mesh \"{}\"", _model->Path(), _mesh));
    }
    if (_model->Data().Meshes[static_cast<std::size_t>(mesh)].Skinned) {
        return Result<void>::Failure(fmt::format(
            "_mesh: \"{}\" of {} is skinned (draw it with a SkinnedMeshRenderer)", _mesh, _model->Path()));
    }
    return Result<void>::Success();
}

void ModelRenderer::LayOutOneMesh() {
    const int mesh = _model->FindMesh(_mesh);
    // An unknown name leaves no parts, and since _laidOut is already set the search isn't repeated
    // until SetModel.
    if (mesh < 0) {
        return;
    }
    RenderScene& scene = RenderScene::Get();
    const ModelMesh& data = _model->Data().Meshes[static_cast<std::size_t>(mesh)];
    for (std::size_t p = 0; p < data.Primitives.size(); ++p) {
        _parts.push_back(Part{scene.ModelMeshFor(*_model, mesh, static_cast<int>(p)),
                              scene.ModelMaterialFor(*_model, data.Primitives[p].Material), glm::mat4(1.0f)});
    }
}

void ModelRenderer::LayOutWholeModel() {
    RenderScene& scene = RenderScene::Get();
    const ModelData& data = _model->Data();
    // Parents come before children only by walking down from the roots.
    std::vector<glm::mat4> placed(data.Nodes.size(), glm::mat4(1.0f));
    // Filled in reverse because the stack pops from the back: roots {0, 3} are stored as {3, 0},
    // so 0 is visited first.
    std::vector<int> stack(data.Roots.rbegin(), data.Roots.rend());
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        const ModelNode& node = data.Nodes[static_cast<std::size_t>(n)];
        // Scale applies first, then rotation, then translation.
        const glm::mat4 local = glm::scale(
            glm::translate(glm::mat4(1.0f), node.Translation) * glm::mat4_cast(node.Rotation), node.Scale);
        // The parent was popped earlier, so its matrix is final: a parent moved by x = 2 and a
        // child by x = 1, unrotated and unscaled, place the child at x = 3.
        placed[static_cast<std::size_t>(n)] =
            node.Parent >= 0 ? placed[static_cast<std::size_t>(node.Parent)] * local : local;
        for (auto child = node.Children.rbegin(); child != node.Children.rend(); ++child) {
            stack.push_back(*child);
        }
        if (node.Mesh < 0) {
            continue;
        }
        const ModelMesh& mesh = data.Meshes[static_cast<std::size_t>(node.Mesh)];
        for (std::size_t p = 0; p < mesh.Primitives.size(); ++p) {
            // A skinned mesh's vertices are already where its bind pose puts them.
            _parts.push_back(Part{scene.ModelMeshFor(*_model, node.Mesh, static_cast<int>(p)),
                                  scene.ModelMaterialFor(*_model, mesh.Primitives[p].Material),
                                  mesh.Skinned ? glm::mat4(1.0f) : placed[static_cast<std::size_t>(n)]});
        }
    }
}

void ModelRenderer::AppendDraws(std::vector<DrawItem>& items) {
    if (_model == nullptr) {
        return;
    }
    if (!_laidOut) {
        _laidOut = true;
        _parts.clear();
        if (_mesh.empty()) {
            LayOutWholeModel();
        } else {
            LayOutOneMesh();
        }
    }
    // One choice for all parts: a material set on this renderer replaces each part's own.
    const bool ownMaterial = SharedMaterial() != nullptr || HasMaterialInstance();
    const glm::mat4& world = GetTransform().LocalToWorldMatrix();
    for (const Part& part : _parts) {
        // The part's node placement applies first, then the object's transform.
        items.push_back(DrawItem{part.Mesh, ownMaterial ? DrawMaterial() : part.Material, DrawBlock(),
                                 world * part.Node, Owner().Layer()});
    }
}

void ModelRenderer::OnEnable() {
    RenderScene::Get().Add(*this);
}

void ModelRenderer::OnDisable() {
    RenderScene::Get().Remove(*this);
}

} // namespace Engine::Render

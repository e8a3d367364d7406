/*
 * Turns the poses of bone objects into draws of a skinned mesh. The first AppendDraws binds: it
 * checks the set-up, looks up one object per joint and gets a mesh handle and a material for each
 * primitive. Later calls reuse that binding and only recompute the joint matrices and bounds. The
 * bone, matrix and row arrays all follow the skin's joint order, while the part arrays follow the
 * mesh's primitives. Configure discards the binding, so the next draw binds again.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/RenderScene.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_access.hpp>

namespace Engine::Render {

void SkinnedMeshRenderer::Configure(const ModelAsset* model, std::string mesh, GameObject* rigRoot) {
    _model = model;
    _mesh = std::move(mesh);
    _rigRoot = Weak<GameObject>(rigRoot);
    _bindTried = false;
    _bones.clear();
}

GameObject* SkinnedMeshRenderer::RigRoot() const {
    GameObject* root = _rigRoot.Get();
    return root != nullptr ? root : &Owner();
}

Result<std::pair<int, int>> SkinnedMeshRenderer::FindMeshAndSkin() const {
    using R = Result<std::pair<int, int>>;
    if (_model == nullptr) {
        return R::Failure("_model: name a *.glb file");
    }
    const ModelData& data = _model->Data();
    int mesh = -1;
    if (_mesh.empty()) {
        // The loop ends once an index is found: with skinned flags false, true, true it passes 0,
        // takes 1 and never looks at 2.
        for (std::size_t i = 0; i < data.Meshes.size() && mesh < 0; ++i) {
            mesh = data.Meshes[i].Skinned ? static_cast<int>(i) : -1;
        }
        if (mesh < 0) {
            return R::Failure(fmt::format("_model: {} has no skinned mesh", _model->Path()));
        }
    } else {
        mesh = _model->FindMesh(_mesh);
        if (mesh < 0) {
            return R::Failure(fmt::format("_mesh: {} has no mesh \"{}\"", _model->Path(), _mesh));
        }
        if (!data.Meshes[static_cast<std::size_t>(mesh)].Skinned) {
            return R::Failure(fmt::format("_mesh: \"{}\" of {} is not skinned (draw it with a MeshRenderer)",
                                          _mesh, _model->Path()));
        }
    }
    // The skin comes from a node that uses the mesh, so a mesh can be marked skinned and still
    // have no joints to bind to.
    const int skin = _model->SkinOf(mesh);
    if (skin < 0) {
        return R::Failure(fmt::format("_mesh: no node of {} gives \"{}\" a skin", _model->Path(),
                                      data.Meshes[static_cast<std::size_t>(mesh)].Name));
    }
    return R::Success({mesh, skin});
}

Result<void> SkinnedMeshRenderer::Validate() const {
    const Result<std::pair<int, int>> found = FindMeshAndSkin();
    if (!found) {
        return Result<void>::Failure(found.Error());
    }
    const GameObject* root = RigRoot();
    const ModelSkin& skin = _model->Data().Skins[static_cast<std::size_t>(found.Value().second)];
    // Every joint path has to resolve here, because EnsureBound dereferences the result of the
    // same lookup without a check.
    for (std::size_t j = 0; j < skin.JointPaths.size(); ++j) {
        if (root->GetTransform().Find(skin.JointPaths[j]) == nullptr) {
            return Result<void>::Failure(fmt::format(
                "_rigRoot: joint {} \"{}\" of skin \"{}\" ({}) finds no bone of that path below \"{}\"", j,
                skin.JointPaths[j], skin.Name, _model->Path(), root->Name()));
        }
    }
    return Result<void>::Success();
}

bool SkinnedMeshRenderer::EnsureBound() {
    // One attempt per set-up: a failed binding is logged once instead of every frame, and the
    // empty bone list then stands for the failure. Adding the missing bones later changes nothing
    // until Configure is called.
    if (_bindTried) {
        return !_bones.empty();
    }
    _bindTried = true;
    _bones.clear();
    if (const Result<void> valid = Validate(); !valid) {
        Log::Error("SkinnedMeshRenderer on \"{}\": {}", Owner().Name(), valid.Error());
        return false;
    }
    // Validate has just succeeded on the same fields, so the repeated search has a value to take.
    const auto [mesh, skin] = FindMeshAndSkin().Value();
    _meshIndex = mesh;
    _skinIndex = skin;
    const ModelSkin& joints = _model->Data().Skins[static_cast<std::size_t>(skin)];
    const Transform& root = RigRoot()->GetTransform();
    _bones.reserve(joints.JointPaths.size());
    for (const std::string& path : joints.JointPaths) {
        _bones.emplace_back(&root.Find(path)->Owner());
    }
    // Sized together with the bones, three rows per joint, so that AppendDraws can write by index
    // and never reallocates them.
    _jointWorld.assign(_bones.size(), glm::mat4(1.0f));
    _rows.assign(_bones.size() * 3, glm::vec4(0.0f));
    RenderScene& scene = RenderScene::Get();
    const ModelMesh& parts = _model->Data().Meshes[static_cast<std::size_t>(mesh)];
    _parts.clear();
    _partMaterials.clear();
    // A handle is stored for every primitive, even an empty one, so that index p means the same
    // part here and in AppendDraws.
    for (std::size_t p = 0; p < parts.Primitives.size(); ++p) {
        _parts.push_back(scene.ModelMeshFor(*_model, mesh, static_cast<int>(p)));
        _partMaterials.push_back(scene.ModelMaterialFor(*_model, parts.Primitives[p].Material));
    }
    return true;
}

void SkinnedMeshRenderer::AppendDraws(std::vector<SkinnedDrawItem>& items) {
    if (!EnsureBound()) {
        return;
    }
    const ModelData& data = _model->Data();
    const ModelSkin& skin = data.Skins[static_cast<std::size_t>(_skinIndex)];
    const glm::mat4& world = GetTransform().LocalToWorldMatrix();
    // The rows are relative to this renderer because the draw's World is applied after them. With
    // translations only: renderer at x = 10, bone at x = 12 and inverse bind -1 give a joint
    // matrix of +11 and a local one of +1, and World brings that back to 11.
    const glm::mat4 toLocal = glm::inverse(world);
    for (std::size_t j = 0; j < _bones.size(); ++j) {
        const GameObject* bone = _bones[j].Get();
        if (bone == nullptr) {
            // The part keeps its last pose.
            if (!_warnedLostBone) {
                // One flag serves the whole component, so only the first lost bone found is named
                // in the log.
                _warnedLostBone = true;
                Log::Warning("SkinnedMeshRenderer on \"{}\": bone \"{}\" was destroyed", Owner().Name(),
                             skin.JointPaths[j]);
            }
            continue;
        }
        _jointWorld[j] = bone->GetTransform().LocalToWorldMatrix() * skin.InverseBind[j];
        const glm::mat4 local = toLocal * _jointWorld[j];
        for (int r = 0; r < 3; ++r) {
            // The fourth row of an affine matrix is 0, 0, 0, 1 and is left out. Joint 2 therefore
            // fills rows 6 to 8.
            _rows[j * 3 + static_cast<std::size_t>(r)] = glm::row(local, r);
        }
    }

    const ModelMesh& mesh = data.Meshes[static_cast<std::size_t>(_meshIndex)];
    // A material set on this component, shared or its own copy, replaces those of all parts;
    // otherwise each part keeps the one the model gives it.
    const bool ownMaterial = SharedMaterial() != nullptr || HasMaterialInstance();
    bool first = true;
    for (std::size_t p = 0; p < mesh.Primitives.size(); ++p) {
        const ModelPrimitive& part = mesh.Primitives[p];
        const MeshHandle handle = _parts[p];
        // The bounds below start from the part's first joint, so a part without joints has to be
        // skipped before that read.
        if (!handle || part.Joints.empty()) {
            continue;
        }
        // Each vertex is a blend of its joints' placements, so it stays inside their boxes.
        Bounds bounds =
            TransformBounds(part.Joints[0].Box, _jointWorld[static_cast<std::size_t>(part.Joints[0].Joint)]);
        for (const JointBounds& j : part.Joints) {
            // The joint number indexes the skin's joint list, not the part's own, so a part moved
            // by joints 4 and 7 reads only those two matrices.
            const Bounds b = TransformBounds(j.Box, _jointWorld[static_cast<std::size_t>(j.Joint)]);
            bounds.Min = glm::min(bounds.Min, b.Min);
            bounds.Max = glm::max(bounds.Max, b.Max);
        }
        // The first part drawn replaces the box of the previous draw and the others widen it:
        // parts spanning x 0 to 2 and 1 to 5 give 0 to 5.
        if (first) {
            _worldBounds = bounds;
            first = false;
        } else {
            _worldBounds.Min = glm::min(_worldBounds.Min, bounds.Min);
            _worldBounds.Max = glm::max(_worldBounds.Max, bounds.Max);
        }
        SkinnedDrawItem item;
        item.Item.Mesh = handle;
        item.Item.Material = ownMaterial ? DrawMaterial() : _partMaterials[p];
        item.Item.Block = DrawBlock();
        item.Item.World = world;
        item.Item.Layer = Owner().Layer();
        // All parts point into the same row buffer, which this component owns. The items must be
        // used before the next AppendDraws overwrites it or a new binding resizes it.
        item.BoneRows = _rows.data();
        item.BoneCount = static_cast<int>(_bones.size());
        item.WorldBounds = bounds;
        items.push_back(item);
    }
}

// The scene is given this component by reference, so each Add here needs the matching Remove in
// OnDisable.
void SkinnedMeshRenderer::OnEnable() {
    RenderScene::Get().Add(*this);
}

void SkinnedMeshRenderer::OnDisable() {
    RenderScene::Get().Remove(*this);
}

} // namespace Engine::Render

#pragma once
// Draws a skinned mesh of a model (*.glb) deformed by bone objects: the skin's joints are matched
// by path to objects below "_rigRoot" (joint "Hips/LowerSpine" is the object at that path under
// it; the renderer's own object when the field is left out or its object is gone), the same objects an
// Animator poses and a ragdoll moves. So a model drawn this way follows the engine's rig, clips and ragdoll
// as the primitive bodies do.
//
// Fields: "_model" (a *.glb), "_mesh" (a mesh of it by name; the first skinned mesh when left
// out), "_rigRoot" (an object path) and "_material" (optional: one material for every part in
// place of the model's own). A set-up whose mesh isn't there or isn't skinned, or whose joints
// find no bone, fails the scene or template load naming the joint.
//
// Every frame the render stage reads the bones' placements into the joints' matrices (buffers
// sized once, at the first draw) and hands one draw per part of the mesh to the renderer.
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Engine::Render {

class ModelAsset;
struct SkinnedDrawItem;

class SkinnedMeshRenderer : public Renderer {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeRenderer(b);
        b.Field("_model", &SkinnedMeshRenderer::_model)
            .Field("_mesh", &SkinnedMeshRenderer::_mesh)
            .Field("_rigRoot", &SkinnedMeshRenderer::_rigRoot);
    }

    // The set-up of a component made in code, before it first draws.
    void Configure(const ModelAsset* model, std::string mesh = {}, GameObject* rigRoot = nullptr);

    // Whether the set-up can draw, with what is wrong named by field.
    Result<void> Validate() const;

    const ModelAsset* Model() const { return _model; }
    // The bone object of each joint, bound at the first draw; empty before or when binding failed.
    const std::vector<Weak<GameObject>>& Bones() const { return _bones; }
    // World bounds of the mesh as posed at the last draw.
    const Bounds& WorldBounds() const { return _worldBounds; }

private:
    friend class RenderScene;
    void OnEnable() override;
    void OnDisable() override;

    // Poses the joints from the bones and appends this renderer's draws; the render stage's side.
    void AppendDraws(std::vector<SkinnedDrawItem>& items);
    bool EnsureBound();
    GameObject* RigRoot() const;
    // The mesh index and its skin, or the reason there are none.
    Result<std::pair<int, int>> FindMeshAndSkin() const;

    const ModelAsset* _model = nullptr;
    std::string _mesh;
    Weak<GameObject> _rigRoot;

    bool _bindTried = false;
    bool _warnedLostBone = false;
    int _meshIndex = -1;
    int _skinIndex = -1;
    std::vector<Weak<GameObject>> _bones;
    std::vector<glm::mat4> _jointWorld; // bind space to world, per joint, this frame
    std::vector<glm::vec4> _rows;       // bind space to the renderer's space, three rows per joint
    std::vector<MeshHandle> _parts;     // per primitive of the mesh
    std::vector<MaterialHandle> _partMaterials;
    Bounds _worldBounds;
};

} // namespace Engine::Render

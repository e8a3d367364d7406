#pragma once
// A model file (binary glTF 2.0, *.glb) as plain data: meshes with normals, vertex colours and
// uvs, materials (base colour, emissive), the node tree, skins (joints with their inverse bind
// matrices, four weights per vertex) and animations (translation, rotation and scale channels,
// linear or step). A file asset of the asset database; a file that is broken or uses what the
// engine can't draw is refused at load with one line naming the file and what is wrong.
//
// Joints are matched to rig bones by path: a joint's path is its node's name behind the names of
// the joints above it ("Hips/LowerSpine"), the form the rigs (*.rig.json) use.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render {

// Bone matrices go to the vertex shader as uniforms: this many fit the smallest GLES 3.0 budget.
inline constexpr int MaxSkinJoints = 64;

struct JointBounds {
    int Joint = 0;
    Bounds Box; // of the vertices this joint moves, in the mesh's bind space
};

struct ModelPrimitive {
    MeshData Mesh;
    int Material = -1; // into ModelData::Materials; -1: the default material
    // Skinned primitives only: one entry per joint that moves any vertex.
    std::vector<JointBounds> Joints;
};

struct ModelMesh {
    std::string Name;
    std::vector<ModelPrimitive> Primitives;
    bool Skinned = false; // its primitives carry joints and weights
};

struct ModelMaterial {
    std::string Name;
    glm::vec4 BaseColor{1.0f};
    glm::vec3 Emissive{0.0f};
    bool Transparent = false; // alpha mode BLEND
};

struct ModelNode {
    std::string Name;
    int Parent = -1;
    std::vector<int> Children;
    glm::vec3 Translation{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    int Mesh = -1;
    int Skin = -1;
};

struct ModelSkin {
    std::string Name;
    std::vector<int> Joints;             // node indices
    std::vector<std::string> JointPaths; // per joint, see above
    std::vector<glm::mat4> InverseBind;  // per joint; identity when the file gives none
};

enum class ChannelPath { Translation, Rotation, Scale };
enum class ChannelInterpolation { Linear, Step };

struct ModelChannel {
    int Node = 0;
    ChannelPath Path = ChannelPath::Translation;
    ChannelInterpolation Interpolation = ChannelInterpolation::Linear;
    std::vector<float> Times;      // increasing, from 0 or later
    std::vector<glm::vec4> Values; // per time: xyz, or a rotation's xyzw (normalised)
};

struct ModelAnimation {
    std::string Name;
    float Duration = 0.0f; // the last key's time
    std::vector<ModelChannel> Channels;
};

struct ModelData {
    std::vector<ModelMesh> Meshes;
    std::vector<ModelMaterial> Materials;
    std::vector<ModelNode> Nodes;
    std::vector<int> Roots; // nodes without a parent
    std::vector<ModelSkin> Skins;
    std::vector<ModelAnimation> Animations;
};

// Reads a binary glTF file. The error names the part of the file at fault
// ("meshes[0].primitives[0].indices: vertex 9 does not exist (8 vertices)"). Nothing outside the
// bytes is read: a file naming another file is refused.
Result<ModelData> ReadGlb(std::string_view bytes);

// A channel's value at `time` (clamped to its keys).
glm::vec4 SampleChannel(const ModelChannel& channel, float time);

class ModelAsset : public Data::Asset {
public:
    explicit ModelAsset(ModelData data) : _data(std::move(data)) {}
    const ModelData& Data() const { return _data; }

    // Index of the mesh of this name, or -1.
    int FindMesh(std::string_view name) const;
    // The skin the first node showing `mesh` deforms it with, or -1.
    int SkinOf(int mesh) const;
    int FindAnimation(std::string_view name) const;

private:
    ModelData _data;
};

// Gives the asset database the *.glb loader.
void RegisterModelLoader();

} // namespace Engine::Render

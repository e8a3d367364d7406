#pragma once
// A model as the generator builds it: materials, meshes (one primitive each), a node tree, skins
// and animations. The glb writer turns it into bytes; nothing here knows the file format.
#include "tools/modelgen/Geometry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace ModelGen {

struct Material {
    std::string Name;
    glm::vec4 BaseColor{1.0f};
    glm::vec3 Emissive{0.0f};
    float Metallic = 0.0f;
    float Roughness = 1.0f;
    bool Blend = false; // alpha blended (BaseColor.a < 1)
};

struct Mesh {
    std::string Name;
    Geometry Geo;
    int MaterialIndex = 0;
};

struct Node {
    std::string Name;
    int Parent = -1;
    glm::vec3 Translation{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    int MeshIndex = -1;
    int SkinIndex = -1;
};

struct Skin {
    std::string Name;
    std::vector<int> Joints; // node indices; a vertex's joint i is Joints[i]
    std::vector<glm::mat4> InverseBind;
};

enum class ChannelPath { Translation, Rotation };

struct Channel {
    int NodeIndex = -1;
    ChannelPath Path = ChannelPath::Rotation;
    std::vector<float> Times;
    std::vector<glm::vec4> Values; // xyz for translations, quaternion xyzw for rotations
};

struct Animation {
    std::string Name;
    std::vector<Channel> Channels;
};

struct Model {
    std::string Name;
    std::vector<Material> Materials;
    std::vector<Mesh> Meshes;
    std::vector<Node> Nodes;
    std::vector<Skin> Skins;
    std::vector<Animation> Animations;

    int AddMaterial(Material material);
    int AddMesh(std::string name, Geometry geometry, int material);
    int AddNode(Node node);
    int FindNode(const std::string& name) const; // -1 when there is none
    glm::mat4 GlobalTransform(int node) const;
};

} // namespace ModelGen

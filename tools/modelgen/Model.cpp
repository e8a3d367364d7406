/*
 * Appends parts to a model's lists and hands back their indices, which later parts use to refer to
 * earlier ones, so entries must keep their places once added.
 */
#include "tools/modelgen/Model.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ModelGen {

int Model::AddMaterial(Material material) {
    Materials.push_back(std::move(material));
    return static_cast<int>(Materials.size()) - 1;
}

int Model::AddMesh(std::string name, Geometry geometry, int material) {
    Meshes.push_back(Mesh{std::move(name), std::move(geometry), material});
    return static_cast<int>(Meshes.size()) - 1;
}

int Model::AddNode(Node node) {
    Nodes.push_back(std::move(node));
    return static_cast<int>(Nodes.size()) - 1;
}

int Model::FindNode(const std::string& name) const {
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        if (Nodes[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

glm::mat4 Model::GlobalTransform(int node) const {
    glm::mat4 m(1.0f);
    // Walks from the node up to its root, putting each parent's transform on the left, so a
    // child's translation is turned and scaled by its parents; a negative index gives the
    // identity.
    for (int n = node; n >= 0; n = Nodes[static_cast<std::size_t>(n)].Parent) {
        const Node& current = Nodes[static_cast<std::size_t>(n)];
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), current.Translation) *
                                glm::mat4_cast(current.Rotation) * glm::scale(glm::mat4(1.0f), current.Scale);
        m = local * m;
    }
    return m;
}

} // namespace ModelGen

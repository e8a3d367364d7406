/*
 * Turns a rig's JSON bone list into a flat array, answers rest-pose questions by bone name, and
 * copies the bones into a model as nodes with a skin. LoadRig accepts a bone only after its
 * parent, so a parent's index is lower than its child's and a walk up the parents ends at -1.
 * AddSkeleton relies on the same order to turn bone indices into node indices by adding one
 * offset.
 */
#include "tools/modelgen/Rig.h"

#include <cmath>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ModelGen {

namespace {

glm::quat FromEulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first: Z, then X, then Y. Degrees of (0, 90, 0) turn +Z to +X.
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

// On failure `out` may be partly overwritten: [1, 2, "x"] stores two numbers before returning
// false.
bool ReadVec3(const nlohmann::json& value, glm::vec3& out) {
    if (!value.is_array() || value.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!value[static_cast<std::size_t>(i)].is_number()) {
            return false;
        }
        out[i] = value[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

} // namespace

std::uint8_t Rig::Joint(const std::string& name) const {
    for (std::size_t i = 0; i < Bones.size(); ++i) {
        if (Bones[i].Name == name) {
            // The cast loses nothing for a loaded rig, whose 255-bone limit makes 254 the highest
            // index.
            return static_cast<std::uint8_t>(i);
        }
    }
    throw std::out_of_range("the rig has no bone named " + name);
}

glm::vec3 Rig::RestPosition(const std::string& name) const {
    return glm::vec3(RestTransform(name)[3]);
}

glm::mat4 Rig::RestTransform(const std::string& name) const {
    int bone = Joint(name);
    glm::mat4 m(1.0f);
    for (; bone >= 0; bone = Bones[static_cast<std::size_t>(bone)].Parent) {
        const Bone& b = Bones[static_cast<std::size_t>(bone)];
        // Each ancestor multiplies from the left, so "Hips/LowerSpine" ends as Hips * LowerSpine,
        // taking bone space to model space.
        m = glm::translate(glm::mat4(1.0f), b.Position) * glm::mat4_cast(b.Rotation) * m;
    }
    return m;
}

Engine::Result<Rig> LoadRig(const std::string& path) {
    using R = Engine::Result<Rig>;
    std::ifstream file(path);
    if (!file) {
        return R::Failure(path + ": can't read");
    }
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("bones") || !json["bones"].is_array()) {
        return R::Failure(path + ": not a rig (no \"bones\" list)");
    }
    Rig rig;
    for (std::size_t i = 0; i < json["bones"].size(); ++i) {
        const nlohmann::json& entry = json["bones"][i];
        const std::string where = path + ": bones[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
            return R::Failure(where + ": no path");
        }
        Bone bone;
        bone.Path = entry["path"].get<std::string>();
        const std::size_t slash = bone.Path.rfind('/');
        bone.Name = slash == std::string::npos ? bone.Path : bone.Path.substr(slash + 1);
        if (slash != std::string::npos) {
            const std::string parentPath = bone.Path.substr(0, slash);
            // Only bones already accepted are searched, which also rules out cycles.
            for (std::size_t p = 0; p < rig.Bones.size(); ++p) {
                if (rig.Bones[p].Path == parentPath) {
                    bone.Parent = static_cast<int>(p);
                }
            }
            if (bone.Parent < 0) {
                return R::Failure(where + ": parent " + parentPath + " comes later or not at all");
            }
        }
        if (!entry.contains("position") || !ReadVec3(entry["position"], bone.Position)) {
            return R::Failure(where + ".position: expected three numbers");
        }
        if (entry.contains("rotation")) {
            glm::vec3 degrees(0.0f);
            if (!ReadVec3(entry["rotation"], degrees)) {
                return R::Failure(where + ".rotation: expected three numbers");
            }
            bone.Rotation = FromEulerDegrees(degrees);
        }
        // Names must be unique across the whole rig, since Joint looks up by name alone: "A/Hand"
        // and "B/Hand" clash.
        for (const Bone& other : rig.Bones) {
            if (other.Name == bone.Name) {
                return R::Failure(where + ": a second bone named " + bone.Name);
            }
        }
        rig.Bones.push_back(std::move(bone));
    }
    if (rig.Bones.empty() || rig.Bones.size() > 255) {
        return R::Failure(path + ": a rig needs 1 to 255 bones");
    }
    return R::Success(std::move(rig));
}

int AddSkeleton(Model& model, const Rig& rig, const std::string& skinName) {
    Skin skin;
    skin.Name = skinName;
    const int first = static_cast<int>(model.Nodes.size());
    for (const Bone& bone : rig.Bones) {
        Node node;
        node.Name = bone.Name;
        // Shifts rig indices past the nodes already present: with 10 nodes in the model, parent 2
        // becomes 12. Roots stay at -1.
        node.Parent = bone.Parent < 0 ? -1 : first + bone.Parent;
        node.Translation = bone.Position;
        node.Rotation = bone.Rotation;
        skin.Joints.push_back(model.AddNode(std::move(node)));
    }
    for (const int joint : skin.Joints) {
        // Undoes the joint's rest transform, so a skinned vertex stays put in the rest pose.
        // Entries run parallel to Joints.
        skin.InverseBind.push_back(glm::inverse(model.GlobalTransform(joint)));
    }
    model.Skins.push_back(std::move(skin));
    return static_cast<int>(model.Skins.size()) - 1;
}

} // namespace ModelGen

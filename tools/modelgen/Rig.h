#pragma once
// The engine's rigs as the models must match them: bone paths, rest positions and rotations, read
// from the rig files so a change to a rig shows up in the generated models (and their check).
#include "engine/core/Result.h"
#include "tools/modelgen/Model.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace ModelGen {

struct Bone {
    std::string Path; // "Hips/LowerSpine"
    std::string Name; // "LowerSpine"
    int Parent = -1;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct Rig {
    std::vector<Bone> Bones;

    // Index of the bone with this name (last path part). A recipe naming a bone the rig lacks
    // (a renamed bone) throws std::out_of_range naming it; the tool reports it and writes nothing.
    std::uint8_t Joint(const std::string& name) const;
    // Where the bone sits in the rest pose, in the model's frame.
    glm::vec3 RestPosition(const std::string& name) const;
    glm::mat4 RestTransform(const std::string& name) const;
};

// Reads a .rig.json; the error names the file, the bone and what is wrong.
Engine::Result<Rig> LoadRig(const std::string& path);

// Adds the rig's bones as a node tree (roots at the top of the scene) and one skin over them, in
// bone order; returns the skin's index. Joint i of the skin is bone i of the rig.
int AddSkeleton(Model& model, const Rig& rig, const std::string& skinName);

} // namespace ModelGen

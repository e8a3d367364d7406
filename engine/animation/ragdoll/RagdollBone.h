#pragma once
// One body of a ragdoll, as authored on the ragdoll controller: which rig bone it follows, its
// capsule, its mass and the joint that ties it to its parent body.
#include "engine/data/EnumNames.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>
#include <string>

namespace Engine::Ragdoll {

enum class RagdollJointKind { ConeTwist, Hinge };

struct RagdollBone {
    template <class B>
    static void Describe(B& b) {
        b.Field("Bone", &RagdollBone::Bone)
            .Field("Parent", &RagdollBone::Parent)
            .Field("Mass", &RagdollBone::Mass)
            .Field("Center", &RagdollBone::Center)
            .Field("Radius", &RagdollBone::Radius)
            .Field("Height", &RagdollBone::Height)
            .Field("Direction", &RagdollBone::Direction)
            .Field("Joint", &RagdollBone::Joint)
            .Field("JointAxis", &RagdollBone::JointAxis)
            .Field("Swing1", &RagdollBone::Swing1)
            .Field("Swing2", &RagdollBone::Swing2)
            .Field("Twist", &RagdollBone::Twist)
            .Field("MinAngle", &RagdollBone::MinAngle)
            .Field("MaxAngle", &RagdollBone::MaxAngle);
    }

    // Path of the bone below the rig root ("Hips/LeftUpperLeg").
    std::string Bone;
    // Path of the parent body's bone; "" for the root body (the hips). It must come earlier in
    // the list.
    std::string Parent;
    float Mass = 1.0f;
    // The capsule in the bone's own frame.
    glm::vec3 Center{0.0f};
    float Radius = 0.1f;
    float Height = 0.4f;
    Physics::CapsuleAxis Direction = Physics::CapsuleAxis::Y;
    // The joint sits at the bone's origin. Cone twist: JointAxis is the twist axis (along the
    // bone), the swings turn about the two axes across it. Hinge: JointAxis is the hinge axis and
    // the angles (degrees) are measured from the rest pose.
    RagdollJointKind Joint = RagdollJointKind::ConeTwist;
    glm::vec3 JointAxis{0.0f, 1.0f, 0.0f};
    float Swing1 = 30.0f;
    float Swing2 = 30.0f;
    float Twist = 20.0f;
    float MinAngle = 0.0f;
    float MaxAngle = 120.0f;
};

} // namespace Engine::Ragdoll

template <>
struct Engine::Data::EnumNames<Engine::Ragdoll::RagdollJointKind> {
    static constexpr std::array<std::string_view, 2> Names{"ConeTwist", "Hinge"};
};

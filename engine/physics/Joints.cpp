// Hinge and cone-twist joints between two bodies, or between a body and the world.
#include "engine/core/Log.h"
#include "engine/physics/WorldImpl.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine::Physics {

namespace {

float Radians(float degrees) {
    return degrees * glm::pi<float>() / 180.0f;
}

// A frame at the anchor with the joint axis as the column Bullet turns about: z for a hinge,
// x (the twist axis) for a cone twist.
btTransform FrameOnAxis(glm::vec3 anchor, glm::vec3 axis, JointKind kind) {
    // A zero or tiny axis cannot be normalised, so it falls back to x.
    const btVector3 a = ToBt(glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0));
    // The helper must not be parallel to the axis, or their cross product would vanish. An axis
    // within about 26 degrees of y, up or down, takes z instead.
    const btVector3 helper = std::abs(a.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    const btVector3 p = helper.cross(a).normalized();
    const btVector3 q = a.cross(p);
    const bool hinge = kind == JointKind::Hinge;
    // Both column orders keep the basis right-handed, so it is a pure rotation. For axis x, p is
    // (0, 0, -1) and q is (0, 1, 0), and p × q gives x back.
    const btVector3 c0 = hinge ? p : a;
    const btVector3 c1 = hinge ? q : p;
    const btVector3 c2 = hinge ? a : q;
    // btMatrix3x3 takes its values row by row, hence the x parts of all three columns first.
    const btMatrix3x3 basis(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
    return btTransform(basis, ToBt(anchor));
}

// Takes degrees and hands Bullet radians. Equal values still count as a limit.
void ApplyHingeLimits(btHingeConstraint& hinge, float minDegrees, float maxDegrees) {
    if (minDegrees > maxDegrees) {
        hinge.setLimit(1.0f, -1.0f); // Bullet's "free"
    } else {
        hinge.setLimit(Radians(minDegrees), Radians(maxDegrees));
    }
}

} // namespace

// Builds the constraint from the bodies' current poses, then records it in a joint slot and in the
// Joints list of each body, which DestroyJointAt later clears.
JointHandle PhysicsWorld::CreateJoint(const JointDef& def) {
    Impl& impl = *_impl;
    BodySlot* a = impl.Bodies.Get(def.BodyA);
    BodySlot* b = impl.Bodies.Get(def.BodyB);
    // An empty body B means the world, but a B handle that no longer finds its body is an error,
    // so a joint is not pinned to the world by accident.
    if (a == nullptr || (!def.BodyB.IsNone() && b == nullptr) || def.BodyA == def.BodyB) {
        Log::Error(
            "Physics: joint not created: it needs a live body A and either no body B or another live one");
        return {};
    }
    const btTransform frameA = FrameOnAxis(def.Anchor, def.Axis, def.Kind);
    const btTransform worldFrame = a->Rigid->getWorldTransform() * frameA;
    // Bullet's one-body constructors pin odd frames; the world is a fixed body at the origin instead.
    btRigidBody& other = b != nullptr ? *b->Rigid : btTypedConstraint::getFixedBody();
    // Expresses the same world frame in the other body's space, so the two frames coincide and the
    // solver has nothing to correct at first. With unrotated bodies at heights 5 and 7 and an
    // anchor 1 above A, the world anchor is at 6 and B's is at -1.
    const btTransform frameB = other.getWorldTransform().inverse() * worldFrame;

    std::unique_ptr<btTypedConstraint> constraint;
    switch (def.Kind) {
    case JointKind::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(*a->Rigid, other, frameA, frameB);
        ApplyHingeLimits(*hinge, def.MinAngleDegrees, def.MaxAngleDegrees);
        constraint = std::move(hinge);
        break;
    }
    case JointKind::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(*a->Rigid, other, frameA, frameB);
        cone->setLimit(Radians(def.SwingSpan1Degrees), Radians(def.SwingSpan2Degrees),
                       Radians(def.TwistSpanDegrees));
        constraint = std::move(cone);
        break;
    }
    }

    const JointHandle handle = impl.Joints.Emplace();
    JointSlot& joint = impl.Joints.At(handle.Index);
    joint.Kind = def.Kind;
    joint.Constraint = std::move(constraint);
    joint.BodyA = def.BodyA;
    joint.BodyB = def.BodyB;
    joint.CollideConnected = def.CollideConnected;
    a->Joints.push_back(handle.Index);
    if (b != nullptr) {
        b->Joints.push_back(handle.Index);
    }
    // Bullet gets the constraint only if the bodies it joins are in the world; otherwise the slot
    // just holds it. The flag is inverted because Bullet asks whether to disable collisions
    // between the linked bodies.
    if (a->InWorld && (b == nullptr || b->InWorld)) {
        impl.World->addConstraint(joint.Constraint.get(), !def.CollideConnected);
        joint.InWorld = true;
    }
    return handle;
}

void PhysicsWorld::Impl::DestroyJointAt(std::uint32_t jointIndex) {
    JointSlot& joint = Joints.At(jointIndex);
    // The slot owns the constraint, so Bullet must let go of it before RemoveAt below, after which
    // the joint reference must not be used.
    if (joint.InWorld) {
        World->removeConstraint(joint.Constraint.get());
    }
    for (BodyHandle handle : {joint.BodyA, joint.BodyB}) {
        // The lookup finds nothing for the world side or for a body that is already gone.
        if (BodySlot* body = Bodies.Get(handle)) {
            std::erase(body->Joints, jointIndex);
            if (!body->IsKinematic) {
                // A body asleep while the joint held it up would otherwise stay hanging after the
                // joint is gone.
                body->Rigid->activate(true);
            }
        }
    }
    Joints.RemoveAt(jointIndex);
}

void PhysicsWorld::DestroyJoint(JointHandle handle) {
    if (_impl->Joints.Get(handle) != nullptr) {
        _impl->DestroyJointAt(handle.Index);
    }
}

bool PhysicsWorld::IsValid(JointHandle joint) const {
    return _impl->Joints.Get(joint) != nullptr;
}

void PhysicsWorld::SetHingeLimits(JointHandle handle, float minAngleDegrees, float maxAngleDegrees) {
    JointSlot* joint = _impl->Joints.Get(handle);
    // The constraint is stored as its base type, so the kind check is what makes the cast valid. A
    // dead handle or another kind of joint is ignored.
    if (joint != nullptr && joint->Kind == JointKind::Hinge) {
        ApplyHingeLimits(static_cast<btHingeConstraint&>(*joint->Constraint), minAngleDegrees,
                         maxAngleDegrees);
    }
}

void PhysicsWorld::SetConeTwistLimits(JointHandle handle, float swing1Degrees, float swing2Degrees,
                                      float twistDegrees) {
    JointSlot* joint = _impl->Joints.Get(handle);
    if (joint != nullptr && joint->Kind == JointKind::ConeTwist) {
        static_cast<btConeTwistConstraint&>(*joint->Constraint)
            .setLimit(Radians(swing1Degrees), Radians(swing2Degrees), Radians(twistDegrees));
    }
}

// Measured from the pose at creation, where the frames coincide and the angle is 0. A missing
// joint or another kind also returns 0, so use IsValid to tell a missing joint from a hinge at
// rest.
float PhysicsWorld::HingeAngle(JointHandle handle) const {
    JointSlot* joint = const_cast<Impl&>(*_impl).Joints.Get(handle);
    if (joint == nullptr || joint->Kind != JointKind::Hinge) {
        return 0.0f;
    }
    return static_cast<btHingeConstraint&>(*joint->Constraint).getHingeAngle() * 180.0f / glm::pi<float>();
}

} // namespace Engine::Physics

/*
 * Builds ready-made physics setups in the caller's world and returns handles to their parts. Each
 * builder works outward from a base point, creating a body and then the collider that attaches to
 * it, and numbers the colliders' User values upward from FirstUser so the parts can be told apart.
 * Handles are stored in building order, so index 0 is the crate on the floor or the link at the
 * anchor.
 */
#include "tests/support/PhysicsSetups.h"

namespace TestHarness {
using namespace Engine::Physics;

Stack BuildTopplingStack(PhysicsWorld& world, const StackDef& def) {
    Stack stack;
    ColliderDef floor;
    floor.Shape = ColliderShape::Box;
    floor.HalfExtents = {50.0f, 0.5f, 50.0f};
    // Lowered by half the floor's thickness, so that its top face lies at Base.y.
    floor.Placement.Position = def.Base - glm::vec3(0.0f, 0.5f, 0.0f);
    floor.User = def.FirstUser;
    stack.Floor = world.CreateCollider(floor);

    const float half = def.CrateSize * 0.5f;
    stack.Crates.reserve(static_cast<std::size_t>(def.Height));
    for (int i = 0; i < def.Height; ++i) {
        BodyDef body;
        // With crates of size 1 the centres sit 0.5, 1.5 and 2.5 above Base, so faces touch
        // without a gap or overlap.
        body.Placement.Position =
            def.Base + glm::vec3(0.0f, half + static_cast<float>(i) * def.CrateSize, 0.0f);
        body.Mass = 1.0f;
        const BodyHandle crate = world.CreateBody(body);
        ColliderDef box;
        box.HalfExtents = glm::vec3(half);
        box.Body = crate;
        // The floor already has FirstUser, so crates start one later: with FirstUser 1, the lowest
        // crate gets 2.
        box.User = def.FirstUser + 1 + static_cast<UserId>(i);
        world.CreateCollider(box);
        stack.Crates.push_back(crate);
    }
    // Calling back() on an empty vector is undefined, so a Height of 0 gives the floor alone and
    // no push.
    if (!stack.Crates.empty()) {
        world.AddForce(stack.Crates.back(), def.Push, ForceMode::VelocityChange);
    }
    return stack;
}

Chain BuildChain(PhysicsWorld& world, const ChainDef& def) {
    Chain chain;
    chain.Links.reserve(static_cast<std::size_t>(def.Links));
    for (int i = 0; i < def.Links; ++i) {
        BodyDef body;
        // With links 0.6 long the centres lie 0.3, 0.9 and 1.5 along X from the anchor, so
        // neighbouring ends meet.
        body.Placement.Position =
            def.Anchor + glm::vec3((static_cast<float>(i) + 0.5f) * def.LinkLength, 0, 0);
        body.Mass = 0.5f;
        body.AngularDrag = 0.2f;
        const BodyHandle link = world.CreateBody(body);
        ColliderDef capsule;
        capsule.Shape = ColliderShape::Capsule;
        capsule.Axis = CapsuleAxis::X;
        capsule.Radius = def.LinkRadius;
        capsule.Height = def.LinkLength;
        capsule.Body = link;
        capsule.User = def.FirstUser + static_cast<UserId>(i);
        world.CreateCollider(capsule);

        JointDef joint;
        joint.BodyA = link;
        // The near end in the link's own frame: the anchor point for the first link, the shared
        // end for later ones.
        joint.Anchor = {-0.5f * def.LinkLength, 0.0f, 0.0f};
        if (i == 0) {
            joint.Kind = JointKind::ConeTwist;
            joint.Axis = {1, 0, 0};
            joint.SwingSpan1Degrees = 100.0f;
            joint.SwingSpan2Degrees = 100.0f;
            joint.TwistSpanDegrees = 20.0f;
        } else {
            joint.Kind = JointKind::Hinge;
            // The current link is pushed only after its joint is made, so back() is still the
            // previous link; pushing earlier would hinge the link to itself.
            joint.BodyB = chain.Links.back();
            joint.Axis = {0, 0, 1};
            joint.MinAngleDegrees = -def.BendDegrees;
            joint.MaxAngleDegrees = def.BendDegrees;
        }
        chain.Joints.push_back(world.CreateJoint(joint));
        chain.Links.push_back(link);
    }
    return chain;
}

} // namespace TestHarness

#pragma once
// Headless demo set-ups: a stack of crates that topples and a jointed chain. The physics demo scene
// builds on them; tests and benchmarks use them as ready-made worlds.
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace Engine::Physics::Demo {

struct StackDef {
    glm::vec3 Base{0.0f};
    int Height = 8;
    float CrateSize = 1.0f;
    // Given to the top crate as a velocity change, so the stack leans and falls.
    glm::vec3 Push{3.0f, 0.0f, 0.0f};
    UserId FirstUser = 1;
};

struct Stack {
    ColliderHandle Floor;
    std::vector<BodyHandle> Crates;
};

// A large static floor at Base.y with crates stacked on it, the top one pushed.
Stack BuildTopplingStack(PhysicsWorld& world, const StackDef& def = {});

struct ChainDef {
    glm::vec3 Anchor{0.0f, 10.0f, 0.0f};
    int Links = 8;
    float LinkLength = 0.6f;
    float LinkRadius = 0.12f;
    // Hinge limits between links, degrees; the first link hangs from the world on a cone twist.
    float BendDegrees = 70.0f;
    UserId FirstUser = 100;
};

struct Chain {
    std::vector<BodyHandle> Links;
    std::vector<JointHandle> Joints;
};

// Capsule links laid out horizontally from the anchor, so they swing down like a ragdoll limb.
Chain BuildChain(PhysicsWorld& world, const ChainDef& def = {});

} // namespace Engine::Physics::Demo

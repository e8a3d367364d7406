#pragma once
// Physics worlds built in code: a stack of crates that topples and a jointed chain. Tests use them
// as ready-made worlds.
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace TestHarness {

struct StackDef {
    glm::vec3 Base{0.0f};
    int Height = 8;
    float CrateSize = 1.0f;
    // Given to the top crate as a velocity change, so the stack leans and falls.
    glm::vec3 Push{3.0f, 0.0f, 0.0f};
    Engine::Physics::UserId FirstUser = 1;
};

struct Stack {
    Engine::Physics::ColliderHandle Floor;
    std::vector<Engine::Physics::BodyHandle> Crates;
};

// A large static floor at Base.y with crates stacked on it, the top one pushed.
Stack BuildTopplingStack(Engine::Physics::PhysicsWorld& world, const StackDef& def = {});

struct ChainDef {
    glm::vec3 Anchor{0.0f, 10.0f, 0.0f};
    int Links = 8;
    float LinkLength = 0.6f;
    float LinkRadius = 0.12f;
    // Hinge limits between links, degrees; the first link hangs from the world on a cone twist.
    float BendDegrees = 70.0f;
    Engine::Physics::UserId FirstUser = 100;
};

struct Chain {
    std::vector<Engine::Physics::BodyHandle> Links;
    std::vector<Engine::Physics::JointHandle> Joints;
};

// Capsule links laid out horizontally from the anchor, so they swing down like a ragdoll limb.
Chain BuildChain(Engine::Physics::PhysicsWorld& world, const ChainDef& def = {});

} // namespace TestHarness

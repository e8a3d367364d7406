/*
 * Gives a test its own PhysicsWorld plus short calls to fill and advance it; gtest builds a new
 * fixture object per test, so handles from one test mean nothing in another.
 */
#pragma once
// A small world with helpers to place static boxes and dynamic crates.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

class PhysicsTest : public testing::Test {
protected:
    Engine::Physics::PhysicsWorld World;

    // Names no body in the definition, which is what makes the box static. Sizes are half extents:
    // Floor's 0.5 around y = -0.5 spans -1 to 0.
    Engine::Physics::ColliderHandle StaticBox(glm::vec3 center, glm::vec3 half, Engine::Physics::UserId user,
                                              int layer = 0, bool trigger = false) {
        Engine::Physics::ColliderDef def;
        def.HalfExtents = half;
        def.Placement.Position = center;
        def.User = user;
        def.Layer = layer;
        def.IsTrigger = trigger;
        return World.CreateCollider(def);
    }

    // A flat floor whose top face is at y = 0.
    Engine::Physics::ColliderHandle Floor(Engine::Physics::UserId user = 1) {
        return StaticBox({0, -0.5f, 0}, {20, 0.5f, 20}, user);
    }

    // The body comes first because the collider refers to it by handle. The box is one unit wide,
    // so a crate resting on Floor has its centre at y = 0.5.
    Engine::Physics::BodyHandle Crate(glm::vec3 position, Engine::Physics::UserId user, float mass = 1.0f,
                                      bool kinematic = false) {
        Engine::Physics::BodyDef body;
        body.Placement.Position = position;
        body.Mass = mass;
        body.IsKinematic = kinematic;
        const auto handle = World.CreateBody(body);
        Engine::Physics::ColliderDef box;
        box.HalfExtents = glm::vec3(0.5f);
        box.Body = handle;
        box.User = user;
        World.CreateCollider(box);
        return handle;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            World.Step();
        }
    }
};

#pragma once
// A fresh world with the physics scene installed and the physics components registered.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

class PhysicsSceneTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        Engine::Physics::RegisterTypes();
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    static Engine::Physics::PhysicsWorld& PhysWorld() { return Engine::Physics::PhysicsScene::World(); }
    // Steps whole fixed steps: one frame per step.
    static void FixedSteps(int count) { TestHarness::Step(count, Engine::Time::FixedDeltaTime()); }
};

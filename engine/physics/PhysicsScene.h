#pragma once
// The process-wide physics scene: one PhysicsWorld that the collider, rigid body and joint
// components live in, stepped once per fixed step in FrameStage::PhysicsStep.
//
// Install() once from the app's wiring; the step runs for as long as the lifetime it was given
// lives (a world reset destroys the components, whose own destruction frees their bodies). One step:
//   1. push static and kinematic colliders/bodies whose transforms moved (and re-parenting,
//      layer and enabled changes), teleport dynamic bodies whose transforms were moved by code;
//   2. step the world;
//   3. write dynamic bodies' poses to their transforms;
//   4. deliver trigger entries and exits, then collision entries (see ContactHandlers.h).
// Handlers may destroy objects (immediately or deferred): every delivery looks its colliders up
// again by id, so a dead one is skipped.
#include "engine/core/Subscription.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::Physics {

class Collider;
class Rigidbody;
class Joint;

class PhysicsScene {
public:
    // Creates the world on first use and adds the step hook to `lifetime`. Settings apply when the
    // world is created; a later install keeps the world and sets its gravity and fixed step.
    static void Install(DisposableGroup& lifetime, const PhysicsSettings& settings = {});

    // The world itself; created with default settings if nothing installed it yet.
    static PhysicsWorld& World();
    // Layer names and the collision matrix, the one place to set them (by calls, or from a
    // PhysicsLayerSettings asset's Apply).
    static CollisionLayers& Layers();

    // One fixed step, as run by the hook.
    static void Step();
    // Pushes moved transforms and structural changes now. Queries do this themselves when a
    // component was added, removed, enabled or disabled since the last push.
    static void SyncTransforms();
    // Set when a component joined, left, changed shape or was switched on or off.
    static void MarkDirty();
    static bool IsDirty();

    // The collider component a physics record names; null once that component is gone.
    static Collider* FindCollider(UserId user);
    static UserId UserOf(const Collider& collider);

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    static void Register(Collider& collider);
    static void Unregister(Collider& collider);
    static void Register(Rigidbody& body);
    static void Unregister(Rigidbody& body);
    static void Register(Joint& joint);
    static void Unregister(Joint& joint);
};

} // namespace Engine::Physics

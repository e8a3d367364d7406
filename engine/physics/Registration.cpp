/*
 * Ties the collider, body and joint component types, plus one settings asset, to the data registry
 * by pairing each C++ type with a string equal to its class name.
 */
#include "engine/physics/Registration.h"

#include "engine/data/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsLayerSettings.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::Physics {

void RegisterTypes() {
    using Engine::Data::Registry;
    Registry::RegisterComponent<BoxCollider>("BoxCollider");
    Registry::RegisterComponent<SphereCollider>("SphereCollider");
    Registry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    Registry::RegisterComponent<MeshCollider>("MeshCollider");
    Registry::RegisterComponent<Rigidbody>("Rigidbody");
    Registry::RegisterComponent<HingeJoint>("HingeJoint");
    Registry::RegisterComponent<ConeTwistJoint>("ConeTwistJoint");
    // The settings go through RegisterAsset, as they are an asset type and not a component.
    Registry::RegisterAsset<PhysicsLayerSettings>("PhysicsLayerSettings");
}

} // namespace Engine::Physics

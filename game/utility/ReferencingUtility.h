#pragma once
// From what a hit touched to the game component behind it. Every hit goes through here: a collider
// sits on some child of an enemy or a prop, and the component that takes the damage sits on that
// object or on one of its ancestors.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SceneQueries.h"

namespace Utility::ReferencingUtility {

// The T on `object` itself if it has one (its ancestors are then never looked at), else the nearest
// T up the hierarchy, else null. T may be an interface that components implement.
template <typename T>
T* GetPhysRef(const Engine::GameObject& object) {
    for (const Engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (T* found = t->Owner().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

// Starting at the object a component (a collider) sits on.
template <typename T>
T* GetPhysRef(const Engine::Component& collider) {
    return GetPhysRef<T>(collider.Owner());
}

// Starting at the object of the collider a query hit.
template <typename T>
T* GetPhysRef(const Engine::Physics::ColliderHit& hit) {
    return hit.HitCollider != nullptr ? GetPhysRef<T>(Engine::Physics::FindObject(hit)) : nullptr;
}

} // namespace Utility::ReferencingUtility

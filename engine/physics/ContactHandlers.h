#pragma once
// Interfaces a component implements to hear about its object's trigger and collision contacts.
// The physics scene calls them after each fixed step, once per entry (or exit), on the live,
// enabled components of the collider's object and, when it is another object, of the object of
// the rigid body the collider belongs to. References are valid for the call only.
#include <glm/glm.hpp>

namespace Engine {
class GameObject;
}

namespace Engine::Physics {

class Collider;
class Rigidbody;

class ITriggerHandler {
public:
    // `other` is the collider that entered (or left) this object's trigger, or the trigger this
    // object's collider entered (or left).
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~ITriggerHandler() = default;
};

// Two solid colliders that began touching in the last step, seen from one of them.
struct Collision {
    Collider* Self = nullptr;
    Collider* Other = nullptr;
    // The rigid body the other collider belongs to; null for a static collider.
    Rigidbody* OtherBody = nullptr;
    glm::vec3 Point{0.0f};
    // Points from the other collider towards this one.
    glm::vec3 Normal{0.0f};

    GameObject& OtherObject() const;
};

class ICollisionHandler {
public:
    virtual void OnCollisionEnter(const Collision& collision) = 0;

protected:
    ~ICollisionHandler() = default;
};

} // namespace Engine::Physics

#pragma once
// A rigid body component: the colliders on its object and on children without a rigid body of
// their own form its compound shape. Dynamic bodies write their pose to the transform after each
// step; kinematic bodies follow their transform (or MovePosition/MoveRotation) and push dynamic
// bodies on the way. Moving a dynamic body's transform from code teleports it.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine::Physics {

// Flags, combinable.
enum RigidbodyConstraints : int {
    ConstraintsNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
};

class Rigidbody : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_mass", &Rigidbody::_mass)
            .Field("_drag", &Rigidbody::_drag)
            .Field("_angularDrag", &Rigidbody::_angularDrag)
            .Field("_useGravity", &Rigidbody::_useGravity)
            .Field("_isKinematic", &Rigidbody::_isKinematic)
            .Field("_constraints", &Rigidbody::_constraints)
            .Field("_friction", &Rigidbody::_friction)
            .Field("_bounciness", &Rigidbody::_bounciness)
            .Field("_velocity", &Rigidbody::_velocity)
            .Field("_angularVelocity", &Rigidbody::_angularVelocity);
    }
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float angularDrag);
    int Constraints() const { return _constraints; }
    void SetConstraints(int constraints);

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 angularVelocity);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // Kinematic: reached by the end of the next step, pushing what is in the way. Dynamic: a
    // teleport before the next step.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    // The body's pose in the world (the transform's until the body exists).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Both at once, for one look-up of the body.
    Pose WorldPose() const;

    bool IsSleeping() const;
    void WakeUp();

    // Whether a move of a parent carries a dynamic body along (the default: a teleport). Off, only a
    // change of the body's own transform teleports it, and physics alone moves it otherwise: for
    // bodies under a moving root that something else drives, like a ragdoll's.
    void SetFollowsParent(bool follows) { _followsParent = follows; }
    bool FollowsParent() const { return _followsParent; }

    // Null until the component is created.
    BodyHandle Handle() const { return _handle; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    friend struct PhysicsSceneInternals;
    friend class Collider;
    // Creates the body if there is none; colliders call it when they find this body first.
    BodyHandle EnsureBody();
    void Release();
    void ApplyConstraints();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = ConstraintsNone;
    float _friction = 0.5f;
    float _bounciness = 0.0f;
    // Initial velocities, given to the body when it is created.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};

    BodyHandle _handle;
    // The transform pose last pushed to or written from the body.
    Pose _syncedPose;
    // The transform's local pose at that moment: unchanged while only a parent moved.
    Pose _syncedLocal;
    bool _followsParent = true;
    bool _hasMoveTarget = false;
    Pose _moveTarget;
    bool _registered = false;
    int _sceneIndex = -1;
};

} // namespace Engine::Physics

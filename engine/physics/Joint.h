#pragma once
// Joint components: they join the Rigidbody on their own object to a connected body, or to the
// world when none is set. The joint is made at rest from the bodies' poses when it is first
// created (or re-enabled); disabling removes it.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/physics/Definitions.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine::Physics {

class Rigidbody;

class Joint : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_connectedBody", &Joint::_connectedBody)
            .Field("_anchor", &Joint::_anchor)
            .Field("_axis", &Joint::_axis)
            .Field("_enableCollision", &Joint::_enableCollision);
    }
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);
    // Anchor and axis in the own body's frame.
    glm::vec3 Anchor() const { return _anchor; }
    void SetAnchor(glm::vec3 anchor);
    glm::vec3 Axis() const { return _axis; }
    void SetAxis(glm::vec3 axis);
    JointHandle Handle() const { return _handle; }

protected:
    virtual void FillJoint(JointDef& def) const = 0;
    // Rebuilds the joint before the next step.
    void Changed();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    friend struct PhysicsSceneInternals;
    void Release();

    Weak<Rigidbody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _axis{1.0f, 0.0f, 0.0f};
    bool _enableCollision = false;

    JointHandle _handle;
    BodyHandle _bodyA;
    BodyHandle _bodyB;
    bool _dirty = true;
    bool _registered = false;
    int _sceneIndex = -1;
};

class HingeJoint : public Joint {
public:
    template <class B>
    static void Describe(B& b) {
        Joint::Describe(b);
        b.Field("_useLimits", &HingeJoint::_useLimits)
            .Field("_minAngle", &HingeJoint::_minAngle)
            .Field("_maxAngle", &HingeJoint::_maxAngle);
    }
    // Degrees about the axis; 0 while the joint does not exist.
    float Angle() const;
    void SetLimits(bool useLimits, float minDegrees, float maxDegrees);

protected:
    void FillJoint(JointDef& def) const override;

private:
    bool _useLimits = false;
    float _minAngle = -45.0f;
    float _maxAngle = 45.0f;
};

class ConeTwistJoint : public Joint {
public:
    template <class B>
    static void Describe(B& b) {
        Joint::Describe(b);
        b.Field("_swingSpan1", &ConeTwistJoint::_swingSpan1)
            .Field("_swingSpan2", &ConeTwistJoint::_swingSpan2)
            .Field("_twistSpan", &ConeTwistJoint::_twistSpan);
    }
    void SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);

protected:
    void FillJoint(JointDef& def) const override;

private:
    float _swingSpan1 = 45.0f;
    float _swingSpan2 = 45.0f;
    float _twistSpan = 30.0f;
};

} // namespace Engine::Physics

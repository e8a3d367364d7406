/*
 * Keeps a joint component's settings in step with the joint it has in the physics world. Changes
 * to the body, anchor or axis mark the component dirty and notify PhysicsScene, while new limits
 * go straight to the live joint where possible. FillJoint writes the limits of each kind into the
 * definition a joint is created from.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::Physics {

Joint::~Joint() {
    Release();
}

// Runs from OnDestroy and again from the destructor. Clearing the handle stops a second destroy,
// but Unregister is called both times and must accept a repeat.
void Joint::Release() {
    if (!_handle.IsNone()) {
        PhysicsScene::World().DestroyJoint(_handle);
        _handle = {};
    }
    PhysicsScene::Unregister(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody.Reset(body);
    Changed();
}

void Joint::SetAnchor(glm::vec3 anchor) {
    _anchor = anchor;
    Changed();
}

void Joint::SetAxis(glm::vec3 axis) {
    _axis = axis;
    Changed();
}

void Joint::Changed() {
    _dirty = true;
    PhysicsScene::MarkDirty();
}

void Joint::Awake() {
    PhysicsScene::Register(*this);
}

void Joint::OnEnable() {
    Changed();
}

void Joint::OnDisable() {
    // No check is needed here, as DestroyJoint ignores a handle that matches no joint.
    PhysicsScene::World().DestroyJoint(_handle);
    _handle = {};
    PhysicsScene::MarkDirty();
}

void Joint::OnDestroy() {
    Release();
}

float HingeJoint::Angle() const {
    return PhysicsScene::World().HingeAngle(Handle());
}

void HingeJoint::SetLimits(bool useLimits, float minDegrees, float maxDegrees) {
    // The values are stored first so that a later rebuild picks them up through FillJoint; with no
    // live joint, the world call below does nothing.
    _useLimits = useLimits;
    _minAngle = minDegrees;
    _maxAngle = maxDegrees;
    if (useLimits) {
        PhysicsScene::World().SetHingeLimits(Handle(), minDegrees, maxDegrees);
    } else {
        Changed(); // no call lifts limits on a live hinge; rebuild it without
    }
}

void HingeJoint::FillJoint(JointDef& def) const {
    def.Kind = JointKind::Hinge;
    // Min > Max means no limit to the world.
    def.MinAngleDegrees = _useLimits ? _minAngle : 1.0f;
    def.MaxAngleDegrees = _useLimits ? _maxAngle : -1.0f;
}

void ConeTwistJoint::SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
    _swingSpan1 = swing1Degrees;
    _swingSpan2 = swing2Degrees;
    _twistSpan = twistDegrees;
    PhysicsScene::World().SetConeTwistLimits(Handle(), swing1Degrees, swing2Degrees, twistDegrees);
}

void ConeTwistJoint::FillJoint(JointDef& def) const {
    def.Kind = JointKind::ConeTwist;
    def.SwingSpan1Degrees = _swingSpan1;
    def.SwingSpan2Degrees = _swingSpan2;
    def.TwistSpanDegrees = _twistSpan;
}

} // namespace Engine::Physics

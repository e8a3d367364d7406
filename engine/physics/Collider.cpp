/*
 * Keeps the authored state of collider components and tells PhysicsScene when it no longer matches
 * the physics world. Setters store the value and call ShapeChanged, which only raises flags;
 * FillShape later translates the fields into a ColliderDef. Awake registers the component, and
 * Release, reached from OnDestroy and the destructor, undoes that. Disabling and releasing act on
 * the world at once, while other changes wait.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace Engine::Physics {

Collider::~Collider() {
    Release();
}

void Collider::Release() {
    if (!_handle.IsNone()) {
        PhysicsScene::World().DestroyCollider(_handle);
        // Clearing the handle lets Release run twice, from OnDestroy and then the destructor,
        // without destroying the collider again.
        _handle = {};
    }
    PhysicsScene::Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger != trigger) {
        _isTrigger = trigger;
        ShapeChanged();
    }
}

void Collider::SetCenter(glm::vec3 center) {
    if (_center != center) {
        _center = center;
        ShapeChanged();
    }
}

int Collider::Layer() const {
    return Owner().Layer();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return Owner().GetComponentInParent<Rigidbody>(true);
}

void Collider::ShapeChanged() {
    _shapeDirty = true;
    // A new shape deserves a new try, even if the last one was refused.
    _refused = false;
    PhysicsScene::MarkDirty();
}

void Collider::Awake() {
    PhysicsScene::Register(*this);
}

void Collider::OnEnable() {
    PhysicsScene::MarkDirty();
}

void Collider::OnDisable() {
    if (!_handle.IsNone()) {
        PhysicsScene::World().SetColliderEnabled(_handle, false);
    }
    // Records what the world was just told, so that enabling again shows up as a change.
    _pushedEnabled = false;
    PhysicsScene::MarkDirty();
}

void Collider::OnDestroy() {
    Release();
}

void BoxCollider::SetSize(glm::vec3 size) {
    if (_size != size) {
        _size = size;
        ShapeChanged();
    }
}

void BoxCollider::FillShape(ColliderDef& def) const {
    def.Shape = ColliderShape::Box;
    // A negative size would be refused as a definition, so its sign is dropped: (-2, 1, 4) gives
    // half extents (1, 0.5, 2).
    def.HalfExtents = glm::abs(_size) * 0.5f;
}

void SphereCollider::SetRadius(float radius) {
    if (_radius != radius) {
        _radius = radius;
        ShapeChanged();
    }
}

void SphereCollider::FillShape(ColliderDef& def) const {
    def.Shape = ColliderShape::Sphere;
    // Passed on unchecked; CreateCollider refuses a radius that is not positive.
    def.Radius = _radius;
}

void CapsuleCollider::SetRadius(float radius) {
    if (_radius != radius) {
        _radius = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (_height != height) {
        _height = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetDirection(CapsuleAxis axis) {
    if (_direction != axis) {
        _direction = axis;
        ShapeChanged();
    }
}

void CapsuleCollider::FillShape(ColliderDef& def) const {
    def.Shape = ColliderShape::Capsule;
    def.Radius = _radius;
    // A capsule shorter than its two caps is a sphere, as authored in the usual engines.
    def.Height = std::max(_height, 2.0f * _radius);
    def.Axis = _direction;
}

// Unlike the other setters this one does not compare, so each call asks for a rebuild, even with
// the same data.
void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

void MeshCollider::FillShape(ColliderDef& def) const {
    def.Shape = ColliderShape::TriangleMesh;
    def.Vertices = _vertices;
    def.Indices = _indices;
}

} // namespace Engine::Physics

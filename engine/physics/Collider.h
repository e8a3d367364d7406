#pragma once
// Collider components. A collider without a Rigidbody on its object or an ancestor is static and
// follows its transform; with one it is part of that body's compound shape. Its layer is its
// object's layer. Disabling the component or deactivating the object takes it out of the world;
// destroying it removes it.
#include "engine/core/Component.h"
#include "engine/data/EnumNames.h"
#include "engine/physics/Definitions.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace Engine::Physics {

class Rigidbody;

class Collider : public Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_isTrigger", &Collider::_isTrigger).Field("_center", &Collider::_center);
    }
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's own frame, before scale.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    int Layer() const;

    // The rigid body this collider is part of (on its object or the nearest ancestor); null when static.
    Rigidbody* AttachedRigidbody() const;
    // Null until the collider first takes part in the world.
    ColliderHandle Handle() const { return _handle; }

protected:
    // Fills the shape fields of the definition (Shape, HalfExtents, Radius, Height, Axis, mesh data).
    virtual void FillShape(ColliderDef& def) const = 0;
    // Call after a shape field changed: the shape is rebuilt before the next step or query.
    void ShapeChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsScene;
    friend struct PhysicsSceneInternals;
    void Release();

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    // What the world was last told; compared each step so only changes are pushed.
    ColliderHandle _handle;
    BodyHandle _pushedBody;
    Pose _pushedPlacement;
    glm::vec3 _pushedScale{1.0f};
    int _pushedLayer = -1;
    bool _pushedEnabled = false;
    bool _shapeDirty = true;
    bool _refused = false;
    bool _warnedStaticMesh = false;
    bool _registered = false;
    int _sceneIndex = -1;
};

class BoxCollider : public Collider {
public:
    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("_size", &BoxCollider::_size);
    }
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size);

protected:
    void FillShape(ColliderDef& def) const override;

private:
    glm::vec3 _size{1.0f};
};

class SphereCollider : public Collider {
public:
    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("_radius", &SphereCollider::_radius);
    }
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    void FillShape(ColliderDef& def) const override;

private:
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("_radius", &CapsuleCollider::_radius)
            .Field("_height", &CapsuleCollider::_height)
            .Field("_direction", &CapsuleCollider::_direction);
    }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // Tip to tip, including both caps.
    float Height() const { return _height; }
    void SetHeight(float height);
    CapsuleAxis Direction() const { return _direction; }
    void SetDirection(CapsuleAxis axis);

protected:
    void FillShape(ColliderDef& def) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleAxis _direction = CapsuleAxis::Y;
};

// A static triangle mesh (level geometry). On an object with a rigid body it is refused with an error.
class MeshCollider : public Collider {
public:
    template <class B>
    static void Describe(B& b) {
        Collider::Describe(b);
        b.Field("_vertices", &MeshCollider::_vertices).Field("_indices", &MeshCollider::_indices);
    }
    // Three indices per triangle, in the object's own frame.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }

protected:
    void FillShape(ColliderDef& def) const override;

private:
    std::vector<glm::vec3> _vertices;
    std::vector<std::uint32_t> _indices;
};

} // namespace Engine::Physics

template <>
struct Engine::Data::EnumNames<Engine::Physics::CapsuleAxis> {
    static constexpr std::array<std::string_view, 3> Names{"X", "Y", "Z"};
};

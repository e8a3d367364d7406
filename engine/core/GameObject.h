#pragma once
// A scene object: a name, a layer, an active flag, one transform and any number of components.
// Its scene owns it. Create objects with GameObject::Create and end them with Destroy (deferred to
// the end of the frame) or DestroyImmediate (pools and tests).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active, parentless object in `scene` (the active scene when null).
    static GameObject* Create(std::string name, Scene* scene = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    Scene* GetScene() const { return _scene; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Adds a component; it is created (Awake, OnEnable) at once when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->IsDestroying()) {
                out.push_back(t);
            }
        }
    }
    // This object, then its descendants depth-first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const Transform* child : _transform.Children()) {
            if (T* t = child->Owner().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        GetComponents(out);
        for (const Transform* child : _transform.Children()) {
            child->Owner().GetComponentsInChildren(out, includeInactive);
        }
    }
    // This object, then its ancestors; inactive ones only when asked.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &_transform; t != nullptr; t = t->Parent()) {
            const GameObject& o = t->Owner();
            if (!includeInactive && !o._activeInHierarchy) {
                continue;
            }
            if (T* found = o.GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Binding a subscription to the object ends it when the object is destroyed.
    void Own(Subscription&& subscription) { _owned.Own(std::move(subscription)); }

    // Deferred: the object (or component) and everything under it is destroyed at the end of the frame.
    static void Destroy(Object* object);
    // At once; for pools and tests. Not from inside the object's own callbacks.
    static void DestroyImmediate(Object* object);

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(GameObject* oldParent);
    void UpdateActiveInHierarchy();
    void ActivateComponents();
    void DeactivateComponents();
    int RootIndex() const;
    void SetRootIndex(int index);
    bool ParentActive() const;

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // set once the object is placed in a loaded scene
    Scene* _scene;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    DisposableGroup _owned;
};

// Searches every loaded scene.
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

} // namespace Engine

/*
 * Creates scene objects, tracks whether they are active in the hierarchy, and keeps scene
 * ownership in step with parenting. SetActive and parent changes both end in
 * UpdateActiveInHierarchy, which stores the new state, runs the component callbacks through World,
 * and then descends to the children. The owning scene holds each object, while its root list names
 * only those without a parent.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace Engine {

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {}

GameObject::~GameObject() {
    _owned.Dispose();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    // Falls back to the active scene, then to a new one, because every object needs a scene to own
    // it.
    if (scene == nullptr) {
        scene = SceneManager::ActiveScene();
    }
    if (scene == nullptr) {
        scene = SceneManager::CreateScene("Untitled");
    }
    GameObject* o = scene->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    scene->AddRoot(o);
    // Set directly because a new object has no components or children to notify.
    o->_activeInHierarchy = scene->IsLoaded();
    return o;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "SetLayer: layers are 0..31");
    // Still bounds the value where asserts are compiled out: layer 40 becomes 31.
    _layer = std::clamp(layer, 0, 31);
}

// For a root object, the loaded state of its scene stands in for a parent.
bool GameObject::ParentActive() const {
    const Transform* parent = _transform.Parent();
    if (parent != nullptr) {
        return parent->Owner()._activeInHierarchy;
    }
    return _scene != nullptr && _scene->IsLoaded();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    const bool now = _activeSelf && ParentActive() && !IsDestroying();
    // Stops the descent when nothing changed, since children depend only on this result and their
    // own flags.
    if (now == _activeInHierarchy) {
        return;
    }
    // Stored before the callbacks, because children and re-entrant calls read it through
    // ParentActive.
    _activeInHierarchy = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Index walk without a copy (this runs on every pool take). Callbacks may re-parent or destroy
    // children; a child that left is skipped and a repeat visit is harmless.
    auto& children = _transform._children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        child->Owner().UpdateActiveInHierarchy();
        // With children A, B, C, if A leaves during its own visit at index 0, B moves to 0. The
        // decrement wraps the unsigned index and the loop's ++i brings it back to 0, so B is not
        // missed.
        if (i < children.size() && children[i] != child) {
            --i; // the list shifted under us: look at this index again
        }
    }
}

void GameObject::ActivateComponents() {
    // Index loop: a component's Awake may add components to this object.
    for (std::size_t i = 0; i < _components.size() && _activeInHierarchy; ++i) {
        // The reference outlives growth of the vector, because the vector holds pointers and the
        // component itself does not move.
        Component& c = *_components[i];
        if (c.IsDestroying()) {
            continue;
        }
        if (!c._awake) {
            World::Awake(c);
        }
        // Checked again because Awake may have disabled the component or deactivated this object.
        if (c._enabled && c._awake && _activeInHierarchy) {
            World::Enable(c);
        }
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._live) {
            World::Disable(c);
        }
        // Outside the _live test because a disabled component can still have routines running.
        c.StopAllRoutines();
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_owner = this;
    // Taken before the move below leaves the pointer empty.
    Component& c = *component;
    _components.push_back(std::move(component));
    if (_activeInHierarchy) {
        World::Awake(c);
        if (c._enabled && c._awake && _activeInHierarchy && !c.IsDestroying()) {
            World::Enable(c);
        }
    }
}

// Runs after the transform has its new parent. It fixes the root list, then scene ownership, and
// only then the active state, which may run callbacks that need the first two to be right.
void GameObject::OnParentChanged(GameObject* oldParent) {
    if (_transform.Parent() == nullptr) {
        if (oldParent != nullptr) {
            _scene->AddRoot(this);
        }
    } else {
        if (oldParent == nullptr) {
            _scene->RemoveRoot(this);
        }
        Scene* newScene = _transform.Parent()->Owner()._scene;
        if (newScene != _scene) {
            // Ownership follows the hierarchy: move this subtree into the parent's scene.
            std::vector<GameObject*> subtree;
            // The whole subtree is gathered with an explicit stack before any ownership moves.
            std::vector<GameObject*> stack{this};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                subtree.push_back(o);
                for (Transform* t : o->_transform.Children()) {
                    stack.push_back(&t->Owner());
                }
            }
            for (GameObject* o : subtree) {
                auto& owned = o->_scene->_objects;
                auto it = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == o; });
                // Ownership is taken out before the slot is erased; erasing it while still full
                // would delete the object.
                auto holder = std::move(*it);
                owned.erase(it);
                o->_scene = newScene;
                newScene->Adopt(std::move(holder));
            }
        }
    }
    UpdateActiveInHierarchy();
}

// Returns the number of roots when this object is not a root.
int GameObject::RootIndex() const {
    const auto& roots = _scene->RootObjects();
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

// The object must already be a root, since erase needs an iterator to a real element. Clamping
// comes after removal: moving A to index 5 in A, B, C leaves two roots, clamps to 2 and gives B,
// C, A.
void GameObject::SetRootIndex(int index) {
    auto& roots = _scene->_roots;
    roots.erase(std::find(roots.begin(), roots.end(), this));
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

// Queues the object with World, whereas DestroyImmediate destroys it during the call; both accept
// null.
void GameObject::Destroy(Object* object) {
    if (object != nullptr) {
        World::QueueDestroy(object);
    }
}

void GameObject::DestroyImmediate(Object* object) {
    if (object != nullptr) {
        World::DestroyNow(object);
    }
}

} // namespace Engine

#pragma once
// The generic pooler: a component of the main scene that owns one pool per template. Its elements
// come back only when they decommission themselves (or on ForceDecommissionAll). Reached through
// PoolingExt, where it registers itself when created; a later pooler of the same kind replaces it
// there.
//
// Destroying the pooler destroys its pools' elements too, in use or not: nothing outside it could
// return them anywhere.
#include "engine/core/Component.h"
#include "engine/data/Asset.h"
#include "game/pooling/GenericPool.h"
#include "game/pooling/IGenericPoolElement.h"

#include <glm/vec3.hpp>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Pooling {

class GenericPooler : public Engine::Component {
public:
    // Takes an element, marks it commissioned and calls Commission(). Null (with an error logged)
    // when the template is null or its root carries no element of type T.
    template <typename T = IGenericPoolElement>
    T* InstantiateFromPool(const Engine::Data::Template* prefab) {
        return As<T>(Hand(Take(prefab, &Fits<T>)));
    }
    // Takes an element without commissioning it.
    template <typename T = IGenericPoolElement>
    T* TakeFromPool(const Engine::Data::Template* prefab) {
        return As<T>(Take(prefab, &Fits<T>));
    }
    // The first available element of `pool`, else a new clone.
    template <typename T = IGenericPoolElement>
    T* ObtainElement(GenericPool& pool) {
        return As<T>(Obtain(pool, &Fits<T>));
    }
    // A new clone under the pool's holder, registered as in use.
    template <typename T = IGenericPoolElement>
    T* CreateInstance(GenericPool& pool) {
        return As<T>(Create(pool, &Fits<T>));
    }

    // The pool for `prefab`, made on first use under a new holder node below the pooler.
    GenericPool& InstantiatePool(const Engine::Data::Template& prefab);
    // Makes the pool hold `objCount` available elements, creating or destroying available ones
    // (elements in use are not counted).
    void SustainPool(const Engine::Data::Template* prefab, int objCount, const glm::vec3& prewarmPos,
                     bool autoPool);
    // Creates `objCount` inactive elements at `prewarmPos` straight into the pool.
    void InitializeObjects(const Engine::Data::Template* prefab, int objCount, const glm::vec3& prewarmPos,
                           bool isAuto);

    // Puts the element back under its pool's holder (world placement kept) and makes it available.
    void ReturnToPool(IGenericPoolElement& element);
    // Takes the element out of its pool's sets, if this pooler has that pool.
    void RemoveFromPool(IGenericPoolElement& element);
    void ForceDecommissionAll();
    // In use plus available, or 0 when there is no pool for the template.
    int GetTotalObjectCount(const Engine::Data::Template* prefab) const;

    GenericPool* FindPool(const Engine::Data::Template* prefab) const;
    GenericPool* FindPool(int poolRef) const;
    // Every pool, in the order they were made: walks go this way, not by the library's hashed
    // template addresses, whose order changes from run to run and would make runs differ.
    const std::vector<GenericPool*>& Pools() const { return _pools; }

protected:
    void Awake() override { AfterAwake(); }
    void OnDestroy() override;
    // Registers the pooler with PoolingExt.
    virtual void AfterAwake();
    // Called for every element this pooler clones, after it joined its pool.
    virtual void OnCreateInstancePostProcess(IGenericPoolElement& element);

private:
    using FitsFn = bool (*)(IGenericPoolElement&);
    // The element as a T, or null. Every take asks, so an element of exactly type T (the usual
    // case: the type the template's root was made with) is recognised by its type alone, without
    // a search of its class graph.
    template <typename T>
    static T* As(IGenericPoolElement* element) {
        if constexpr (std::is_same_v<T, IGenericPoolElement>) {
            return element;
        } else {
            if (element == nullptr) {
                return nullptr;
            }
            if constexpr (requires { static_cast<T*>(element); }) {
                if (typeid(*element) == typeid(T)) {
                    return static_cast<T*>(element);
                }
            }
            return dynamic_cast<T*>(element);
        }
    }
    template <typename T>
    static bool Fits(IGenericPoolElement& element) {
        return As<T>(&element) != nullptr;
    }
    static IGenericPoolElement* Hand(IGenericPoolElement* element);
    IGenericPoolElement* Take(const Engine::Data::Template* prefab, FitsFn fits);
    IGenericPoolElement* Obtain(GenericPool& pool, FitsFn fits);
    IGenericPoolElement* Create(GenericPool& pool, FitsFn fits);
    Engine::GameObject& Holder(GenericPool& pool);
    Engine::GameObject& MakeHolder(const Engine::Data::Template& prefab);
    void Adopt(IGenericPoolElement& element, GenericPool& pool);

    std::unordered_map<const Engine::Data::Template*, std::unique_ptr<GenericPool>> _poolerLibrary;
    std::unordered_map<int, GenericPool*> _hashReference;
    std::vector<GenericPool*> _pools;
    // The pool found last: a burst of takes and returns is mostly of one template. Pools live as
    // long as the pooler, so it never dangles.
    mutable GenericPool* _lastPool = nullptr;
};

} // namespace Pooling

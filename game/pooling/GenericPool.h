#pragma once
// One pool: the elements cloned from one template, split into those in use and those waiting.
// An element is in at most one of the two sets. Owned by its pooler, which outlives it.
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "game/pooling/ElementSet.h"

#include <vector>

namespace Pooling {

class GenericPooler;

class GenericPool {
public:
    GenericPool(int id, const Engine::Data::Template& prefab, Engine::GameObject& parent,
                GenericPooler& pooler);
    GenericPool(const GenericPool&) = delete;
    GenericPool& operator=(const GenericPool&) = delete;
    virtual ~GenericPool() = default;

    // The identity number elements keep in PoolRef; unique for the whole run.
    int Id() const { return _id; }
    const Engine::Data::Template& Prefab() const { return *_prefab; }
    GenericPooler& Pooler() const { return *_pooler; }
    // The holder node available elements hang under; null if someone destroyed it.
    Engine::GameObject* Parent() const { return _parent.Get(); }
    void SetParent(Engine::GameObject& parent) { _parent.Reset(&parent); }
    // Whether `object` is the holder and not on its way out; asks no object table.
    bool IsUsableParent(const Engine::GameObject& object) const {
        return object.Id() == _parent.Id() && !object.IsDestroying();
    }

    const ElementSet& InUseElements() const { return _inUse; }
    const ElementSet& AvailableElements() const { return _available; }

    bool HasAvailableElements() const { return AvailableElementsCount() > 0; }
    int AvailableElementsCount() const { return _available.Count(); }
    bool HasInUseElements() const { return !_inUse.Empty(); }

    // The element PoolFirst() would hand out, or null. Drops entries of elements being destroyed.
    IGenericPoolElement* PeekFirst();
    // Moves the first available element to the in-use set and returns it (null when none).
    IGenericPoolElement* PoolFirst();
    // The same for the element PeekFirst() has just returned, without looking again.
    void PoolPeeked(IGenericPoolElement& first);
    template <typename T>
    T* PoolFirst() {
        return dynamic_cast<T*>(PoolFirst());
    }

    // Registers a new element as in use.
    void AddToPool(IGenericPoolElement& element);
    // In use -> available; no longer commissioned.
    void ReturnToPool(IGenericPoolElement& element);
    // Out of both sets; the scene object is not touched.
    void RemoveFromPool(IGenericPoolElement& element);
    // Destroys available elements beyond the first `objCount`; a target below 1 destroys nothing.
    virtual void TrimTo(int objCount);
    // Decommissions every element in use, then forgets those that did not come back.
    void ForceDecommissionAll();
    int GetTotalObjectCount() const { return _inUse.Count() + _available.Count(); }

    // Copies of the sets, for owners that walk them while elements move (reused, no allocation).
    void CopyInUse(std::vector<Engine::Weak<IGenericPoolElement>>& out) const;

private:
    int _id;
    const Engine::Data::Template* _prefab;
    GenericPooler* _pooler;
    Engine::Weak<Engine::GameObject> _parent;
    void ReserveForAll();

    ElementSet _inUse{*this};
    ElementSet _available{*this};
    std::vector<Engine::Weak<IGenericPoolElement>> _elementBuffer;
};

} // namespace Pooling

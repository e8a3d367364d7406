#pragma once
// The contract of a pooled element, implemented by a component on a template's root object
// (usually through GenericPoolElement). The pool layer writes PoolRef, IsCommissioned and
// UsesAutoPool and remembers which pooler made the element; the element only reads IsCommissioned.
//
// Protocol: the pool marks an element commissioned and calls Commission() when handing it out; the
// element's Decommission() deactivates it and calls PoolingExt::ReturnToPool(*this); the element's
// destruction calls PoolingExt::RemoveFromPool(*this).
#include "engine/core/Weak.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace Pooling {

class ElementSet;
class GenericPooler;

class IGenericPoolElement {
public:
    IGenericPoolElement() = default;
    IGenericPoolElement(const IGenericPoolElement&) = delete;
    IGenericPoolElement& operator=(const IGenericPoolElement&) = delete;
    // Leaves its pool set, however the element dies.
    virtual ~IGenericPoolElement();

    // Identity number of the pool that owns the element (0: none).
    int PoolRef() const { return _poolRef; }
    void SetPoolRef(int poolRef) { _poolRef = poolRef; }
    // Finished with its work and may be reclaimed; only the auto pooler's sweep asks.
    virtual bool IsAvailable() const = 0;
    // Out of the pool and in use.
    bool IsCommissioned() const { return _isCommissioned; }
    void SetIsCommissioned(bool commissioned) { _isCommissioned = commissioned; }
    // Belongs to the auto pooler rather than the generic one.
    bool UsesAutoPool() const { return _usesAutoPool; }
    void SetUsesAutoPool(bool usesAutoPool) { _usesAutoPool = usesAutoPool; }

    // Called by the pool right after the element is handed out: activate and start working.
    virtual void Commission() = 0;
    // Ends the element's work and hands it back to its pool.
    virtual void Decommission() = 0;

    virtual Engine::GameObject& PoolObject() const = 0;
    virtual Engine::Transform& PoolNode() const = 0;

    // The pooler that made the element; null once it is gone or when no pooler made it.
    GenericPooler* Pooler() const;
    // Whether a pooler ever adopted the element (even one that is gone now).
    bool HasPooler() const { return !_pooler.Id().IsNone(); }

private:
    friend class GenericPooler;
    friend class ElementSet;
    int _poolRef = 0;
    bool _isCommissioned = false;
    bool _usesAutoPool = false;
    Engine::Weak<GenericPooler> _pooler;
    // The element itself, resolved to its component once, for weak copies of the pool sets.
    Engine::Weak<IGenericPoolElement> _self;
    // The one pool set that holds it, or null; the set keeps this up to date both ways.
    ElementSet* _set = nullptr;
    int _setIndex = -1; // place in that set
};

} // namespace Pooling

/*
 * Tracks the clones of one template by moving them between an in-use and an available set. A take
 * is PeekFirst followed by PoolPeeked, and ReturnToPool is the way back. Whenever an element
 * joins, both sets get room for the whole total. Walks that destroy or decommission elements go
 * over weak copies in _elementBuffer.
 */
#include "game/pooling/GenericPool.h"

#include "engine/core/Component.h"

#include <cassert>

namespace Pooling {

GenericPool::GenericPool(int id, const Engine::Data::Template& prefab, Engine::GameObject& parent,
                         GenericPooler& pooler)
    : _id(id), _prefab(&prefab), _pooler(&pooler), _parent(&parent) {}

IGenericPoolElement* GenericPool::PeekFirst() {
    while (!_available.Empty()) {
        IGenericPoolElement* first = _available.At(0);
        if (!first->PoolObject().IsDestroying()) {
            return first;
        }
        // The last entry moves into slot 0, so the loop looks at a new element each time and ends
        // when the set is empty.
        _available.RemoveAt(0); // to be destroyed at the end of the frame
    }
    return nullptr;
}

IGenericPoolElement* GenericPool::PoolFirst() {
    IGenericPoolElement* first = PeekFirst();
    if (first != nullptr) {
        PoolPeeked(*first);
    }
    return first;
}

void GenericPool::PoolPeeked(IGenericPoolElement& first) {
    const bool wasAvailable = _available.Contains(first);
    assert(wasAvailable && "PoolPeeked: call it right after PeekFirst found an element");
    if (wasAvailable) {
        _available.MoveTo(first, _inUse);
    } else {
        // Where asserts are compiled out, an element that was not available still ends up in the
        // in-use set.
        _inUse.Add(first);
    }
}

void GenericPool::AddToPool(IGenericPoolElement& element) {
    element.SetPoolRef(_id);
    _available.Remove(element);
    _inUse.Add(element);
    ReserveForAll();
}

void GenericPool::ReserveForAll() {
    // Either set may come to hold every element; growing both now, as an element joins, keeps
    // takes and returns in steady play free of allocations.
    const int total = GetTotalObjectCount();
    _inUse.Reserve(total);
    _available.Reserve(total);
}

void GenericPool::ReturnToPool(IGenericPoolElement& element) {
    if (_inUse.Contains(element)) {
        _inUse.MoveTo(element, _available);
    } else {
        // Reached by elements that were not in use, such as pre-created ones entering the pool for
        // the first time. The total may have grown, so room is reserved again.
        _available.Add(element);
        ReserveForAll();
    }
    element.SetIsCommissioned(false);
}

void GenericPool::RemoveFromPool(IGenericPoolElement& element) {
    _inUse.Remove(element);
    _available.Remove(element);
}

void GenericPool::TrimTo(int objCount) {
    if (objCount < 1) {
        return;
    }
    _elementBuffer.clear();
    for (int i = 0; i < _available.Count(); ++i) {
        _elementBuffer.push_back(_available.Entry(i));
    }
    // With 5 available and objCount 3, the entries at 3 and 4 go. The weak copy keeps the walk
    // steady while removals reorder the set.
    for (std::size_t i = static_cast<std::size_t>(objCount); i < _elementBuffer.size(); ++i) {
        if (IGenericPoolElement* surplus = _elementBuffer[i].Get()) {
            RemoveFromPool(*surplus);
            Engine::GameObject::DestroyImmediate(&surplus->PoolObject());
        }
    }
    _elementBuffer.clear();
}

void GenericPool::CopyInUse(std::vector<Engine::Weak<IGenericPoolElement>>& out) const {
    for (int i = 0; i < _inUse.Count(); ++i) {
        out.push_back(_inUse.Entry(i));
    }
}

void GenericPool::ForceDecommissionAll() {
    _elementBuffer.clear();
    // Decommissioning normally moves an element out of the in-use set and puts the last one in its
    // slot, so walking the set itself would skip elements.
    CopyInUse(_elementBuffer);
    for (const auto& weak : _elementBuffer) {
        if (IGenericPoolElement* element = weak.Get()) {
            element->Decommission();
        }
    }
    _inUse.Clear();
    _elementBuffer.clear();
}

} // namespace Pooling

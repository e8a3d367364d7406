#pragma once
// An unordered set of pool elements with constant-time add, remove and membership, and no
// allocation once its capacity has grown. Each element records the one set that holds it and its
// index there (an element is in at most one pool set at a time).
//
// Entries are plain pointers: the links are kept both ways, so neither side can dangle. An element
// leaves its set when it is destroyed (whoever destroys it), and a set that goes first unhooks its
// elements. Every entry therefore names a live element.
#include "game/pooling/IGenericPoolElement.h"

#include <vector>

namespace Pooling {

class GenericPool;

class ElementSet {
public:
    explicit ElementSet(GenericPool& pool) : _pool(&pool) {}
    ElementSet(const ElementSet&) = delete;
    ElementSet& operator=(const ElementSet&) = delete;
    ~ElementSet() { Clear(); }

    // The pool the set belongs to.
    GenericPool& Pool() const { return *_pool; }
    int Count() const { return static_cast<int>(_items.size()); }
    bool Empty() const { return _items.empty(); }
    bool Contains(const IGenericPoolElement& element) const { return element._set == this; }
    // False when it is here already. An element in another set leaves that one first.
    bool Add(IGenericPoolElement& element);
    // False when it is not here.
    bool Remove(IGenericPoolElement& element);
    // From this set to `to`, as Remove then Add would, for an element known to be here: a pool's
    // every take and return.
    void MoveTo(IGenericPoolElement& element, ElementSet& to);
    // The element at `index` in enumeration order.
    IGenericPoolElement* At(int index) const { return _items[static_cast<std::size_t>(index)]; }
    // A weak reference to it, for callers that keep it while elements come and go.
    const Engine::Weak<IGenericPoolElement>& Entry(int index) const { return At(index)->_self; }
    // Removes the entry at `index`; the last entry takes its place.
    void RemoveAt(int index);
    void Clear();
    // Room for `count` entries, growing by at least doubling, so later moves into the set don't
    // allocate.
    void Reserve(int count);
    int Capacity() const { return static_cast<int>(_items.capacity()); }

private:
    GenericPool* _pool;
    std::vector<IGenericPoolElement*> _items;
};

} // namespace Pooling

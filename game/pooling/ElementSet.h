#pragma once
// An unordered set of pool elements with constant-time add, remove and membership, and no
// allocation once its capacity has grown. Each element records its index in the one set that holds
// it (an element is in at most one pool set at a time). Entries are weak: an element destroyed
// without leaving reads as null and is never touched again.
#include "game/pooling/IGenericPoolElement.h"

#include <vector>

namespace Pooling {

class ElementSet {
public:
    ElementSet() = default;
    ElementSet(const ElementSet&) = delete;
    ElementSet& operator=(const ElementSet&) = delete;
    ~ElementSet() { Clear(); }

    // Entries, dead ones included.
    int Count() const { return static_cast<int>(_items.size()); }
    bool Empty() const { return _items.empty(); }
    bool Contains(const IGenericPoolElement& element) const;
    // False when it is here already.
    bool Add(IGenericPoolElement& element);
    // False when it is not here.
    bool Remove(IGenericPoolElement& element);
    // The element at `index` in enumeration order, or null for an element that was destroyed.
    IGenericPoolElement* At(int index) const { return _items[static_cast<std::size_t>(index)].Get(); }
    const Engine::Weak<IGenericPoolElement>& Entry(int index) const {
        return _items[static_cast<std::size_t>(index)];
    }
    // Drops the entries of destroyed elements.
    void RemoveDead();
    // Removes the entry at `index`; the last entry takes its place.
    void RemoveAt(int index);
    void Clear();

private:
    // Fills the hole at `index` with the last entry.
    void Close(int index);

    std::vector<Engine::Weak<IGenericPoolElement>> _items;
};

} // namespace Pooling

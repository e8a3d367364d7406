/*
 * Keeps pool elements in a packed vector and writes the holding set and slot number back into each
 * element, so membership is a pointer comparison and removal needs no search. Each change has to
 * update both sides together.
 */
#include "game/pooling/ElementSet.h"

#include <algorithm>
#include <cassert>

namespace Pooling {

bool ElementSet::Add(IGenericPoolElement& element) {
    if (Contains(element)) {
        return false;
    }
    if (element._set != nullptr) {
        element._set->Remove(element);
    }
    // Filled in the first time an element joins any set. MoveTo can skip this because its element
    // has already been through Add.
    if (element._self.Id().IsNone()) {
        element._self.Reset(&element);
    }
    assert(!element._self.Id().IsNone() && "ElementSet: pool elements must be components");
    element._set = this;
    element._setIndex = Count();
    _items.push_back(&element);
    return true;
}

bool ElementSet::Remove(IGenericPoolElement& element) {
    if (!Contains(element)) {
        return false;
    }
    RemoveAt(element._setIndex);
    return true;
}

void ElementSet::MoveTo(IGenericPoolElement& element, ElementSet& to) {
    assert(Contains(element) && &to != this && "ElementSet::MoveTo: the element must be here");
    // RemoveAt resets the element's links, so it has to run before the new ones are written.
    RemoveAt(element._setIndex);
    element._set = &to;
    element._setIndex = to.Count();
    to._items.push_back(&element);
}

void ElementSet::RemoveAt(int index) {
    const auto at = static_cast<std::size_t>(index);
    IGenericPoolElement* leaving = _items[at];
    leaving->_set = nullptr;
    leaving->_setIndex = -1;
    // Removing slot 0 of [A, B, C] gives [C, B], with C's index set to 0. The last entry skips
    // this, or its index would be set again after being reset.
    if (at + 1 != _items.size()) {
        IGenericPoolElement* moved = _items.back();
        _items[at] = moved;
        moved->_setIndex = index;
    }
    _items.pop_back();
}

void ElementSet::Reserve(int count) {
    const auto wanted = static_cast<std::size_t>(count);
    if (_items.capacity() < wanted) {
        _items.reserve(std::max(wanted, _items.capacity() * 2));
    }
}

void ElementSet::Clear() {
    for (IGenericPoolElement* element : _items) {
        element->_set = nullptr;
        element->_setIndex = -1;
    }
    _items.clear();
}

} // namespace Pooling

#include "game/pooling/ElementSet.h"

#include <cassert>

namespace Pooling {

// The element is alive (the caller holds it), so its id alone tells its entry from a dead one left
// at that index, without asking the object table.
bool ElementSet::Contains(const IGenericPoolElement& element) const {
    const int i = element._setIndex;
    return i >= 0 && i < Count() && !element._self.Id().IsNone() &&
           _items[static_cast<std::size_t>(i)].Id() == element._self.Id();
}

bool ElementSet::Add(IGenericPoolElement& element) {
    if (Contains(element)) {
        return false;
    }
    if (element._self.Id().IsNone()) {
        element._self.Reset(&element);
    }
    assert(!element._self.Id().IsNone() && "ElementSet: pool elements must be components");
    element._setIndex = Count();
    _items.push_back(element._self);
    return true;
}

bool ElementSet::Remove(IGenericPoolElement& element) {
    if (!Contains(element)) {
        return false;
    }
    const int index = element._setIndex;
    element._setIndex = -1;
    Close(index);
    return true;
}

void ElementSet::RemoveAt(int index) {
    if (IGenericPoolElement* leaving = At(index)) {
        leaving->_setIndex = -1;
    }
    Close(index);
}

void ElementSet::Close(int index) {
    const auto at = static_cast<std::size_t>(index);
    if (at + 1 != _items.size()) {
        _items[at] = _items.back();
        if (IGenericPoolElement* moved = _items[at].Get()) {
            moved->_setIndex = index;
        }
    }
    _items.pop_back();
}

void ElementSet::RemoveDead() {
    for (int i = Count() - 1; i >= 0; --i) {
        if (At(i) == nullptr) {
            RemoveAt(i);
        }
    }
}

void ElementSet::Clear() {
    for (const auto& item : _items) {
        if (IGenericPoolElement* element = item.Get()) {
            element->_setIndex = -1;
        }
    }
    _items.clear();
}

} // namespace Pooling

#include "game/pooling/IGenericPoolElement.h"

#include "game/pooling/ElementSet.h"
#include "game/pooling/GenericPool.h"
#include "game/pooling/GenericPooler.h"

namespace Pooling {

IGenericPoolElement::~IGenericPoolElement() {
    if (_set != nullptr) {
        _set->Remove(*this);
    }
}

GenericPooler* IGenericPoolElement::Pooler() const {
    // An element in a pool set has its pooler alive: the pooler's pools, and their sets, go first.
    // Only an element outside every set needs the weak look-up.
    GenericPooler* pooler = _set != nullptr ? &_set->Pool().Pooler() : _pooler.Get();
    return Engine::IsUsable(pooler) ? pooler : nullptr;
}

} // namespace Pooling

/*
 * Orders the hooks so that OnCommission runs on an already active object, and OnDecommission runs
 * before the object goes inactive and returns to its pool.
 */
#include "game/pooling/GenericPoolElement.h"

#include "engine/core/GameObject.h"
#include "game/pooling/PoolingExt.h"

namespace Pooling {

void GenericPoolElement::Commission() {
    Owner().SetActive(true);
    OnCommission();
}

void GenericPoolElement::Decommission() {
    if (!IsCommissioned()) {
        return;
    }
    OnDecommission();
    Owner().SetActive(false);
    PoolingExt::ReturnToPool(*this);
}

void GenericPoolElement::OnDestroy() {
    PoolingExt::RemoveFromPool(*this);
    OnElementDestroy();
}

} // namespace Pooling

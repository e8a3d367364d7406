/*
 * Extends the breakable's break with a pooled coin placed at the box's position, and requires a
 * coin template on top of the base checks.
 */
#include "game/environment/Box.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "game/environment/Coin.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

namespace Envirnoment {

Engine::Result<void> Box::Validate() const {
    if (auto base = BreakableObstacle::Validate(); !base) {
        return base;
    }
    if (_coinPrefab == nullptr) {
        return Engine::Result<void>::Failure("_coinPrefab is not set: name the coin template");
    }
    return Engine::Result<void>::Success();
}

// Calls the two halves of the base break instead of the base method, which would play the sound
// before the coin is out. If the pool gives no coin, the box still breaks and sounds.
void Box::Break() {
    BreakIntoPieces();
    if (Coin* coin = Pooling::PoolingExt::Pool<Coin>(_coinPrefab)) {
        coin->GetTransform().SetPosition(GetTransform().Position());
        if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
            handler->Add(*coin);
        }
    }
    PlayBreakSound();
}

} // namespace Envirnoment

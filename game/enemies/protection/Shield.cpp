/*
 * Ties the enemy's animation set to the armour's life: the start hook looks up the body and gives
 * it the shield's set, and breaking puts the default back.
 */
#include "game/enemies/protection/Shield.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyBody.h"
#include "game/utility/EngineExt.h"

namespace Enemies::Protection {

void Shield::OnStartHook() {
    ProtectiveElement::OnStartHook();
    EnemyBody* body = Owner().GetComponentInParent<EnemyBody>();
    if (body == nullptr) {
        Engine::Log::Error("{}no EnemyBody on its object or above: the shield can't set the animations",
                           Utility::EngineExt::ComponentName(*this));
        return;
    }
    _enemyBody.Reset(body);
    body->SetAnimatorController(_animatorController);
}

void Shield::Break() {
    ProtectiveElement::Break();
    // Empty if the start hook found no body; the shield then breaks like plain armour.
    if (EnemyBody* body = _enemyBody.Get()) {
        body->SetDefaultAnimatorController();
    }
}

} // namespace Enemies::Protection

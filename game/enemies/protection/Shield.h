#pragma once
// Armour that the enemy carries in its hands: from its start until it breaks, the enemy's body
// plays the shield-carrying animation set instead of its default one.
#include "engine/core/Weak.h"
#include "game/enemies/protection/ProtectiveElement.h"

namespace Engine::Animation {
struct OverrideSet;
}
namespace Enemies {
class EnemyBody;
}

namespace Enemies::Protection {

class Shield : public ProtectiveElement {
public:
    template <class B>
    static void Describe(B& b) {
        ProtectiveElement::Describe(b);
        b.Field("_animatorController", &Shield::_animatorController);
    }

protected:
    void OnStartHook() override;
    void Break() override;

private:
    const Engine::Animation::OverrideSet* _animatorController = nullptr;
    Engine::Weak<EnemyBody> _enemyBody; // found when it starts
};

} // namespace Enemies::Protection

#include "game/debug/DebugOptions.h"

#include "engine/core/Scene.h"
#include "game/data/ElementType.h"
#include "game/enemies/Enemy.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"

namespace Debug {

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

int DebugOptions::Kill() {
    const Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    const Levels::ControlPoint* point = manager != nullptr ? manager->CurrentControlPoint() : nullptr;
    if (point == nullptr) {
        return 0;
    }
    int killed = 0;
    for (const Engine::Weak<Enemies::Enemy>& weak : point->AllEnemies()) {
        Enemies::Enemy* enemy = weak.Get();
        if (enemy == nullptr || !enemy->IsAlive()) {
            continue;
        }
        enemy->TakeDamage(enemy->CurrentHealth(), Data::ElementType::Other);
        killed += enemy->IsAlive() ? 0 : 1;
    }
    return killed;
}

} // namespace Debug

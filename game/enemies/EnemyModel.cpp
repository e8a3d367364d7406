/*
 * Publishes the death stream when the animator fires "DeathEnd" and reports other event names as
 * unhandled.
 */
#include "game/enemies/EnemyModel.h"

namespace Enemies {

bool EnemyModel::OnAnimationEvent(std::string_view method, const Engine::Animation::FiredEvent&) {
    if (method != "DeathEnd") {
        return false;
    }
    DeathEnd();
    return true;
}

} // namespace Enemies

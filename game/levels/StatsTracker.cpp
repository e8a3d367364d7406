/*
 * Keeps the profile's kill count up to date from hub events, with one tracker listening at a time.
 */
#include "game/levels/StatsTracker.h"

#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/profile/PlayerProfile.h"

namespace Player {

using Profile::PlayerProfile;

StatsTracker* StatsTracker::Instance() {
    StatsTracker* instance = _instance.Get();
    // An instance that is no longer usable counts as none, so a new tracker can take its place.
    return Engine::IsUsable(instance) ? instance : nullptr;
}

void StatsTracker::Awake() {
    if (Instance() != nullptr) {
        Engine::GameObject::Destroy(&Owner());
        // Returning before Init keeps the duplicate unsubscribed; otherwise each kill would count
        // twice.
        return;
    }
    _instance.Reset(this);
    Init();
}

void StatsTracker::Init() {
    _killingsBeforeLevel = PlayerProfile::Killings();
    Own(Data::Hub::EnemyDied.Subscribe([this](Enemies::Enemy*) { OnEnemyDied(); }));
    Own(Data::Hub::LevelStarted.Subscribe([this] { OnLevelStarted(); }));
}

void StatsTracker::OnEnemyDied() {
    PlayerProfile::SetKillings(PlayerProfile::Killings() + 1);
}

void StatsTracker::OnLevelStarted() {
    _killingsBeforeLevel = PlayerProfile::Killings();
}

} // namespace Player

/*
 * Runs a single timed discharge against a list of enemies. SetTargetEnemies has to fill the list
 * beforehand; Break then starts the sound, takes a pooled ray for each entry, applies the effect
 * and registers for updates. Each update moves the rays' ends to the enemies' spines until time
 * runs out, when EndDischarge returns the rays, stops the sound and unregisters. _rays and
 * _targetEnemies are matched by index.
 */
#include "game/environment/ElectricityTower.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "game/core/UpdateSystemExt.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/fx/PowerRayFX.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

#include <cmath>

namespace Envirnoment {

Engine::Result<void> ElectricityTower::Validate() const {
    if (auto base = Obstacle::Validate(); !base) {
        return base;
    }
    if (!std::isfinite(_duration) || _duration < 0.0f) {
        return Engine::Result<void>::Failure("_duration must be 0 or more seconds");
    }
    if (!std::isfinite(_damagePerSecond)) {
        return Engine::Result<void>::Failure("_damagePerSecond must be a finite number");
    }
    if (_rayOrigin.Get() == nullptr) {
        return Engine::Result<void>::Failure("_rayOrigin is not set: name the tower's tip");
    }
    if (_rayPrefab == nullptr) {
        return Engine::Result<void>::Failure("_rayPrefab is not set: name the ray template");
    }
    return Engine::Result<void>::Success();
}

void ElectricityTower::Awake() {
    Obstacle::Awake();
    // Built once from the authored values and passed to each enemy in Break. It shares _duration
    // with the discharge timer, so the effect and the rays are set to the same length.
    _effect.Element = Data::ElementType::Electricity;
    _effect.Duration = _duration;
    _effect.DamagePerSecond = _damagePerSecond;
    _effect.IsImmobilizing = true;
}

void ElectricityTower::SetTargetEnemies(std::span<const Engine::Weak<Enemies::Enemy>> enemies) {
    _targetEnemies.assign(enemies.begin(), enemies.end());
    _rays.reserve(_targetEnemies.size()); // the discharge then takes no memory
}

void ElectricityTower::Break() {
    if (_used) {
        return;
    }
    // Set before the check for targets, so a break with an empty list uses the tower up as well.
    _used = true;
    if (_targetEnemies.empty()) {
        return;
    }
    _timer = _duration;
    if (Engine::AudioSource* sound = _sound.Get()) {
        sound->Play();
    }
    const Engine::GameObject* origin = _rayOrigin.Get();
    // Validate insists on a tip, but the weak reference can be empty by now; the rays then start
    // at the tower's own position.
    const glm::vec3 start = origin != nullptr ? origin->GetTransform().Position() : GetTransform().Position();
    Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance();
    for (std::size_t i = 0; i < _targetEnemies.size(); ++i) {
        FX::PowerRayFX* ray = Pooling::PoolingExt::Pool<FX::PowerRayFX>(_rayPrefab);
        if (ray != nullptr) {
            if (handler != nullptr) {
                handler->Add(*ray);
            }
            ray->SetStart(start);
        }
        // Added even when the pool gave nothing, to keep the indices aligned: if the second of
        // three enemies gets no ray, the list holds ray, empty, ray, and the third enemy still
        // finds its own at index 2.
        _rays.emplace_back(ray);
    }
    for (const Engine::Weak<Enemies::Enemy>& weak : _targetEnemies) {
        if (Enemies::Enemy* enemy = weak.Get()) {
            enemy->ApplyEffect(_effect); // a dissolved enemy ignores it
        }
    }
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void ElectricityTower::OnSystemUpdate(float deltaTime) {
    // Subtracted before the test, so a duration of 0 ends the discharge on its first update.
    _timer -= deltaTime;
    if (_timer <= 0.0f) {
        EndDischarge();
        return;
    }
    for (std::size_t i = 0; i < _targetEnemies.size() && i < _rays.size(); ++i) {
        const Enemies::Enemy* enemy = _targetEnemies[i].Get();
        const Enemies::EnemyBody* body = enemy != nullptr ? enemy->Body() : nullptr;
        const Engine::Transform* spine = body != nullptr ? body->MiddleSpine() : nullptr;
        FX::PowerRayFX* ray = _rays[i].Get();
        // When the enemy, its body or its spine is gone, the ray stays up with its end where it
        // was last set.
        if (ray != nullptr && spine != nullptr) {
            ray->SetEnd(spine->Position());
        }
    }
}

void ElectricityTower::EndDischarge() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    for (const Engine::Weak<FX::PowerRayFX>& weak : _rays) {
        if (FX::PowerRayFX* ray = weak.Get()) {
            ray->Decommission();
        }
    }
    // OnDisable takes an empty list to mean that no discharge is running, so this keeps it from
    // ending the same one twice.
    _rays.clear();
    if (Engine::AudioSource* sound = _sound.Get()) {
        sound->Stop();
    }
}

void ElectricityTower::OnDisable() {
    // Switched off mid-discharge (its content hidden): the rays go back rather than hang.
    if (!_rays.empty()) {
        EndDischarge();
    }
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

} // namespace Envirnoment

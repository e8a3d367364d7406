/*
 * Runs a looping show of enemies: SpawnAll builds a round, a countdown in OnSystemUpdate plays one
 * step at a time, and once the steps are used up ClearAll and SpawnAll begin the next round. Steps
 * find their enemy by index, so _spawned keeps one slot for each entry of _spawns. A pulled soul
 * runs on its own clock: Play puts it in _soul, and LiftSoul moves it frame by frame and then
 * retires it. Enemies and souls are held weakly and looked up again at each use.
 */
#include "app/demos/EnemiesDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "game/core/UpdateSystemExt.h"
#include "game/data/ElementEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemySoul.h"
#include "game/enemies/protection/ProtectiveElement.h"
#include "game/levels/DynamicObjectsHandler.h"

#include <fmt/format.h>
#include <string>

namespace Demos {

namespace {

// A pulled soul rises towards the camera for this long, then goes back to its pool.
constexpr float SoulShowTime = 2.5f;
constexpr glm::vec3 SoulDrift{0.15f, 0.6f, 0.3f};

} // namespace

Engine::Result<void> EnemiesDemo::Validate() const {
    if (_spawns.empty()) {
        return Engine::Result<void>::Failure("_spawns is empty: name at least one enemy template");
    }
    for (std::size_t i = 0; i < _spawns.size(); ++i) {
        if (_spawns[i].Template == nullptr) {
            return Engine::Result<void>::Failure(fmt::format("_spawns[{}].Template is not set", i));
        }
    }
    // Play indexes _spawned by Target with no check of its own, so the range is settled here: with
    // 3 spawns, 0 to 2 pass.
    for (std::size_t i = 0; i < _steps.size(); ++i) {
        if (_steps[i].Target < 0 || _steps[i].Target >= static_cast<int>(_spawns.size())) {
            return Engine::Result<void>::Failure(fmt::format(
                "_steps[{}].Target {} names no spawn (there are {})", i, _steps[i].Target, _spawns.size()));
        }
    }
    // Negated comparisons turn down NaN too, as it compares false with everything.
    if (!(_interval > 0.0f) || !(_restartAfter >= 0.0f) || !(_firstStepAfter >= 0.0f)) {
        return Engine::Result<void>::Failure(
            "_interval must be above 0, _firstStepAfter and _restartAfter 0 or more");
    }
    return Engine::Result<void>::Success();
}

void EnemiesDemo::Start() {
    _spawned.reserve(_spawns.size());
    _armour.reserve(8);
    SpawnAll();
}

void EnemiesDemo::OnEnable() {
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void EnemiesDemo::OnDisable() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void EnemiesDemo::SpawnAll() {
    _spawned.clear();
    for (std::size_t i = 0; i < _spawns.size(); ++i) {
        const EnemySpawn& spawn = _spawns[i];
        // Under a holder placed first, so the ragdoll builds where the enemy stands.
        Engine::GameObject* holder =
            Engine::GameObject::Create(fmt::format("Spawn {}", i), Owner().GetScene());
        holder->GetTransform().SetParent(&GetTransform(), false);
        holder->GetTransform().SetPosition(spawn.Position);
        Engine::GameObject* root = Engine::Data::Instantiate(*spawn.Template, &holder->GetTransform());
        Enemies::Enemy* enemy = root != nullptr ? root->GetComponent<Enemies::Enemy>() : nullptr;
        if (enemy == nullptr) {
            Engine::Log::Error("{}:: ({}) _spawns[{}]: the template has no Enemy on its root", TypeName(),
                               Name(), i);
            // The empty slot keeps later indexes right: if spawn 1 of 3 fails, a step with Target
            // 2 still finds the third enemy.
            _spawned.emplace_back();
            continue;
        }
        enemy->Chase(spawn.Destination);
        _spawned.emplace_back(enemy);
    }
    _nextStep = 0;
    _untilNext = _firstStepAfter;
}

void EnemiesDemo::ClearAll() {
    if (Enemies::EnemySoul* soul = _soul.Get()) {
        soul->Decommission();
    }
    _soul.Reset();
    // The enemy gets no SoulAbsorptionEnd here, as it is destroyed below with its holder.
    _soulFrom.Reset();
    // Puddles and souls of the round go back to their pools.
    if (Levels::DynamicObjectsHandler* handler = Levels::DynamicObjectsHandler::Instance()) {
        handler->DecommissionAll();
    }
    Engine::Transform& self = GetTransform();
    // Destroying a holder takes its whole spawn along, even a root that had no Enemy.
    for (int i = 0; i < self.ChildCount(); ++i) {
        Engine::GameObject::Destroy(&self.Child(i)->Owner());
    }
    _spawned.clear();
}

void EnemiesDemo::OnSystemUpdate(float deltaTime) {
    // Comes before the early return below, so the soul also moves on frames that play no step.
    LiftSoul(deltaTime);
    _untilNext -= deltaTime;
    if (_untilNext > 0.0f) {
        return;
    }
    if (_nextStep >= static_cast<int>(_steps.size())) {
        ClearAll();
        SpawnAll();
        ++_rounds;
        return;
    }
    Play(_steps[static_cast<std::size_t>(_nextStep)]);
    ++_nextStep;
    // With three steps and the default times, they play at about 0.4, 1.0 and 1.6 seconds and the
    // next round begins near 6.6. The wait is set afresh, not added to the remainder, so a long
    // frame delays later steps instead of playing several at once.
    _untilNext = _nextStep < static_cast<int>(_steps.size()) ? _interval : _restartAfter;
}

void EnemiesDemo::Play(const EnemyDemoStep& step) {
    Enemies::Enemy* enemy = _spawned[static_cast<std::size_t>(step.Target)].Get();
    // A step whose enemy is dead or gone does nothing but still uses up its turn, so the round
    // keeps its timing.
    if (enemy == nullptr || !enemy->IsAlive()) {
        return;
    }
    Data::ElementEffect effect;
    effect.Duration = _effectDuration;
    switch (step.Action) {
    case EnemyDemoAction::Burn:
        effect.Element = Data::ElementType::Fire;
        enemy->ApplyEffect(effect);
        break;
    case EnemyDemoAction::Shock:
        effect.Element = Data::ElementType::Electricity;
        effect.IsImmobilizing = true;
        enemy->ApplyEffect(effect);
        break;
    case EnemyDemoAction::Wet:
        effect.Element = Data::ElementType::Water;
        enemy->ApplyEffect(effect);
        break;
    case EnemyDemoAction::Shatter:
        _armour.clear();
        enemy->Owner().GetComponentsInChildren(_armour);
        for (Enemies::Protection::ProtectiveElement* armour : _armour) {
            armour->TakeDamage(armour->MaxHealth(), Data::ElementType::Other);
        }
        break;
    case EnemyDemoAction::TakeSoul:
        if (Enemies::EnemySoul* old = _soul.Get()) {
            old->Decommission();
        }
        // Held while its soul is out, as the absorber holds it.
        enemy->SoulAbsorptionStart();
        _soul.Reset(enemy->GetSoul());
        _soulFrom.Reset(_soul.Get() != nullptr ? enemy : nullptr);
        // Without a soul LiftSoul never gets to release the enemy, so it is let go at once.
        if (_soul.Get() == nullptr) {
            enemy->SoulAbsorptionEnd();
        }
        _soulAge = 0.0f;
        break;
    case EnemyDemoAction::Dissolve:
        enemy->Dissolve();
        break;
    }
}

void EnemiesDemo::LiftSoul(float deltaTime) {
    Enemies::EnemySoul* soul = _soul.Get();
    if (soul == nullptr) {
        return;
    }
    _soulAge += deltaTime;
    if (_soulAge >= SoulShowTime) {
        soul->Decommission();
        _soul.Reset();
        if (Enemies::Enemy* from = _soulFrom.Get()) {
            from->SoulAbsorptionEnd();
        }
        _soulFrom.Reset();
        return;
    }
    Engine::Transform& t = soul->Owner().GetTransform();
    t.SetPosition(t.Position() + SoulDrift * deltaTime);
}

void RegisterEnemiesDemo() {
    Engine::Data::Registry::RegisterComponent<EnemiesDemo>("EnemiesDemo");
}

} // namespace Demos

#pragma once
// The demo_enemies scene's director: it spawns the shipped enemies from their templates, sends
// each walking on the navigation mesh to its own point, and every "_interval" seconds plays the
// next step on one of them: burning, shock, wet puddles, armour shattering, a soul pulled out of
// a living enemy, dissolving. After the last step and "_restartAfter" seconds it starts again
// with fresh enemies.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/data/Asset.h"
#include "engine/data/EnumNames.h"
#include "game/core/Updatables.h"

#include <array>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace Enemies {
class Enemy;
class EnemySoul;
namespace Protection {
class ProtectiveElement;
}
} // namespace Enemies

namespace Demos {

enum class EnemyDemoAction { Burn, Shock, Wet, Shatter, TakeSoul, Dissolve };

struct EnemySpawn {
    const Engine::Data::Template* Template = nullptr;
    glm::vec3 Position{0.0f};
    glm::vec3 Destination{0.0f};

    template <class B>
    static void Describe(B& b) {
        b.Field("Template", &EnemySpawn::Template)
            .Field("Position", &EnemySpawn::Position)
            .Field("Destination", &EnemySpawn::Destination);
    }
};

struct EnemyDemoStep {
    EnemyDemoAction Action = EnemyDemoAction::Burn;
    // Index into the spawns.
    int Target = 0;

    template <class B>
    static void Describe(B& b) {
        b.Field("Action", &EnemyDemoStep::Action).Field("Target", &EnemyDemoStep::Target);
    }
};

class EnemiesDemo : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_spawns", &EnemiesDemo::_spawns)
            .Field("_steps", &EnemiesDemo::_steps)
            .Field("_firstStepAfter", &EnemiesDemo::_firstStepAfter)
            .Field("_interval", &EnemiesDemo::_interval)
            .Field("_effectDuration", &EnemiesDemo::_effectDuration)
            .Field("_restartAfter", &EnemiesDemo::_restartAfter);
    }
    Engine::Result<void> Validate() const;

    void OnSystemUpdate(float deltaTime) override;

    // For tests: the live enemies in spawn order, and how many steps have run this round.
    const std::vector<Engine::Weak<Enemies::Enemy>>& Spawned() const { return _spawned; }
    int StepsDone() const { return _nextStep; }
    int Rounds() const { return _rounds; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SpawnAll();
    void ClearAll();
    void Play(const EnemyDemoStep& step);
    void LiftSoul(float deltaTime);

    std::vector<EnemySpawn> _spawns;
    std::vector<EnemyDemoStep> _steps;
    float _firstStepAfter = 0.4f;
    float _interval = 0.6f;
    float _effectDuration = 8.0f;
    float _restartAfter = 5.0f;

    std::vector<Engine::Weak<Enemies::Enemy>> _spawned;
    std::vector<Enemies::Protection::ProtectiveElement*> _armour; // scratch, reused
    Engine::Weak<Enemies::EnemySoul> _soul;
    Engine::Weak<Enemies::Enemy> _soulFrom;
    float _soulAge = 0.0f;
    float _untilNext = 0.0f;
    int _nextStep = 0;
    int _rounds = 0;
};

// Registers the demo's own components (the app registers the enemies' components).
void RegisterEnemiesDemo();

} // namespace Demos

template <>
struct Engine::Data::EnumNames<Demos::EnemyDemoAction> {
    static constexpr std::array<std::string_view, 6> Names{"Burn",    "Shock",    "Wet",
                                                           "Shatter", "TakeSoul", "Dissolve"};
};

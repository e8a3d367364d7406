#pragma once
// A stop on the level's path where the player fights. Activated, it sends its enemies after the
// player, kills those that left the camera's view or fell well below the point (so a fight always
// ends), and reports itself passed once none of its enemies is alive. A point without enemies is
// the finish: activating it passes it at once and asks for the finish animation.
//
// Electricity spreads among the point's wet enemies: a wet enemy that gets electricity passes the
// same effect to every other wet enemy that has none yet, and each electrified wet enemy becomes a
// link of the point's rays chain.
//
// The electricity towers under the content root are given the point's enemies when it is set up.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"
#include "game/data/ElementEffect.h"
#include "game/environment/RaysChain.h"
#include "game/player/IControlPoint.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Engine::Render {
class Camera;
}
namespace Enemies {
class Enemy;
}
namespace Player {
class PlayerController;
} // namespace Player
namespace Envirnoment {
class ElectricityTower;
}

namespace Levels {

class ControlPoint : public Engine::Component, public Player::IControlPoint, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_contentRoot", &ControlPoint::_contentRoot)
            .Field("_allowToDisableContent", &ControlPoint::_allowToDisableContent);
    }

    // The viewport margin of the view test, on each side.
    static constexpr float FovMargin = 0.05f;
    // How far below the point an enemy's middle spine must be to count as fallen.
    static constexpr float UnderPointDepth = 1.5f;

    ControlPoint();
    ~ControlPoint() override;

    void Init(Player::PlayerController* player, Engine::Render::Camera* mainCamera);
    void Activate();
    void ToggleContent(bool state);

    Engine::Stream<Engine::Unit> Passed;
    bool IsActivated() const { return _isActivated; }
    bool IsPassed() const { return _isPassed; }
    bool HasEnemies() const { return !_enemies.empty(); }
    // The point's enemies in hierarchy order; an entry reads null once its enemy is gone.
    const std::vector<Engine::Weak<Enemies::Enemy>>& AllEnemies() const { return _enemies; }
    const Envirnoment::RaysChain* LightRaysChain() const { return _lightRaysChain.get(); }
    int WetEnemyCount() const { return static_cast<int>(_wetEnemies.size()); }

    bool CheckProgress(float deltaTime) const;
    void KillEnemiesOutsideFovAndUnderPoint();
    bool IsInCameraFov(const Enemies::Enemy& enemy) const;
    static bool IsInCameraFov(const glm::vec3& viewportPoint);
    bool IsUnderPoint(const Enemies::Enemy& enemy) const;
    void FindEnemies();
    // Every active tower on or below the content root gets this point's enemies.
    void SetupLightTowers();
    int LightTowerCount() const { return static_cast<int>(_lightTowers.size()); }
    void OnEnemyEffectAdded(Enemies::Enemy& enemy, const Data::ElementEffect& effect);
    void OnEnemyEffectRemoved(Enemies::Enemy& enemy, const Data::ElementEffect& effect);

    // The enemies on or below `root` that data would find (active in their own right, hierarchy
    // order): what FindEnemies collects, and what load-time checks look at.
    static void CollectEnemies(const Engine::GameObject& root, std::vector<Enemies::Enemy*>& out);
    Engine::GameObject* ContentRoot() const { return _contentRoot.Get(); }

    void OnSystemUpdate(float deltaTime) override;
    unsigned Calls() const override { return Engine::CallsUpdate; }

protected:
    void Update() override;

private:
    void Spread(const Data::ElementEffect& effect);

    Engine::Weak<Engine::GameObject> _contentRoot;
    bool _allowToDisableContent = true;

    bool _isActivated = false;
    bool _isPassed = false;
    bool _initialised = false;
    std::vector<Engine::Weak<Enemies::Enemy>> _enemies;
    std::vector<Engine::Weak<Enemies::Enemy>> _wetEnemies;
    // Snapshots of the wet list while electricity spreads; a nested spread stacks its own after
    // the outer one. Reserved at Init, so a fight allocates nothing here.
    std::vector<Engine::Weak<Enemies::Enemy>> _spreadScratch;
    std::unique_ptr<Envirnoment::RaysChain> _lightRaysChain;
    std::vector<Engine::Weak<Envirnoment::ElectricityTower>> _lightTowers;
    Engine::Weak<Engine::Render::Camera> _mainCamera;
    Engine::Weak<Player::PlayerController> _player;
};

} // namespace Levels

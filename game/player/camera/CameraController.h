#pragma once
// Keeps the enemies of the current control point in the player's view. The living enemies of the
// point are the targets: the target group holds their middle spines, weighted by closeness to the
// player (100 at 5 units, 50 at 10). Every physics step while there are targets the camera either
// eases back to its rest orientation (identity in its parent's space) or, while aiming is on and a
// target has left the view, turns about the vertical axis towards the group's centre (or the
// nearest enemy). Each step does `_lerpSpeed` of the remaining turn; 0 freezes the camera.
//
// Targets follow the level: rebuilt whenever the level manager's current control point changes,
// cleared when the level is won or lost, and an enemy leaves them when it dies.
#include "engine/camerarig/TargetGroup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "engine/render/Camera.h"
#include "game/core/Updatables.h"
#include "game/player/PlayerController.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Enemies {
class Enemy;
}
namespace Levels {
class ControlPoint;
class LevelManager;
} // namespace Levels

namespace Player {

class CameraController : public Engine::Component, public UpdateSys::IFixedUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_targetGroup", &CameraController::_targetGroup)
            .Field("_player", &CameraController::_player)
            .Field("_camera", &CameraController::_camera)
            .Field("_offset", &CameraController::_offset)
            .Field("_lerpSpeed", &CameraController::_lerpSpeed);
    }
    Engine::Result<void> Validate() const;

    // The weight of a target `distance` units from the player.
    static float WeightAt(float distance) { return distance == 0.f ? 100.f : 5.f / distance * 100.f; }

    void ToggleAiming(bool state) { _isAiming = state; }
    bool IsAiming() const { return _isAiming; }
    bool AimToNearest() const { return _aimToNearest; }
    void SetAimToNearest(bool value) { _aimToNearest = value; }

    // An enemy without a body has nothing to aim at and is not added.
    void AddTarget(Enemies::Enemy& enemy);
    void RemoveTarget(const Enemies::Enemy& enemy);
    void RemoveAllTargets();
    int TargetCount() const { return static_cast<int>(_targets.size()); }

    void OnSystemFixedUpdate(float deltaTime) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnEnable() override;

private:
    struct Target {
        Engine::Weak<Enemies::Enemy> Enemy;
        Engine::Weak<Engine::GameObject> Spine;
    };

    void SetupLevel();
    void TargetEnemiesOf(const Levels::ControlPoint* point);
    void UpdateWeights(const glm::vec3& player);
    bool AllTargetsInView();
    void Aim(Engine::Transform& camera, const glm::vec3& player);
    void DropLostTargets();
    void SyncFixedUpdate();
    Engine::Render::Camera* MainCamera();

    Engine::Weak<Engine::CameraRig::TargetGroup> _targetGroup;
    Engine::Weak<PlayerController> _player;
    Engine::Weak<Engine::GameObject> _camera;
    glm::vec3 _offset{0.f, 2.f, 0.f};
    float _lerpSpeed = 0.f;
    bool _aimToNearest = false;
    bool _isAiming = false;
    Engine::Weak<Levels::LevelManager> _levelManager;
    // The subscription to the current level's manager.
    Engine::DisposableGroup _disposables;
    glm::quat _zeroRotation{1.f, 0.f, 0.f, 0.f};
    std::vector<Target> _targets;
    Engine::Weak<Engine::Render::Camera> _mainCamera;
    bool _fixedUpdating = false;
};

} // namespace Player

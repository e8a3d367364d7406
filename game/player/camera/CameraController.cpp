/*
 * Steers a camera object around the living enemies of the current control point. Hub events and
 * the level manager's control point changes rebuild or clear the target list, with the target
 * group filled and emptied alongside it. Changes to the list are followed by SyncFixedUpdate,
 * which decides whether the physics step runs at all. The step drops vanished targets, refreshes
 * the group's weights from the player's position, and then either turns towards the aim point or
 * eases back to rest.
 */
#include "game/player/camera/CameraController.h"

#include "engine/core/Scene.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

namespace Player {

Engine::Result<void> CameraController::Validate() const {
    using R = Engine::Result<void>;
    if (_targetGroup.Get() == nullptr) {
        return R::Failure("_targetGroup is not set: name the object with the TargetGroup");
    }
    if (_player.Get() == nullptr) {
        return R::Failure("_player is not set: name the object with the PlayerController");
    }
    if (_camera.Get() == nullptr) {
        return R::Failure("_camera is not set: name the camera object to turn");
    }
    // Written as a negated range test so that NaN fails too: both comparisons are false for it,
    // and the negation turns that into a failure.
    if (!(_lerpSpeed >= 0.f && _lerpSpeed <= 1.f)) {
        return R::Failure("_lerpSpeed must be between 0 and 1");
    }
    return R::Success();
}

void CameraController::Awake() {
    _targets.reserve(16);
    _mainCamera.Reset(Engine::Render::Camera::Main());
    Own(Data::Hub::LevelGenerationCompleted.Subscribe([this] { SetupLevel(); }));
    Own(Data::Hub::LevelComplete.Subscribe([this] { RemoveAllTargets(); }));
    Own(Data::Hub::LevelFailed.Subscribe([this] { RemoveAllTargets(); }));
    Own(Data::Hub::EnemyDied.Subscribe([this](Enemies::Enemy* enemy) {
        if (enemy != nullptr) {
            RemoveTarget(*enemy);
        }
    }));
}

void CameraController::SetupLevel() {
    Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    _levelManager.Reset(manager);
    // Must come before the new subscription: otherwise each generated level would add another
    // handler, and a scene without a manager would keep listening to the old one.
    _disposables.Clear(); // the previous level's manager
    RemoveAllTargets();
    if (manager == nullptr) {
        return;
    }
    // The point that is already current is targeted directly, so a level has its targets without
    // waiting for the first change of control point.
    TargetEnemiesOf(manager->CurrentControlPoint());
    _disposables.Own(manager->ControlPointChanged.Subscribe([this](Levels::ControlPoint* point) {
        RemoveAllTargets();
        TargetEnemiesOf(point);
    }));
}

void CameraController::TargetEnemiesOf(const Levels::ControlPoint* point) {
    if (point == nullptr) {
        return;
    }
    for (const Engine::Weak<Enemies::Enemy>& entry : point->AllEnemies()) {
        Enemies::Enemy* enemy = entry.Get();
        if (enemy != nullptr && enemy->IsAlive()) {
            AddTarget(*enemy);
        }
    }
}

void CameraController::OnEnable() {
    SyncFixedUpdate();
}

// Stops the step and resets the flag by hand, while the targets are kept. SyncFixedUpdate in
// OnEnable then sees a difference and restarts the step if any targets remain.
void CameraController::OnDisable() {
    UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    _fixedUpdating = false;
}

// An enemy that is already known is left alone, so calling this twice for one enemy gives it one
// entry and one place in the group.
void CameraController::AddTarget(Enemies::Enemy& enemy) {
    const Enemies::EnemyBody* body = enemy.Body();
    Engine::Transform* spine = body != nullptr ? body->MiddleSpine() : nullptr;
    const bool known = std::any_of(_targets.begin(), _targets.end(),
                                   [&](const Target& t) { return t.Enemy.Get() == &enemy; });
    if (spine == nullptr || known) {
        return;
    }
    _targets.push_back(
        {Engine::Weak<Enemies::Enemy>(&enemy), Engine::Weak<Engine::GameObject>(&spine->Owner())});
    if (Engine::CameraRig::TargetGroup* group = _targetGroup.Get()) {
        // The weight of 1 is only a start value; UpdateWeights replaces it on the next step that
        // has a player and a camera.
        group->AddTarget(spine->Owner(), 1.f);
    }
    SyncFixedUpdate();
}

void CameraController::RemoveTarget(const Enemies::Enemy& enemy) {
    Engine::CameraRig::TargetGroup* group = _targetGroup.Get();
    std::erase_if(_targets, [&](const Target& t) {
        if (t.Enemy.Get() != &enemy) {
            return false;
        }
        // The spine may be gone before its enemy is removed. The group is then not told, but the
        // entry is still erased.
        if (Engine::GameObject* spine = t.Spine.Get(); spine != nullptr && group != nullptr) {
            group->RemoveTarget(*spine);
        }
        return true;
    });
    SyncFixedUpdate();
}

void CameraController::RemoveAllTargets() {
    _targets.clear();
    if (Engine::CameraRig::TargetGroup* group = _targetGroup.Get()) {
        group->RemoveAllTargets();
    }
    SyncFixedUpdate();
}

// Runs at the start of a step, before the targets are read. If the last target goes, this stops
// the step from within, and the caller returns on the empty list.
void CameraController::DropLostTargets() {
    // Enemies destroyed with their level, without dying first.
    const auto lost = [](const Target& t) { return !t.Enemy || !t.Spine; };
    if (std::any_of(_targets.begin(), _targets.end(), lost)) {
        std::erase_if(_targets, lost);
        SyncFixedUpdate();
    }
}

// Acts only when the wanted state differs from _fixedUpdating, so repeated calls register the step
// once. With two targets, removing one changes nothing; removing the second stops the step.
void CameraController::SyncFixedUpdate() {
    const bool wanted = !_targets.empty() && IsActiveAndEnabled();
    if (wanted == _fixedUpdating) {
        return;
    }
    _fixedUpdating = wanted;
    if (wanted) {
        UpdateSys::UpdateSystemExt::StartFixedUpdate(this);
    } else {
        UpdateSys::UpdateSystemExt::StopFixedUpdate(this);
    }
}

// The main camera is remembered weakly and looked up again once the remembered one is gone, so the
// result can be null when there is none.
Engine::Render::Camera* CameraController::MainCamera() {
    Engine::Render::Camera* camera = _mainCamera.Get();
    if (camera == nullptr) {
        camera = Engine::Render::Camera::Main();
        _mainCamera.Reset(camera);
    }
    return camera;
}

void CameraController::OnSystemFixedUpdate(float) {
    DropLostTargets();
    const PlayerController* player = _player.Get();
    Engine::GameObject* cameraObject = _camera.Get();
    if (_targets.empty() || player == nullptr || cameraObject == nullptr) {
        return;
    }
    const glm::vec3 playerPosition = player->Position();
    UpdateWeights(playerPosition);
    Engine::Transform& camera = cameraObject->GetTransform();
    // The view is tested only while aiming. As soon as all targets are visible again, the camera
    // starts easing back to rest, even with aiming on.
    if (_isAiming && !AllTargetsInView()) {
        Aim(camera, playerPosition);
    } else {
        // Each step covers a share of what is left: at _lerpSpeed 0.1, a camera 40 degrees off
        // goes to 36, then 32.4. The result feeds the next step, so it is normalized to keep
        // rounding errors from building up.
        camera.SetLocalRotation(
            glm::normalize(glm::slerp(camera.LocalRotation(), _zeroRotation, _lerpSpeed)));
    }
}

void CameraController::UpdateWeights(const glm::vec3& player) {
    Engine::CameraRig::TargetGroup* group = _targetGroup.Get();
    if (group == nullptr) {
        return;
    }
    for (const Target& t : _targets) {
        if (Engine::GameObject* spine = t.Spine.Get()) {
            // The weight has no upper cap: a spine 2.5 units away gets 200, one 20 units away gets
            // 25.
            group->UpdateWeight(*spine, WeightAt(glm::distance(player, spine->GetTransform().Position())));
        }
    }
}

bool CameraController::AllTargetsInView() {
    const Engine::Render::Camera* camera = MainCamera();
    if (camera == nullptr) {
        return true; // nothing to judge the view by
    }
    for (const Target& t : _targets) {
        const Engine::GameObject* spine = t.Spine.Get();
        if (spine == nullptr) {
            continue;
        }
        const glm::vec3 v = camera->WorldToViewportPoint(spine->GetTransform().Position());
        // The bounds are strict, so a spine exactly on the edge, at x = 1, counts as out of view.
        // So does one with z at or below 0, even if its x and y lie inside.
        if (!(v.x > 0.f && v.x < 1.f && v.y > 0.f && v.y < 1.f && v.z > 0.f)) {
            return false;
        }
    }
    return true;
}

void CameraController::Aim(Engine::Transform& camera, const glm::vec3& player) {
    glm::vec3 aim(0.f);
    if (_aimToNearest) {
        // A distance is never negative, so -1 marks that no target has been measured yet and the
        // first live spine is taken.
        float nearest = -1.f;
        for (const Target& t : _targets) {
            if (const Engine::GameObject* spine = t.Spine.Get()) {
                const glm::vec3 at = spine->GetTransform().Position();
                const float d = glm::distance(player, at);
                if (nearest < 0.f || d < nearest) { // strictly nearer: the first wins a tie
                    nearest = d;
                    aim = at;
                }
            }
        }
    } else if (const Engine::CameraRig::TargetGroup* group = _targetGroup.Get()) {
        aim = group->Center();
    }
    const glm::vec3 from = camera.Position();
    // Only x and z enter, so differences in height have no effect on the turn. The vec2's y holds
    // the world z from here on.
    const glm::vec2 direction(aim.x + _offset.x - from.x, aim.z + _offset.z - from.z);
    const glm::vec3 forward = camera.Forward();
    const glm::vec2 heading(forward.x, forward.z);
    if (!(glm::length(direction) > 1e-6f) || !(glm::length(heading) > 1e-6f)) {
        return; // the aim point straight above or below, or the camera looking straight down: no heading
    }
    // Turning about the vertical axis only: for a level camera this is the turn towards the rotation
    // looking along `direction`, and a camera pitched by design keeps its pitch.
    const float current = std::atan2(-heading.x, -heading.y);
    // Both angles are measured from the -Z axis and grow towards -X: a direction of (0, -1) gives
    // 0, and (-1, 0) gives 90 degrees.
    const float target = std::atan2(-direction.x, -direction.y);
    // Brings the difference into the half turn either way, so the camera takes the short way
    // round. From 170 to -170 degrees the plain difference is -340; the remainder is 20.
    const float turn = std::remainder(target - current, 2.f * glm::pi<float>());
    // The yaw is multiplied on the left, which turns about the world's vertical axis rather than
    // the camera's own tilted one. A turn of 20 degrees at _lerpSpeed 0.25 moves 5 degrees in this
    // step.
    camera.SetRotation(
        glm::normalize(glm::angleAxis(turn * _lerpSpeed, glm::vec3(0.f, 1.f, 0.f)) * camera.Rotation()));
}

} // namespace Player

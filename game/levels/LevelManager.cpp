/*
 * Drives a level along its path by events. Start gathers the control points, wires up the player
 * and each point, and publishes the first point as current; only then does it listen for
 * LevelStarted and LevelFailed. From there the player's arrival activates the current point, that
 * point's Passed signal leads to OnPlatformPassed, and ContinueAfterDelay moves the index, the
 * progress and the player on. The current index and the weak pointer to the current point change
 * together in SetCurrentControlPoint, and the handlers judge events by them.
 */
#include "game/levels/LevelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Hub.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyMovement.h"
#include "game/levels/ControlPoint.h"
#include "game/player/PlayerController.h"

#include <string>

namespace Levels {

using Engine::Result;

// Walks the tree depth first, a parent before its children and siblings in child order; that order
// becomes the play order. An inactive object cuts off its whole subtree, while a disabled
// ControlPoint is left out itself but its children are still searched. Results are appended, so
// the caller passes an empty vector.
void LevelManager::CollectControlPoints(const Engine::GameObject& root, std::vector<ControlPoint*>& out) {
    if (!root.ActiveSelf()) {
        return;
    }
    if (ControlPoint* point = root.GetComponent<ControlPoint>(); point != nullptr && point->Enabled()) {
        out.push_back(point);
    }
    const Engine::Transform& t = root.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        CollectControlPoints(t.Child(i)->Owner(), out);
    }
}

// Collects points with the same walk as FindControlPoints, so the check and the running level
// agree on which points count and which is last.
Result<void> LevelManager::Validate() const {
    const Engine::Spline::SplinePath* path = _spline.Get();
    if (path == nullptr) {
        return Result<void>::Failure("_spline: the level has no path");
    }
    std::vector<ControlPoint*> points;
    CollectControlPoints(path->Owner(), points);
    if (points.size() < 2) {
        // A finish alone only ever publishes progress 0: the level could never be won.
        return Result<void>::Failure("_spline: the path holds " + std::to_string(points.size()) +
                                     " control points; a level needs at least two (the last one the finish)");
    }
    std::vector<Enemies::Enemy*> enemies;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // One vector serves all points: without the clear, a point with no content root would
        // inherit the enemies of the point before it.
        enemies.clear();
        if (const Engine::GameObject* content = points[i]->ContentRoot()) {
            ControlPoint::CollectEnemies(*content, enemies);
        }
        // With 3 points only i = 2 is last. A point without a content root counts as having no
        // enemies, so it passes here as the finish and fails anywhere else.
        const bool last = i + 1 == points.size();
        if (!last && enemies.empty()) {
            return Result<void>::Failure("control point '" + points[i]->Owner().Name() + "' (" +
                                         std::to_string(i + 1) + " of " + std::to_string(points.size()) +
                                         ") has no enemies: only the last point may be the finish");
        }
        if (last && !enemies.empty()) {
            return Result<void>::Failure("control point '" + points[i]->Owner().Name() +
                                         "': the last point must be the finish, without enemies");
        }
    }
    if (Engine::FindObjectOfType<Player::PlayerController>() == nullptr) {
        return Result<void>::Failure(
            "no PlayerController in the loaded scenes: the main scene holds the player");
    }
    return Result<void>::Success();
}

// With 4 points the values run 0, 1/3, 2/3, 1: indices 1 and 2 each add a third, and index 3 takes
// the early return. LevelProgressHandler tests for progress >= 1, so a sum ending just below 1
// would keep the level from being won. The early return also keeps a count of 1 away from the
// division for any index from 0 up.
float LevelManager::NextProgress(float progress, int controlPointCount, int nextIndex) {
    if (nextIndex + 1 >= controlPointCount) {
        return 1.0f;
    }
    return progress + 1.0f / static_cast<float>(controlPointCount - 1);
}

void LevelManager::Start() {
    _mainCamera.Reset(Engine::Render::Camera::Main());
    // Publishing 0 also overwrites the progress that LevelProgressHandler still holds from the
    // level before, which is 1 after a win.
    ResetProgress();
    InitialzieLevel();
    Own(Data::Hub::LevelStarted.Subscribe([this] {
        // The current point is looked up when the event arrives, not captured here, and is null if
        // its object is gone.
        if (ControlPoint* point = _currentControlPoint.Get()) {
            point->Activate();
        }
    }));
    Own(Data::Hub::LevelFailed.Subscribe([this] { OnLevelFailed(); }));
}

void LevelManager::ResetProgress() {
    _progress = 0.0f;
    Data::Hub::LevelProgressChanged.Publish(_progress);
}

// The order matters: InitializeControlPoints loops over the points found first and hands each one
// the player found second. The first point is made current last, so listeners to
// ControlPointChanged meet a level that is already set up.
void LevelManager::InitialzieLevel() {
    FindControlPoints();
    FindAndSetupPlayer();
    InitializeControlPoints();
    if (!_controlPoints.empty()) {
        SetCurrentControlPoint(0);
    }
}

void LevelManager::FindControlPoints() {
    _controlPoints.clear();
    if (const Engine::Spline::SplinePath* path = _spline.Get()) {
        std::vector<ControlPoint*> points;
        CollectControlPoints(path->Owner(), points);
        // The raw pointers are turned into weak ones here, which is why later code checks each
        // point for null.
        _controlPoints.assign(points.begin(), points.end());
    }
}

void LevelManager::FindAndSetupPlayer() {
    Player::PlayerController* player = Engine::FindObjectOfType<Player::PlayerController>();
    _player.Reset(player);
    if (player == nullptr) {
        return; // refused at load; nothing to drive
    }
    player->SetSpline(_spline.Get());
    Own(player->ControlPointReached().Subscribe(
        [this](Player::IControlPoint* point) { OnPlayerReachedControlPoint(point); }));
}

void LevelManager::InitializeControlPoints() {
    for (std::size_t i = 0; i < _controlPoints.size(); ++i) {
        ControlPoint* point = _controlPoints[i].Get();
        if (point == nullptr) {
            continue;
        }
        point->Init(_player.Get(), _mainCamera.Get());
        // Passed carries no sender, so OnPlatformPassed takes the signal to concern the current
        // point, whichever point raised it.
        Own(point->Passed.Subscribe([this] { OnPlatformPassed(); }));
        if (i > 0) {
            point->ToggleContent(false); // hidden until it becomes current
        }
    }
}

// The index must lie between 0 and the point count minus 1, since the element access is unchecked.
// Both fields are set before publishing, so a listener that asks for the current point or its
// index gets the new one.
void LevelManager::SetCurrentControlPoint(int index) {
    _currentControlPointIndex = index;
    _currentControlPoint = _controlPoints[static_cast<std::size_t>(index)];
    ControlPointChanged.Publish(_currentControlPoint.Get());
}

// Arrival at a point other than the current one just sends the player on. This test comes before
// the failure test, so after a loss the player still passes other points and comes to rest at the
// current one.
void LevelManager::OnPlayerReachedControlPoint(Player::IControlPoint* reached) {
    ControlPoint* current = _currentControlPoint.Get();
    Player::PlayerController* player = _player.Get();
    if (current == nullptr || reached != static_cast<Player::IControlPoint*>(current)) {
        if (player != nullptr) {
            player->ContinueMovement(); // the player stops only at the current point
        }
        return;
    }
    if (_levelFailed) {
        return; // a lost level activates nothing more: no enemies run, no finish is celebrated
    }
    current->Activate();
    // The previous content is hidden only on arrival, so it stays in place while the player
    // travels away from it.
    DisablePreviousContent();
}

void LevelManager::DisablePreviousContent() {
    // The first point has no predecessor; at index 3, point 2 is hidden.
    if (_currentControlPointIndex > 0) {
        if (ControlPoint* previous =
                _controlPoints[static_cast<std::size_t>(_currentControlPointIndex - 1)].Get()) {
            previous->ToggleContent(false);
        }
    }
}

void LevelManager::OnPlatformPassed() {
    if (_levelFailed) {
        return;
    }
    // The finish ends the chain: no delay and no further progress, because the progress already
    // became 1 when the finish was made current.
    if (CurrentControlPointIsFinish()) {
        Data::Hub::PlayerFinished.Publish();
        return;
    }
    StartRoutine(ContinueAfterDelay());
}

// Runs in a fixed order after the wait: progress, current point, content, player. The player moves
// last because an arrival is compared with the current point; if that were still the old one, the
// player would be sent straight past the new one.
Engine::Routine LevelManager::ContinueAfterDelay() {
    co_await Engine::WaitForSeconds(_continueDelay);
    const int next = _currentControlPointIndex + 1;
    _progress = NextProgress(_progress, ControlPointCount(), next);
    Data::Hub::LevelProgressChanged.Publish(_progress);
    SetCurrentControlPoint(next);
    if (ControlPoint* point = _currentControlPoint.Get()) {
        point->ToggleContent(true);
    }
    if (Player::PlayerController* player = _player.Get()) {
        player->ContinueMovement();
    }
}

void LevelManager::OnLevelFailed() {
    // Nothing in this class clears the flag again, so from here on arrivals activate nothing and
    // passed points lead nowhere.
    _levelFailed = true;
    StopActiveEnemies();
}

void LevelManager::StopActiveEnemies() {
    ControlPoint* current = _currentControlPoint.Get();
    // Validate requires the finish to be without enemies, so there is nothing to stop there.
    if (current == nullptr || CurrentControlPointIsFinish()) {
        return;
    }
    for (const Engine::Weak<Enemies::Enemy>& weak : current->AllEnemies()) {
        // Enemies already gone and enemies without a movement component are skipped.
        if (Enemies::Enemy* enemy = weak.Get()) {
            if (Enemies::EnemyMovement* movement = enemy->Movement()) {
                movement->Stop();
            }
        }
    }
}

} // namespace Levels

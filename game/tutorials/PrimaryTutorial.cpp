/*
 * Runs the first-level hints as a small state machine fed by hub events. A started level activates
 * it, and a won, lost or left level deactivates it; in between, two flags, soul being pulled and
 * power running, decide what each frame does. Frames either move the marker to the nearest living
 * enemy or, under a power, watch the hand panels for a pointer. The first pointer seen there ends
 * the tutorial, drops the subscriptions and stores the passed flag. SyncUpdate must follow each
 * change of _active so that frame registration keeps in step.
 */
#include "game/tutorials/PrimaryTutorial.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/hands/HandInput.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/TrackTargetUI.h"

#include <glm/geometric.hpp>

namespace Tutorials {
namespace {

// Where the marker points at: the enemy's chest, or its feet when it has no body to show.
glm::vec3 MarkPoint(const Enemies::Enemy& enemy) {
    const Enemies::EnemyBody* body = enemy.Body();
    const Engine::Transform* spine = body != nullptr ? body->MiddleSpine() : nullptr;
    return spine != nullptr ? spine->Position() : enemy.GetTransform().Position();
}

bool IsLiving(const Enemies::Enemy* enemy) {
    return enemy != nullptr && enemy->IsAlive();
}

} // namespace

Engine::Result<void> PrimaryTutorial::Validate() const {
    using R = Engine::Result<void>;
    if (!_tapToGrabSoulUI) {
        return R::Failure("_tapToGrabSoulUI is not set: name the marker's TrackTargetUI");
    }
    if (!_dragToFightUI) {
        return R::Failure("_dragToFightUI is not set: name the drag hint's object");
    }
    if (!_leftHandInput || !_rightHandInput) {
        return R::Failure("_leftHandInput and _rightHandInput must name the two hand panels' HandInput");
    }
    return R::Success();
}

void PrimaryTutorial::Start() {
    ShowMarker(false);
    ShowDragHint(false);
    // Both hints are hidden before this check, so a player who has passed sees neither, and with
    // no subscriptions _active stays false.
    if (!Profile::PlayerProfile::PrimaryTutorialPassed()) {
        SubscribeToEvents();
    }
}

void PrimaryTutorial::OnEnable() {
    SyncUpdate();
}

void PrimaryTutorial::OnDisable() {
    SyncUpdate();
}

// Registered for frames only while a level runs with the hints and the component is enabled.
void PrimaryTutorial::SyncUpdate() {
    const bool wanted = _active && IsActiveAndEnabled();
    // _updating remembers the last request, so StartUpdate and StopUpdate are called only on a
    // real change, however often the enable and level events overlap.
    if (wanted == _updating) {
        return;
    }
    _updating = wanted;
    if (wanted) {
        UpdateSys::UpdateSystemExt::StartUpdate(this);
    } else {
        UpdateSys::UpdateSystemExt::StopUpdate(this);
    }
}

void PrimaryTutorial::SubscribeToEvents() {
    using Data::Hub;
    _disposables.Own(Hub::LevelStarted.Subscribe([this] { OnLevelStarted(); }));
    _disposables.Own(Hub::LevelComplete.Subscribe([this] { Deactivate(); }));
    _disposables.Own(Hub::LevelFailed.Subscribe([this] { Deactivate(); }));
    _disposables.Own(Hub::RequestLobbyTransition.Subscribe([this] { Deactivate(); }));
    _disposables.Own(Hub::PlayerBeganToPullSoul.Subscribe([this] { OnPlayerBeganToPullSoul(); }));
    _disposables.Own(Hub::PlayerAbsorbedSoul.Subscribe([this] {
        // Only the flag changes: tracking resumes, but the marker stays hidden until
        // OnPlayerDisabledPower or the next level shows it.
        if (_active) {
            _playerIsPullingSoul = false;
        }
    }));
    _disposables.Own(Hub::PlayerActivatedPower.Subscribe([this] { OnPlayerActivatedPower(); }));
    _disposables.Own(Hub::PlayerDisabledPower.Subscribe([this] { OnPlayerDisabledPower(); }));
}

void PrimaryTutorial::OnLevelStarted() {
    Levels::LevelManager* manager = Engine::FindObjectOfType<Levels::LevelManager>();
    // Looked up anew for each level, since the manager and player of the previous one may be gone.
    // A null manager leaves both references empty, and TrackNearestEnemy then does nothing.
    _levelManager.Reset(manager);
    _player.Reset(manager != nullptr ? manager->Player() : nullptr);
    // Deactivate leaves these two flags as they were, so a level that ended in the middle of a
    // pull or a power would otherwise pass its state on to this one.
    _playerIsPullingSoul = false;
    _playerPowerIsActive = false;
    Activate();
}

void PrimaryTutorial::Activate() {
    _active = true;
    ShowMarker(true);
    TrackNearestEnemy(); // over the enemy from the first drawn frame, not where it last stood
    SyncUpdate();
}

void PrimaryTutorial::Deactivate() {
    // Cleared before SyncUpdate, which reads it to decide whether to stop the frames.
    _active = false;
    ShowMarker(false);
    ShowDragHint(false);
    SyncUpdate();
}

void PrimaryTutorial::OnPlayerBeganToPullSoul() {
    if (!_active) {
        return;
    }
    ShowMarker(false);
    _playerIsPullingSoul = true;
}

void PrimaryTutorial::OnPlayerActivatedPower() {
    if (!_active) {
        return;
    }
    ShowDragHint(true);
    _playerPowerIsActive = true;
}

void PrimaryTutorial::OnPlayerDisabledPower() {
    if (!_active) {
        return;
    }
    ShowDragHint(false);
    // The power ended without a fight, so the hints go back to the first step and the marker
    // returns.
    ShowMarker(true);
    _playerIsPullingSoul = false;
    _playerPowerIsActive = false;
}

void PrimaryTutorial::OnSystemUpdate(float) {
    // The power is tested first, so it wins over a pull flag that is still set. While a soul is
    // pulled with no power running, the frame does nothing.
    if (_playerPowerIsActive) {
        if (CheckIfPlayerStartedFight()) {
            OnTutorialPassed();
        }
    } else if (!_playerIsPullingSoul) {
        TrackNearestEnemy();
    }
}

bool PrimaryTutorial::CheckIfPlayerStartedFight() {
    const Hands::HandInput* right = _rightHandInput.Get();
    const Hands::HandInput* left = _leftHandInput.Get();
    // One hand is enough, and a hand input that is gone counts as having no pointer.
    return (right != nullptr && right->HasPointer()) || (left != nullptr && left->HasPointer());
}

void PrimaryTutorial::TrackNearestEnemy() {
    const Levels::LevelManager* manager = _levelManager.Get();
    const Player::PlayerController* player = _player.Get();
    UI::TrackTargetUI* marker = _tapToGrabSoulUI.Get();
    if (manager == nullptr || player == nullptr || marker == nullptr) {
        return;
    }
    // With no living enemy (between control points) the marker stays where it was.
    if (const Enemies::Enemy* enemy = FindNearestEnemy(manager->CurrentControlPoint(), player->Position())) {
        marker->TrackPosition(MarkPoint(*enemy));
    }
}

Enemies::Enemy* PrimaryTutorial::FindNearestEnemy(const Levels::ControlPoint* point, const glm::vec3& from) {
    if (point == nullptr || point->AllEnemies().empty()) {
        return nullptr;
    }
    const auto& enemies = point->AllEnemies();
    // The first entry is taken unchecked as the starting candidate; it may be null or dead, which
    // the loop and the final return allow for.
    Enemies::Enemy* best = enemies.front().Get();
    float bestDistance = best != nullptr ? glm::distance(MarkPoint(*best), from) : 0.0f;
    for (std::size_t i = 1; i < enemies.size(); ++i) {
        Enemies::Enemy* enemy = enemies[i].Get();
        if (!IsLiving(enemy)) {
            continue;
        }
        const float distance = glm::distance(MarkPoint(*enemy), from);
        // Example: a dead first enemy at 2, then living ones at 9 and 5. The 9 wins because the
        // best is not living, then 5 wins as the nearer, and the dead enemy's 2 no longer matters.
        if (distance < bestDistance || !IsLiving(best)) {
            best = enemy;
            bestDistance = distance;
        }
    }
    // Catches a list where no living enemy replaced a dead or null first entry.
    return IsLiving(best) ? best : nullptr;
}

void PrimaryTutorial::OnTutorialPassed() {
    // Called from OnSystemUpdate, so this stops the frame updates from within one. Disposing the
    // subscriptions then keeps a later LevelStarted from bringing the hints back in this session,
    // while the profile flag covers later ones.
    Deactivate();
    _disposables.Dispose();
    Profile::PlayerProfile::SetPrimaryTutorialPassed(true);
}

void PrimaryTutorial::ShowMarker(bool state) {
    if (UI::TrackTargetUI* marker = _tapToGrabSoulUI.Get()) {
        marker->Toggle(state);
    }
}

void PrimaryTutorial::ShowDragHint(bool state) {
    if (Engine::GameObject* hint = _dragToFightUI.Get()) {
        hint->SetActive(state);
    }
}

} // namespace Tutorials

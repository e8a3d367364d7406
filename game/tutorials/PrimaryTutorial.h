#pragma once
// The first-level hints: a marker over the nearest living enemy of the current control point
// ("tap it to grab its soul"), hidden while a soul is pulled, and once a power runs a drag hint
// ("hold and drag to fight"). Holding or dragging on either hand panel while the power runs passes
// the tutorial for good: the profile keeps the flag and later runs never subscribe. It only shows
// hints; it never pauses the game or blocks input.
//
// Soul and power events count only while a level is running: a power ending after the level was
// won or lost (or left) must not bring the marker back over the win or fail screen.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Result.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"

#include <glm/vec3.hpp>

namespace Enemies {
class Enemy;
}
namespace Hands {
class HandInput;
}
namespace Levels {
class ControlPoint;
class LevelManager;
} // namespace Levels
namespace Player {
class PlayerController;
}
namespace UI {
class TrackTargetUI;
}

namespace Tutorials {

class PrimaryTutorial : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_tapToGrabSoulUI", &PrimaryTutorial::_tapToGrabSoulUI)
            .Field("_dragToFightUI", &PrimaryTutorial::_dragToFightUI)
            .Field("_leftHandInput", &PrimaryTutorial::_leftHandInput)
            .Field("_rightHandInput", &PrimaryTutorial::_rightHandInput);
    }
    Engine::Result<void> Validate() const;

    // The living enemy of `point` nearest to `from` (by its middle spine), or null. A dead or gone
    // enemy first in the list gives way to the first living one whatever its distance; ties keep
    // the earlier enemy.
    static Enemies::Enemy* FindNearestEnemy(const Levels::ControlPoint* point, const glm::vec3& from);

    // A level is running with the tutorial's hints (not yet passed).
    bool IsActive() const { return _active; }

    void OnSystemUpdate(float deltaTime) override;

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SyncUpdate();
    void SubscribeToEvents();
    void OnLevelStarted();
    void Activate();
    void Deactivate();
    void OnPlayerBeganToPullSoul();
    void OnPlayerActivatedPower();
    void OnPlayerDisabledPower();
    bool CheckIfPlayerStartedFight();
    void TrackNearestEnemy();
    void OnTutorialPassed();
    void ShowMarker(bool state);
    void ShowDragHint(bool state);

    Engine::Weak<UI::TrackTargetUI> _tapToGrabSoulUI;
    Engine::Weak<Engine::GameObject> _dragToFightUI;
    Engine::Weak<Hands::HandInput> _leftHandInput;
    Engine::Weak<Hands::HandInput> _rightHandInput;

    Engine::DisposableGroup _disposables;
    Engine::Weak<Levels::LevelManager> _levelManager;
    Engine::Weak<Player::PlayerController> _player;
    bool _playerIsPullingSoul = false;
    bool _playerPowerIsActive = false;
    bool _active = false;
    bool _updating = false;
};

} // namespace Tutorials

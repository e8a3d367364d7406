#pragma once
// Runs one level: attaches the player to the level's path, and for each control point in turn
// activates it, waits until it is cleared, waits the continue delay, raises the level progress,
// makes the next point current and lets the player move on. Clearing the point before the finish
// raises the progress to 1; reaching the finish publishes PlayerFinished.
//
// Checked at load: a path, at least two control points, enemies at every point but the last, the
// finish (a point without enemies) last, and a player in the loaded scenes.
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Routine.h"
#include "engine/core/Stream.h"
#include "engine/core/Weak.h"
#include "engine/spline/SplinePath.h"

#include <vector>

namespace Engine::Render {
class Camera;
}
namespace Player {
class IControlPoint;
class PlayerController;
} // namespace Player

namespace Levels {

class ControlPoint;

class LevelManager : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_continueDelay", &LevelManager::_continueDelay).Field("_spline", &LevelManager::_spline);
    }
    Engine::Result<void> Validate() const;

    // The progress published when the point at `nextIndex` becomes current after `progress`: one
    // more 1 / (count - 1) step in single precision, and exactly 1 once the next point is the
    // finish (the summed steps can end just below 1, 13 points for one).
    static float NextProgress(float progress, int controlPointCount, int nextIndex);

    Engine::Stream<ControlPoint*> ControlPointChanged;

    Player::PlayerController* Player() const { return _player.Get(); }
    ControlPoint* CurrentControlPoint() const { return _currentControlPoint.Get(); }
    int CurrentControlPointIndex() const { return _currentControlPointIndex; }
    bool CurrentControlPointIsFinish() const {
        return static_cast<int>(_controlPoints.size()) == _currentControlPointIndex + 1;
    }
    int ControlPointCount() const { return static_cast<int>(_controlPoints.size()); }
    float Progress() const { return _progress; }
    bool LevelFailed() const { return _levelFailed; }

    void SetCurrentControlPoint(int index);
    void SetStartControlPoint() { SetCurrentControlPoint(0); }

    // The control points on or below `path` that data would find, in hierarchy order.
    static void CollectControlPoints(const Engine::GameObject& root, std::vector<ControlPoint*>& out);

protected:
    void Start() override;

private:
    void ResetProgress();
    void InitialzieLevel();
    void FindControlPoints();
    void FindAndSetupPlayer();
    void InitializeControlPoints();
    void OnPlayerReachedControlPoint(Player::IControlPoint* point);
    void OnPlatformPassed();
    void DisablePreviousContent();
    void StopActiveEnemies();
    void OnLevelFailed();
    Engine::Routine ContinueAfterDelay();

    float _continueDelay = 1.0f;
    Engine::Weak<Engine::Spline::SplinePath> _spline;

    std::vector<Engine::Weak<ControlPoint>> _controlPoints;
    Engine::Weak<ControlPoint> _currentControlPoint;
    int _currentControlPointIndex = 0;
    Engine::Weak<Player::PlayerController> _player;
    float _progress = 0.0f;
    bool _levelFailed = false;
    Engine::Weak<Engine::Render::Camera> _mainCamera;
};

} // namespace Levels

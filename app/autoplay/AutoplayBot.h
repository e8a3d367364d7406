#pragma once
// The game playing itself, for tests, benchmarks and designers. The bot plays as a player does,
// with fingers whose touches go into the event pump exactly as SDL's would: once a control point's
// fight starts it taps a living enemy to pull its soul, and while the power runs it holds both hand
// panels and drags until each aim sits on the densest group of enemies (or the nearest one).
// Each decision waits a human-like reaction delay drawn from the bot's own random source, seeded
// from the shared one's seed, so seeded runs repeat and the game draws the same numbers whether
// the bot plays or a replay of its touches does. While a power runs it aims first at the props a
// person would break (coin boxes, a hydrant with an enemy near it, a tower once enemies crowd its
// point), through the same fingers; it gives up a prop it can't break within PropPatience. It goes through
// the screens with a finger of their own (ScreenSteps.h): Play, Continue (or now and then back-to-lobby) and
// Restart; and, once a run, visits the settings and answers the rate-us popup when it shows (MetaSteps.h).
//
// With a level count it plays that many levels, then writes its report (one JSON object per level)
// and ends the run; with several runs (Runs.h) it plays them again from the same profile under the
// next seed, and the report sums each level up over them. A level that makes no progress for HangSeconds of
// game time, or logs an error, ends the run at once with one error line naming the level and a non-zero exit
// code.
#include "app/autoplay/MetaSteps.h"
#include "app/autoplay/Runs.h"
#include "app/autoplay/ScreenSteps.h"
#include "app/autoplay/TutorialSteps.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "engine/platform/EventPump.h"
#include "game/core/Updatables.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

namespace Enemies {
class Enemy;
}
namespace Engine::Render {
class Camera;
}
namespace Envirnoment {
class Obstacle;
}
namespace Hands {
class AimHandController;
}
namespace Player {
class PlayerPowersController;
class SoulAbsorber;
} // namespace Player

namespace Levels {
class ControlPoint;
class LevelManager;
} // namespace Levels

namespace App {

struct AutoplaySettings {
    int Levels = 0;             // 0: play on until the run ends
    std::string ReportFile;     // empty: no report
    float ReactionDelay = 0.6f; // the mean; each reaction takes 0.6 to 1.4 times it
    float HangSeconds = 60.0f;
    bool Fights = true; // false: through the screens only, so the enemies win every level
    int Runs = 1;       // times the levels are played, each from the same profile under the next seed
};

struct AutoplayLevelReport {
    int Level = 0; // the one-based number the player sees
    std::string Scene;
    std::string Result;   // "won" or "lost"
    std::string Tutorial; // "passed", "shown" or "none"
    double Seconds = 0.0;
    int Points = 0;
    int Kills = 0;
    int Souls = 0;                        // souls pulled
    std::map<std::string, double> Powers; // power id -> seconds of attack with it
    std::int64_t CoinsBefore = 0;
    std::int64_t CoinsAfter = 0;
    int Props = 0;          // props of the level broken, by the bot or by what it set off
    std::int64_t Coins = 0; // coins credited during the level
    int Run = 1;            // one-based
};

class AutoplayBot : public Engine::Component, public UpdateSys::IUpdatable {
public:
    // `pump` takes the bot's touches; it must outlive the bot. Without one the bot only watches.
    void Configure(AutoplaySettings settings, Engine::Platform::EventPump* pump) {
        _settings = std::move(settings);
        _pump = pump;
    }

    // 0 while every level ended won or lost without an error line; 1 after a hang or an error.
    int ExitCode() const { return _exitCode; }
    const std::vector<AutoplayLevelReport>& Levels() const { return _levels; }
    // {"levels": [...], "summary": [...]}
    std::string ReportJson() const;

    void OnSystemUpdate(float deltaTime) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void Progressed();
    void Fail(const std::string& why);
    void EndLevel(const char* result);
    void Finish();
    void StartNextRun();
    // The prop a person would aim the running power at, or null: the one in aim while it stands
    // and its patience lasts, else the first coin box or hydrant wanted, then a tower, in view.
    const Envirnoment::Obstacle* ChooseProp(const Levels::ControlPoint& point,
                                            const Engine::Render::Camera& camera);
    bool WantsProp(const Levels::ControlPoint& point, const Envirnoment::Obstacle& prop, bool towers) const;

    // The finger: one touch, in drawable pixels with the origin at the bottom left.
    enum class Finger { Up, Tapping, Holding };
    struct FingerState {
        std::int64_t Id = 0; // SDL's finger id: far from any real device's
        Finger State = Finger::Up;
        glm::vec2 At{0.0f};
        Engine::Weak<Hands::AimHandController> Hand; // the hand whose panel it holds
    };
    static FingerState MakeFinger(std::int64_t id) {
        FingerState finger;
        finger.Id = id;
        return finger;
    }
    void Touch(FingerState& finger, Engine::Platform::EventPump::Touch touch, glm::vec2 screen);
    void Fight(const Levels::ControlPoint& point, float deltaTime);
    void LiftFingers();
    // The densest group's enemy (three or more close together), else the nearest; null if none
    // is alive in front of the camera.
    const Enemies::Enemy* ChooseTarget(const Levels::ControlPoint& point) const;
    double ReactionDelay();

    AutoplaySettings _settings;
    Engine::LogCapture _log;
    Engine::Subscription _managerWatch;
    Engine::Weak<Levels::LevelManager> _manager;
    AutoplayLevelReport _current;
    std::vector<AutoplayLevelReport> _levels;
    bool _levelRunning = false;
    bool _finished = false;
    double _lastProgress = 0.0;
    double _actAt = -1.0;
    Engine::Platform::EventPump* _pump = nullptr;
    Engine::Weak<Player::PlayerPowersController> _powers;
    Engine::Weak<Player::SoulAbsorber> _absorber;
    std::array<FingerState, 2> _fingers{MakeFinger(7001), MakeFinger(7002)};
    ScreenSteps _screens;
    FingerState _screenFinger = MakeFinger(7003);
    bool _screenTapDown = false;
    MetaSteps _meta;
    FingerState _metaFinger = MakeFinger(7004);
    std::vector<Hands::AimHandController*> _handsScratch; // kept so a frame allocates nothing
    double _liftAt = 0.0;
    Engine::Weak<Envirnoment::Obstacle> _prop; // the prop in aim
    double _propSince = 0.0;
    // Props this power run couldn't break (out of its reach, or proof against its element).
    std::vector<Engine::Weak<Envirnoment::Obstacle>> _propsGivenUp;
    std::vector<Envirnoment::Obstacle*> _propsScratch; // kept so a frame allocates nothing
    std::int64_t _lastBalance = 0;
    double _levelStart = 0.0;
    TutorialWatch _tutorial;
    RunStart _runStart;
    int _run = 0;                   // zero-based
    std::size_t _runFirstLevel = 0; // the run's first entry in _levels
    bool _nextRunPending = false;
    int _exitCode = 0;
};

} // namespace App

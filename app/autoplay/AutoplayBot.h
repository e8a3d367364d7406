#pragma once
// The game playing itself, for tests, benchmarks and designers. The bot goes the way a player
// does: it waits for each control point's fight to start, and after a reaction delay kills the
// point's enemies through the testers' Kill. Levels are started and left by whatever stands in
// the lobby's place.
//
// With a level count it plays that many levels, then writes its report (one JSON object per level)
// and ends the run. A level that makes no progress for HangSeconds of game time, or logs an error,
// ends the run at once with one error line naming the level and a non-zero exit code.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/core/Weak.h"
#include "game/core/Updatables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Levels {
class ControlPoint;
class LevelManager;
} // namespace Levels

namespace App {

struct AutoplaySettings {
    int Levels = 0;         // 0: play on until the run ends
    std::string ReportFile; // empty: no report
    float ReactionDelay = 0.6f;
    float HangSeconds = 60.0f;
};

struct AutoplayLevelReport {
    int Level = 0; // the one-based number the player sees
    std::string Scene;
    std::string Result; // "won" or "lost"
    double Seconds = 0.0;
    int Points = 0;
    int Kills = 0;
    std::int64_t CoinsBefore = 0;
    std::int64_t CoinsAfter = 0;
    int Props = 0;          // props of the level broken, by the bot or by what it set off
    std::int64_t Coins = 0; // coins credited during the level
};

class AutoplayBot : public Engine::Component, public UpdateSys::IUpdatable {
public:
    void Configure(AutoplaySettings settings) { _settings = std::move(settings); }

    // 0 while every level ended won or lost without an error line; 1 after a hang or an error.
    int ExitCode() const { return _exitCode; }
    const std::vector<AutoplayLevelReport>& Levels() const { return _levels; }
    // {"levels": [...]}
    std::string ReportJson() const;

    void OnSystemUpdate(float deltaTime) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void Progressed();
    void Fail(const std::string& why);
    void EndLevel(const char* result);
    void Finish();
    // Breaks the current point's props where a person would: every coin box, a hydrant with
    // enemies near it, a tower once enemies crowd its point. True if anything broke.
    bool BreakProps(const Levels::ControlPoint& point);

    AutoplaySettings _settings;
    Engine::LogCapture _log;
    Engine::Subscription _managerWatch;
    Engine::Weak<Levels::LevelManager> _manager;
    AutoplayLevelReport _current;
    std::vector<AutoplayLevelReport> _levels;
    bool _levelRunning = false;
    bool _finished = false;
    double _lastProgress = 0.0;
    double _killAt = -1.0;
    bool _propsTried = false;
    std::int64_t _lastBalance = 0;
    double _levelStart = 0.0;
    int _exitCode = 0;
};

} // namespace App

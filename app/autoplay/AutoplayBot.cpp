#include "app/autoplay/AutoplayBot.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/debug/DebugOptions.h"
#include "game/enemies/Enemy.h"
#include "game/environment/Box.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/environment/Obstacle.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/profile/PlayerProfile.h"

#include <fmt/format.h>
#include <fstream>

namespace App {
namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

void AutoplayBot::Awake() {
    using Data::Hub;
    using Profile::PlayerProfile;
    Own(Hub::GenerateLevel.Subscribe([this](const Data::Levels::LevelData* level) {
        _current = AutoplayLevelReport{};
        _current.Level = PlayerProfile::VisualLevelIndex() + 1;
        _current.Scene = level != nullptr ? level->SceneName() : std::string();
        Progressed();
    }));
    Own(Hub::LevelGenerationCompleted.Subscribe([this] {
        _managerWatch.Dispose();
        _manager.Reset(Engine::FindObjectOfType<Levels::LevelManager>());
        if (Levels::LevelManager* manager = _manager.Get()) {
            _managerWatch = manager->ControlPointChanged.Subscribe([this] {
                if (_levelRunning) {
                    ++_current.Points; // the one before it was passed
                }
                _killAt = -1.0;
                _propsTried = false;
                Progressed();
            });
        }
        Progressed();
    }));
    Own(Hub::LevelStarted.Subscribe([this] {
        _levelRunning = true;
        _levelStart = Engine::Time::GameTime();
        _current.CoinsBefore = PlayerProfile::SoftCurrency();
        _lastBalance = _current.CoinsBefore;
        Progressed();
    }));
    Own(Hub::SoftCurrencyChanged.Subscribe([this](std::int64_t balance) {
        // Only coins raise the balance during a level.
        if (_levelRunning && balance > _lastBalance) {
            _current.Coins += balance - _lastBalance;
        }
        _lastBalance = balance;
    }));
    Own(Hub::LevelProgressChanged.Subscribe([this] { Progressed(); }));
    Own(Hub::EnemyDied.Subscribe([this] {
        ++_current.Kills;
        Progressed();
    }));
    Own(Hub::LevelComplete.Subscribe([this] {
        ++_current.Points; // the finish
        EndLevel("won");
    }));
    Own(Hub::LevelFailed.Subscribe([this] { EndLevel("lost"); }));
    Own(Hub::RequestLobbyTransition.Subscribe([this] {
        if (_settings.Levels > 0 && static_cast<int>(_levels.size()) >= _settings.Levels) {
            Finish();
        }
        Progressed();
    }));
    Progressed();
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void AutoplayBot::OnDestroy() {
    _managerWatch.Dispose();
}

void AutoplayBot::Progressed() {
    _lastProgress = Engine::Time::GameTime();
}

void AutoplayBot::OnSystemUpdate(float) {
    if (_finished) {
        return;
    }
    if (const int errors = _log.Count(Engine::LogLevel::Error); errors > 0) {
        const std::vector<std::string> lines = _log.Texts(Engine::LogLevel::Error);
        Fail(fmt::format("logged an error: {}", lines.front()));
        return;
    }
    const double now = Engine::Time::GameTime();
    if (now - _lastProgress > _settings.HangSeconds) {
        Fail(fmt::format("made no progress for {:.0f} s of game time", _settings.HangSeconds));
        return;
    }
    const Levels::LevelManager* manager = _manager.Get();
    const Levels::ControlPoint* point = manager != nullptr ? manager->CurrentControlPoint() : nullptr;
    if (!_levelRunning || point == nullptr || !point->IsActivated()) {
        return;
    }
    if (_killAt < 0.0) {
        _killAt = now + _settings.ReactionDelay; // the fight started: react like a person would
    } else if (now >= _killAt) {
        // Props first; what they set off (a hydrant's water, a tower's discharge) gets a moment.
        const bool broke = !_propsTried && BreakProps(*point);
        _propsTried = true;
        if (!broke) {
            Debug::DebugOptions::Current().Kill();
        }
        _killAt = now + _settings.ReactionDelay; // enemies that survived get another go
    }
}

bool AutoplayBot::BreakProps(const Levels::ControlPoint& point) {
    const Engine::GameObject* root = point.ContentRoot();
    if (root == nullptr) {
        return false;
    }
    std::vector<Envirnoment::Obstacle*> props;
    root->GetComponentsInChildren(props);
    int living = 0;
    for (const Engine::Weak<Enemies::Enemy>& weak : point.AllEnemies()) {
        const Enemies::Enemy* enemy = weak.Get();
        living += enemy != nullptr && enemy->IsAlive() ? 1 : 0;
    }
    auto enemyNear = [&](const Engine::GameObject& prop, float reach) {
        for (const Engine::Weak<Enemies::Enemy>& weak : point.AllEnemies()) {
            const Enemies::Enemy* enemy = weak.Get();
            if (enemy != nullptr && enemy->IsAlive() &&
                glm::distance(enemy->GetTransform().Position(), prop.GetTransform().Position()) < reach) {
                return true;
            }
        }
        return false;
    };
    bool broke = false;
    auto hit = [&](Envirnoment::Obstacle& prop) {
        prop.TakeDamage(prop.CurrentHealth() * 1000.0f + 1000.0f, Data::ElementType::Other);
        broke = broke || prop.IsBroken();
    };
    // Hydrants before towers: the water makes the discharge deadly.
    for (Envirnoment::Obstacle* prop : props) {
        if (prop->IsBroken()) {
            continue;
        }
        if (dynamic_cast<Envirnoment::Box*>(prop) != nullptr ||
            (dynamic_cast<Envirnoment::Gidrant*>(prop) != nullptr && enemyNear(prop->Owner(), 6.0f))) {
            hit(*prop);
        }
    }
    for (Envirnoment::Obstacle* prop : props) {
        if (!prop->IsBroken() && living >= 2 &&
            dynamic_cast<Envirnoment::ElectricityTower*>(prop) != nullptr) {
            hit(*prop);
        }
    }
    return broke;
}

void AutoplayBot::EndLevel(const char* result) {
    if (!_levelRunning) {
        return;
    }
    _levelRunning = false;
    _current.Result = result;
    _current.Seconds = Engine::Time::GameTime() - _levelStart;
    _current.CoinsAfter = Profile::PlayerProfile::SoftCurrency();
    std::vector<Envirnoment::Obstacle*> props;
    Engine::FindObjectsOfType(props, true);
    for (const Envirnoment::Obstacle* prop : props) {
        _current.Props += prop->IsBroken() ? 1 : 0;
    }
    _levels.push_back(_current);
    Engine::Log::Info("autoplay: level {} ({}) {} in {:.1f} s, {} points, {} kills, {} props, {} coins",
                      _current.Level, _current.Scene, result, _current.Seconds, _current.Points,
                      _current.Kills, _current.Props, _current.Coins);
    _log.Clear();
    Progressed();
}

void AutoplayBot::Fail(const std::string& why) {
    _exitCode = 1;
    _log.Clear();
    Engine::Log::Error("autoplay: level {} ({}) {}", _current.Level, _current.Scene, why);
    Finish();
}

void AutoplayBot::Finish() {
    if (_finished) {
        return;
    }
    _finished = true;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    if (!_settings.ReportFile.empty()) {
        std::ofstream out(_settings.ReportFile, std::ios::trunc);
        out << ReportJson();
        if (!out) {
            _exitCode = 1;
            Engine::Log::Error("autoplay: the report can't be written to {}", _settings.ReportFile);
        }
    }
    Engine::Application::RequestQuit();
}

std::string AutoplayBot::ReportJson() const {
    std::string json = "{\"levels\": [";
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const AutoplayLevelReport& l = _levels[i];
        json += fmt::format(
            "{}\n  {{\"level\": {}, \"scene\": {}, \"result\": {}, \"seconds\": {:.3f}, \"points\": {}, "
            "\"kills\": {}, \"coins_before\": {}, \"coins_after\": {}, \"props\": {}, \"coins\": {}}}",
            i == 0 ? "" : ",", l.Level, JsonString(l.Scene), JsonString(l.Result), l.Seconds, l.Points,
            l.Kills, l.CoinsBefore, l.CoinsAfter, l.Props, l.Coins);
    }
    return json + "\n]}\n";
}

} // namespace App

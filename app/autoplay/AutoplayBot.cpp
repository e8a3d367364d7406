/*
 * Plays the game through injected touches and records how each level went. Hub events fill the
 * current level's report and mark progress, while the frame update checks for logged errors and
 * hangs, taps through the screens and, when a control point is active, steers the fight. EndLevel
 * stores a finished report; the next lobby transition then decides between another level, another
 * run from the captured start and the end. Finish writes the reports as JSON and asks the
 * application to quit, and a failure takes the same way out with exit code 1.
 */
#include "app/autoplay/AutoplayBot.h"

#include "app/autoplay/BotRandom.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/enemies/Enemy.h"
#include "game/environment/Box.h"
#include "game/environment/ElectricityTower.h"
#include "game/environment/Gidrant.h"
#include "game/environment/Obstacle.h"
#include "game/hands/AimHandController.h"
#include "game/hands/PowerHand.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelManager.h"
#include "game/player/PlayerPowersController.h"
#include "game/player/SoulAbsorber.h"
#include "game/profile/PlayerProfile.h"

#include <algorithm>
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

// Where on an enemy a person taps and aims: its chest, not its feet.
constexpr float ChestHeight = 1.1f;
// The finger covers this share of the aim's distance from its target per frame.
constexpr float DragGain = 0.25f;
// A prop still standing after this long in aim is out of the power's reach, or proof against it.
constexpr double PropPatience = 1.5;
// A hydrant's jets reach about this far: worth breaking once an enemy stands this close.
constexpr float HydrantCrowdDistance = 6.0f;

// The offset goes along the world's up axis, so an enemy that leans or lies still gets a point
// straight above its origin.
glm::vec3 Chest(const Enemies::Enemy& enemy) {
    return enemy.GetTransform().Position() + glm::vec3(0.0f, ChestHeight, 0.0f);
}

// The middle of a prop's collider, where its body is; its origin may sit at its foot.
glm::vec3 PropBody(const Envirnoment::Obstacle& prop) {
    const Engine::Transform& transform = prop.GetTransform();
    const auto* collider = prop.Owner().GetComponent<Engine::Physics::Collider>();
    // The collider's centre is in the prop's local space, hence the transform. A prop without a
    // collider on its own object falls back to its origin.
    return collider != nullptr ? transform.TransformPoint(collider->Center()) : transform.Position();
}

// Where the aim must sit for the hand's beam to strike `target`. The beam leaves the hand, not the
// eye, so the aim goes on the line from the beam's origin through the target, at the aim's own
// distance. Putting the aim's picture on the target's misses by the parallax between hand and eye
// whenever the aim sits far from the target's depth (often on a wide 3:4 screen).
glm::vec3 BeamAimFor(const Hands::AimHandController& controller, const Hands::Aim& aim, glm::vec3 target) {
    // A hand of another kind has no beam origin to correct for, so its aim goes straight to the
    // target.
    const auto* power = dynamic_cast<const Hands::PowerHand*>(controller.Hand());
    if (power == nullptr) {
        return target;
    }
    const glm::vec3 origin = power->RayOrigin();
    const float toTarget = glm::distance(origin, target);
    // Guards the division below when the target sits exactly on the beam's origin.
    if (toTarget <= 0.0f) {
        return target;
    }
    // With the target 10 units from the origin and the aim 4 units from it, the factor is 0.4 and
    // the result lies 4 units along the line to the target.
    return origin + (target - origin) * (glm::distance(origin, aim.TargetPosition()) / toTarget);
}

// The bot's own random stream, drawn from the shared source's seed.
void SeedBotStream() {
    // The constant is non-zero, so the bot's seed differs from the game's, yet the same game seed
    // gives the same bot stream and a run can be repeated.
    BotRandom::SetSeed(Engine::Random::Seed() ^ 0x9e3779b9u);
}

} // namespace

void AutoplayBot::Awake() {
    using Data::Hub;
    using Profile::PlayerProfile;
    // A new level starts from an empty report, so nothing counted for the one before leaks in.
    // Level and run are reported from 1: index 0 becomes 1.
    Own(Hub::GenerateLevel.Subscribe([this](const Data::Levels::LevelData* level) {
        _current = AutoplayLevelReport{};
        _current.Level = PlayerProfile::VisualLevelIndex() + 1;
        _current.Run = _run + 1;
        _current.Scene = level != nullptr ? level->SceneName() : std::string();
        Progressed();
    }));
    Own(Hub::LevelGenerationCompleted.Subscribe([this] {
        // The watch on the previous level's manager ends before the new one is looked up, so even
        // when no manager is found no old subscription stays behind.
        _managerWatch.Dispose();
        _manager.Reset(Engine::FindObjectOfType<Levels::LevelManager>());
        _powers.Reset(Engine::FindObjectOfType<Player::PlayerPowersController>());
        _absorber.Reset(Engine::FindObjectOfType<Player::SoulAbsorber>());
        if (Levels::LevelManager* manager = _manager.Get()) {
            _managerWatch = manager->ControlPointChanged.Subscribe([this] {
                // Changes before the level starts don't count. In a level with three points, the
                // changes to the second and third give 2, and the finish adds the last one in the
                // LevelComplete handler, making 3.
                if (_levelRunning) {
                    ++_current.Points; // the one before it was passed
                }
                // A negative value means that no reaction is scheduled yet; the frame update picks
                // a fresh delay once the new point is active. The chosen prop and the ones given
                // up belonged to the old point.
                _actAt = -1.0;
                _prop.Reset();
                _propsGivenUp.clear();
                Progressed();
            });
        }
        Progressed();
    }));
    Own(Hub::LevelStarted.Subscribe([this] {
        _levelRunning = true;
        _levelStart = Engine::Time::GameTime();
        _current.CoinsBefore = PlayerProfile::SoftCurrency();
        // Gains are measured from this balance, so coins received before the level started aren't
        // counted.
        _lastBalance = _current.CoinsBefore;
        _tutorial.LevelStarted();
        Progressed();
    }));
    Own(Hub::SoftCurrencyChanged.Subscribe([this](std::int64_t balance) {
        // Only coins raise the balance during a level.
        if (_levelRunning && balance > _lastBalance) {
            _current.Coins += balance - _lastBalance;
        }
        // Updated on a drop as well, so later gains count from the lower balance: 100 to 150, then
        // 120, then 130 adds 50, 0 and 10, and Coins ends at 60.
        _lastBalance = balance;
    }));
    Own(Hub::LevelProgressChanged.Subscribe([this] { Progressed(); }));
    Own(Hub::PlayerBeganToPullSoul.Subscribe([this](Enemies::Enemy*) {
        ++_current.Souls;
        Progressed();
    }));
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
        // Lost levels count as played too. The difference is the number finished in this run: with
        // 3 levels a run, the second starts at 3 and is over when the list holds 6. With Levels at
        // 0 the bot plays on.
        if (_settings.Levels > 0 && static_cast<int>(_levels.size() - _runFirstLevel) >= _settings.Levels) {
            if (_run + 1 < _settings.Runs) {
                _nextRunPending = true; // once this transition is over
            } else {
                Finish();
            }
        }
        Progressed();
    }));
    _propsGivenUp.reserve(8); // a point holds a few props: giving one up allocates nothing
    SeedBotStream();          // a stream apart from the game's
    // This is the state that StartNextRun goes back to, so it is captured here, before any level
    // has been played.
    _runStart.Capture();
    Progressed();
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void AutoplayBot::OnDestroy() {
    // This subscription is replaced at each level and isn't handed to Own like the others, so it
    // is ended by hand; its callback uses the bot.
    _managerWatch.Dispose();
}

// Restarts the hang clock. It runs on game time, the same clock the frame update compares it with.
void AutoplayBot::Progressed() {
    _lastProgress = Engine::Time::GameTime();
}

void AutoplayBot::OnSystemUpdate(float deltaTime) {
    if (_finished) {
        return;
    }
    // Done in the frame update, not in the handler that asked for it, because starting a run
    // publishes the very event that handler is answering.
    if (_nextRunPending) {
        StartNextRun();
    }
    // One logged error ends the whole session; the first line goes into the message.
    if (const int errors = _log.Count(Engine::LogLevel::Error); errors > 0) {
        const std::vector<std::string> lines = _log.Texts(Engine::LogLevel::Error);
        Fail(fmt::format("logged an error: {}", lines.front()));
        return;
    }
    if (_levelRunning) {
        _tutorial.Frame();
    }
    const double now = Engine::Time::GameTime();
    if (now - _lastProgress > _settings.HangSeconds) {
        Fail(fmt::format("made no progress for {:.0f} s of game time", _settings.HangSeconds));
        return;
    }
    // The settings visit and the rate-us answer (MetaSteps.h) hold the screens' finger back.
    if (const MetaSteps::Tap tap = _meta.Step(now, [this] { return ReactionDelay(); });
        tap.Action != MetaSteps::Tap::Kind::None) {
        Touch(_metaFinger,
              tap.Action == MetaSteps::Tap::Kind::Down ? Engine::Platform::EventPump::Touch::Down
                                                       : Engine::Platform::EventPump::Touch::Up,
              tap.At);
    }
    using TapKind = ScreenSteps::Tap::Kind;
    // A screen tap that is already down is let through even while the other finger is busy, so
    // that its release still arrives and the finger isn't left pressed.
    const bool screensWait = _meta.Busy() && !_screenTapDown;
    if (const ScreenSteps::Tap tap =
            screensWait ? ScreenSteps::Tap{} : _screens.Step(now, [this] { return ReactionDelay(); });
        tap.Action != TapKind::None) {
        _screenTapDown = tap.Action == TapKind::Down;
        Touch(_screenFinger,
              tap.Action == TapKind::Down ? Engine::Platform::EventPump::Touch::Down
                                          : Engine::Platform::EventPump::Touch::Up,
              tap.At);
    }
    const Levels::LevelManager* manager = _manager.Get();
    const Levels::ControlPoint* point = manager != nullptr ? manager->CurrentControlPoint() : nullptr;
    // Outside a fight no finger may stay down. This covers the walk between points and a bot that
    // is set not to fight.
    if (!_levelRunning || point == nullptr || !point->IsActivated() || !_settings.Fights) {
        LiftFingers();
        return;
    }
    // The first frame of a fight just schedules the reaction; Fight runs from the next frame on
    // and compares the time with _actAt itself.
    if (_actAt < 0.0) {
        _actAt = now + ReactionDelay(); // the fight started: react like a person would
        return;
    }
    Fight(*point, deltaTime);
}

// Spreads the set delay between 60 % and 140 %: 0.5 s becomes 0.3 to 0.7 s. The draw comes from
// the bot's stream, so it doesn't shift the game's random numbers.
double AutoplayBot::ReactionDelay() {
    return _settings.ReactionDelay * BotRandom::Range(0.6f, 1.4f);
}

// Takes screen pixels with the origin at the bottom left. On a 1000 by 2000 screen, (250, 500) is
// sent as (0.25, 0.75). The position is stored even without a pump, since later moves and the
// release start from it.
void AutoplayBot::Touch(FingerState& finger, Engine::Platform::EventPump::Touch touch, glm::vec2 screen) {
    finger.At = screen;
    if (_pump == nullptr) {
        return;
    }
    // At least 1 in each direction, so a screen without a size doesn't lead to a division by zero.
    const glm::vec2 size(std::max(1, Engine::Platform::Screen::Width()),
                         std::max(1, Engine::Platform::Screen::Height()));
    // SDL's touches are normalised with the origin at the top left.
    _pump->InjectTouch(touch, finger.Id, glm::vec2(screen.x / size.x, 1.0f - screen.y / size.y));
}

// Releases each finger where it was last and forgets its hand. Fingers that are up are skipped, so
// calling this on every idle frame sends no repeated releases.
void AutoplayBot::LiftFingers() {
    for (FingerState& finger : _fingers) {
        if (finger.State != Finger::Up) {
            Touch(finger, Engine::Platform::EventPump::Touch::Up, finger.At);
            finger.State = Finger::Up;
            finger.Hand.Reset();
        }
    }
}

// Works as a small state machine on the first finger: with no power running it taps an enemy,
// waits and lifts; once a power runs it puts fingers on the hands' panels and drags them each
// frame until the power ends.
void AutoplayBot::Fight(const Levels::ControlPoint& point, float deltaTime) {
    const double now = Engine::Time::GameTime();
    const Engine::Render::Camera* camera = Engine::Render::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const Player::PlayerPowersController* powers = _powers.Get();
    FingerState& first = _fingers[0];
    // Nothing else happens during a tap, and a new reaction delay starts with the lift, so taps
    // don't follow each other at once.
    if (first.State == Finger::Tapping) {
        if (now >= _liftAt) {
            LiftFingers(); // a quick tap, well inside a click
            _actAt = now + ReactionDelay();
        }
        return;
    }
    if (powers == nullptr || !powers->PowerActivated()) {
        if (first.State == Finger::Holding) {
            LiftFingers(); // the power ran out
            _actAt = now + ReactionDelay();
            _prop.Reset();
            _propsGivenUp.clear(); // the next power may break what this one couldn't
            return;
        }
        const Player::SoulAbsorber* absorber = _absorber.Get();
        // No tap while a soul is still being absorbed, even when the delay is over.
        if (now < _actAt || (absorber != nullptr && absorber->AbsorptionInProcess())) {
            return;
        }
        // With no enemy in front of the camera the finger stays up and the choice is made again
        // next frame.
        if (const Enemies::Enemy* enemy = ChooseTarget(point)) {
            Touch(first, Engine::Platform::EventPump::Touch::Down,
                  glm::vec2(camera->WorldToScreenPoint(Chest(*enemy))));
            first.State = Finger::Tapping;
            // About three frames at 60 frames per second.
            _liftAt = now + 0.05;
        }
        return;
    }
    // A power runs: a finger on each of its hands' panels steers that hand's aim onto the target.
    if (first.State == Finger::Up) {
        if (now < _actAt) {
            return;
        }
        _handsScratch.clear();
        // Looked up anew for each power, when the fingers go down; after that each finger keeps
        // its own hand.
        Engine::FindObjectsOfType(_handsScratch);
        std::size_t used = 0;
        for (Hands::AimHandController* hand : _handsScratch) {
            const Hands::HandInput* input = hand->Input();
            const Engine::UI::RectTransform* panel = input != nullptr ? input->Panel() : nullptr;
            // The count is tested first, so extra hands are skipped and no finger beyond the array
            // is used. If no hand qualifies, the first finger stays up and the search repeats next
            // frame.
            if (used == _fingers.size() || !hand->ControlEnabled() || hand->AimPoint() == nullptr ||
                panel == nullptr) {
                continue;
            }
            const Engine::UI::UiRect rect = panel->ScreenRect();
            FingerState& finger = _fingers[used++];
            finger.Hand.Reset(hand);
            Touch(finger, Engine::Platform::EventPump::Touch::Down,
                  rect.Min() + rect.Size() * glm::vec2(0.5f, 0.35f));
            finger.State = Finger::Holding;
        }
        return;
    }
    const Envirnoment::Obstacle* prop = ChooseProp(point, *camera);
    // A prop comes before enemies; an enemy is looked for only when there is no prop to break.
    const Enemies::Enemy* enemy = prop == nullptr ? ChooseTarget(point) : nullptr;
    const glm::vec2 size(Engine::Platform::Screen::Width(), Engine::Platform::Screen::Height());
    bool attacking = false;
    for (FingerState& finger : _fingers) {
        const Hands::AimHandController* hand = finger.Hand.Get();
        const Hands::Aim* aim = hand != nullptr ? hand->AimPoint() : nullptr;
        const Hands::HandInput* input = hand != nullptr ? hand->Input() : nullptr;
        // A hand may disappear while its finger is down; that finger then gets no more moves until
        // it is lifted.
        if (finger.State != Finger::Holding || aim == nullptr || input == nullptr) {
            continue;
        }
        // Noted before the target check, so time with a finger on the panel counts for the power
        // even when there is nothing to aim at.
        attacking = attacking || input->HasPointer();
        if (enemy == nullptr && prop == nullptr) {
            continue;
        }
        const glm::vec3 target = prop != nullptr ? PropBody(*prop) : Chest(*enemy);
        const glm::vec3 want = camera->WorldToScreenPoint(BeamAimFor(*hand, *aim, target));
        const glm::vec3 got = camera->WorldToScreenPoint(aim->TargetPosition());
        // An aim behind the camera has no usable screen position to measure the error from.
        if (got.z <= 0.0f) {
            continue;
        }
        // Moves the finger by a share of the remaining error instead of jumping: with the aim 80
        // pixels off it moves 20, and if the aim follows one to one, 15 on the next frame. The sum
        // is kept inside the screen by a pixel on each side.
        const glm::vec2 step = (glm::vec2(want) - glm::vec2(got)) * DragGain;
        Touch(finger, Engine::Platform::EventPump::Touch::Motion,
              glm::clamp(finger.At + step, glm::vec2(1.0f), size - 1.0f));
    }
    if (attacking) {
        // Added once per frame, however many hands are attacking.
        _current.Powers[powers->ActivePower()] += deltaTime;
    }
}

// Prefers the middle of a crowd to the closest enemy. Neighbours are living enemies within 3
// units, and two are needed: a lone enemy 5 units away loses to three standing together at 12.
// With smaller groups the nearest wins, and null means that no living enemy is in front of the
// camera.
const Enemies::Enemy* AutoplayBot::ChooseTarget(const Levels::ControlPoint& point) const {
    const Engine::Render::Camera* camera = Engine::Render::Camera::Main();
    if (camera == nullptr) {
        return nullptr;
    }
    const glm::vec3 eye = camera->GetTransform().Position();
    const Enemies::Enemy* nearest = nullptr;
    const Enemies::Enemy* densest = nullptr;
    float nearestDistance = 0.0f;
    int mostNeighbours = 0;
    const auto& all = point.AllEnemies();
    for (const Engine::Weak<Enemies::Enemy>& weak : all) {
        const Enemies::Enemy* enemy = weak.Get();
        if (enemy == nullptr || !enemy->IsAlive() || camera->WorldToScreenPoint(Chest(*enemy)).z <= 0.0f) {
            continue;
        }
        const glm::vec3 at = enemy->GetTransform().Position();
        const float distance = glm::distance(at, eye);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = enemy;
            nearestDistance = distance;
        }
        int neighbours = 0;
        for (const Engine::Weak<Enemies::Enemy>& other : all) {
            const Enemies::Enemy* o = other.Get();
            neighbours += o != nullptr && o != enemy && o->IsAlive() &&
                                  glm::distance(o->GetTransform().Position(), at) < 3.0f
                              ? 1
                              : 0;
        }
        // A strict comparison, so among equally crowded enemies the first in the list is kept.
        if (neighbours > mostNeighbours) {
            densest = enemy;
            mostNeighbours = neighbours;
        }
    }
    return mostNeighbours >= 2 ? densest : nearest;
}

bool AutoplayBot::WantsProp(const Levels::ControlPoint& point, const Envirnoment::Obstacle& prop,
                            bool towers) const {
    if (prop.IsBroken()) {
        return false;
    }
    // Props given up stay refused until the control point changes or the power runs out, which
    // empties the list.
    for (const Engine::Weak<Envirnoment::Obstacle>& given : _propsGivenUp) {
        if (given.Get() == &prop) {
            return false;
        }
    }
    // The flag splits the choice into two passes. The tower pass accepts towers alone, and those
    // only while at least two enemies live; the other pass never accepts a tower for being one.
    if (towers) {
        int living = 0;
        for (const Engine::Weak<Enemies::Enemy>& weak : point.AllEnemies()) {
            const Enemies::Enemy* enemy = weak.Get();
            living += enemy != nullptr && enemy->IsAlive() ? 1 : 0;
        }
        return living >= 2 && dynamic_cast<const Envirnoment::ElectricityTower*>(&prop) != nullptr;
    }
    // A box is worth breaking whatever the enemies do; a hydrant depends on one standing close,
    // and other kinds are refused.
    if (dynamic_cast<const Envirnoment::Box*>(&prop) != nullptr) {
        return true;
    }
    if (dynamic_cast<const Envirnoment::Gidrant*>(&prop) == nullptr) {
        return false;
    }
    const glm::vec3 at = prop.GetTransform().Position();
    for (const Engine::Weak<Enemies::Enemy>& weak : point.AllEnemies()) {
        const Enemies::Enemy* enemy = weak.Get();
        if (enemy != nullptr && enemy->IsAlive() &&
            glm::distance(enemy->GetTransform().Position(), at) < HydrantCrowdDistance) {
            return true;
        }
    }
    return false;
}

const Envirnoment::Obstacle* AutoplayBot::ChooseProp(const Levels::ControlPoint& point,
                                                     const Engine::Render::Camera& camera) {
    const double now = Engine::Time::GameTime();
    // Stays with the chosen prop until it breaks or the patience runs out, without asking
    // WantsProp again, so the aim doesn't jump between props.
    if (const Envirnoment::Obstacle* current = _prop.Get(); current != nullptr && !current->IsBroken()) {
        if (now - _propSince < PropPatience) {
            return current;
        }
        _propsGivenUp.push_back(_prop);
    }
    _prop.Reset();
    const Engine::GameObject* root = point.ContentRoot();
    if (root == nullptr) {
        return nullptr;
    }
    _propsScratch.clear();
    root->GetComponentsInChildren(_propsScratch);
    const glm::vec2 size(Engine::Platform::Screen::Width(), Engine::Platform::Screen::Height());
    // Coin boxes and hydrants before towers: the water makes the discharge deadly.
    for (const bool towers : {false, true}) {
        for (Envirnoment::Obstacle* prop : _propsScratch) {
            if (!WantsProp(point, *prop, towers)) {
                continue;
            }
            const glm::vec3 at = camera.WorldToScreenPoint(PropBody(*prop));
            if (at.z <= 0.0f || at.x < 0.0f || at.y < 0.0f || at.x > size.x || at.y > size.y) {
                continue; // out of sight: a person wouldn't go for it
            }
            // The patience clock starts at the choice, so the time the aim needs to get there
            // counts against it.
            _prop.Reset(prop);
            _propSince = now;
            return prop;
        }
    }
    return nullptr;
}

void AutoplayBot::EndLevel(const char* result) {
    // The first ending wins: a second event for the same level finds the flag down and adds no
    // report.
    if (!_levelRunning) {
        return;
    }
    _levelRunning = false;
    LiftFingers();
    _current.Result = result;
    // The frame update follows the tutorial only while the level runs, so it gets one last look
    // before its result is read.
    _tutorial.Frame();
    _current.Tutorial = _tutorial.Result();
    _current.Seconds = Engine::Time::GameTime() - _levelStart;
    _current.CoinsAfter = Profile::PlayerProfile::SoftCurrency();
    std::vector<Envirnoment::Obstacle*> props;
    Engine::FindObjectsOfType(props, true);
    for (const Envirnoment::Obstacle* prop : props) {
        _current.Props += prop->IsBroken() ? 1 : 0;
    }
    // Stored before the lobby transition, whose handler counts the entries to decide whether the
    // run is over.
    _levels.push_back(_current);
    Engine::Log::Info("autoplay: level {} ({}) {} in {:.1f} s, {} points, {} kills, {} souls, {} powers, "
                      "{} props, {} coins",
                      _current.Level, _current.Scene, result, _current.Seconds, _current.Points,
                      _current.Kills, _current.Souls, _current.Powers.size(), _current.Props, _current.Coins);
    _log.Clear();
    Progressed();
}

void AutoplayBot::StartNextRun() {
    _nextRunPending = false;
    ++_run;
    // Set before the publish below, which calls the handler from Awake: it then counts 0 levels
    // for this run and doesn't ask for another run.
    _runFirstLevel = _levels.size();
    LiftFingers();
    // The restore comes before the seeding, because SeedBotStream derives the bot's seed from the
    // shared source's current one.
    _runStart.Restore(_run);
    SeedBotStream(); // from the run's seed, as Awake seeds it for the first run
    Engine::Log::Info("autoplay: run {} of {}, seed {}", _run + 1, _settings.Runs, Engine::Random::Seed());
    Data::Hub::RequestLobbyTransition.Publish(); // back to the first run's level, as the debug jump does
    Progressed();
}

// The level in progress isn't added to the list, so the report holds the levels that ended before
// the failure; the message names the one that failed.
void AutoplayBot::Fail(const std::string& why) {
    _exitCode = 1;
    _log.Clear();
    Engine::Log::Error("autoplay: level {} ({}) {}", _current.Level, _current.Scene, why);
    Finish();
}

void AutoplayBot::Finish() {
    // Several paths lead here, so later calls do nothing; the frame update checks the same flag.
    if (_finished) {
        return;
    }
    _finished = true;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    if (!_settings.ReportFile.empty()) {
        // An earlier report at this path is replaced, not added to.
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
        std::string powers = "{";
        for (const auto& [id, seconds] : l.Powers) {
            // The text starts as a lone brace, so a length above 1 means that an entry is already
            // there and a comma is due.
            powers += fmt::format("{}{}: {:.3f}", powers.size() > 1 ? ", " : "", JsonString(id), seconds);
        }
        powers += "}";
        json += fmt::format(
            "{}\n  {{\"level\": {}, \"scene\": {}, \"result\": {}, \"tutorial\": {}, \"seconds\": {:.3f}, "
            "\"points\": {}, "
            "\"kills\": {}, \"souls\": {}, \"powers\": {}, \"coins_before\": {}, \"coins_after\": {}, "
            "\"props\": {}, \"coins\": {}, \"run\": {}}}",
            i == 0 ? "" : ",", l.Level, JsonString(l.Scene), JsonString(l.Result), JsonString(l.Tutorial),
            l.Seconds, l.Points, l.Kills, l.Souls, powers, l.CoinsBefore, l.CoinsAfter, l.Props, l.Coins,
            l.Run);
    }
    // The summary is worked out from the same list. With no levels the array is empty and the text
    // is still well formed around it.
    return json + "\n],\n\"summary\": " + SummaryJson(SummariseLevels(_levels)) + "}\n";
}

} // namespace App

/*
 * Runs a soul pull through three states: idle, pulling and waiting to activate. A tap that finds a
 * living enemy enters StartPull, which raises _absorptionInProcess and registers for updates.
 * OnSystemUpdate moves the soul until it arrives, Absorb then hands over to the countdown, and
 * ActivatePower passes the power on and returns to idle. Cancel leads back to idle from any state.
 * _absorptionInProcess stays set through both active states, and _waitingForActivation tells them
 * apart.
 */
#include "game/player/SoulAbsorber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SceneQueries.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystemExt.h"
#include "game/data/PowerConfig.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemySoul.h"
#include "game/hands/FullScreenInput.h"
#include "game/player/PlayerPowersController.h"
#include "game/utility/ReferencingUtility.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Player {

namespace {

// NaN and infinity fail in either mode. With a bound of 0, a value of 0 passes when inclusive, as
// for a delay, and fails otherwise, as for a speed.
bool FiniteAtLeast(float value, float least, bool inclusive) {
    return std::isfinite(value) && (inclusive ? value >= least : value > least);
}

// The offset between the soul's position and the centre that the pull steers; it is added in
// StartPull and subtracted again on each move.
float HalfHeight(const Enemies::EnemySoul& soul) {
    return soul.Bounds().Extents().y;
}

} // namespace

Engine::Result<void> SoulAbsorber::Validate() const {
    using R = Engine::Result<void>;
    if (_powersController.Get() == nullptr) {
        return R::Failure("_powersController is not set: name the player's PlayerPowersController");
    }
    if (_input.Get() == nullptr) {
        return R::Failure("_input is not set: name the FullScreenInput the taps come from");
    }
    if (_soulDestination.Get() == nullptr) {
        return R::Failure("_soulDestination is not set: name the point the souls fly to");
    }
    if (!FiniteAtLeast(_maxDistance, 0.0f, false)) {
        return R::Failure("_maxDistance must be more than 0");
    }
    if (!FiniteAtLeast(_minPullSpeed, 0.0f, false)) {
        return R::Failure("_minPullSpeed must be more than 0, or a soul could never arrive");
    }
    if (!FiniteAtLeast(_maxPullTime, 0.0f, false)) {
        return R::Failure("_maxPullTime must be more than 0 seconds");
    }
    if (!FiniteAtLeast(_scaleDownThreshold, 0.0f, true)) {
        return R::Failure("_scaleDownThreshold must be 0 or more");
    }
    if (!FiniteAtLeast(_powerActivationDelay, 0.0f, true)) {
        return R::Failure("_powerActivationDelay must be 0 or more seconds");
    }
    return R::Success();
}

void SoulAbsorber::Awake() {
    if (Hands::FullScreenInput* input = _input.Get()) {
        Own(input->PointerDown.Subscribe([this](const glm::vec2& p) { OnPointerDown(p); }));
    }
    Own(Data::Hub::LoadLevel.Subscribe([this] { Cancel(); }));
    Own(Data::Hub::LevelFailed.Subscribe([this] { Cancel(); }));
}

// The upper bound is raised to at least 0.01 because std::clamp needs its bounds in order. A
// threshold of 1 gives 1 for a pull of 5 units, but 0.4 for a pull of 0.4, which then shrinks all
// the way. The result is never 0, so ShrinkScale can divide by it.
float SoulAbsorber::ShrinkDistance(float threshold, float distance) {
    return std::clamp(threshold, 0.01f, std::max(distance, 0.01f));
}

// Over a shrink distance of 1, a soul 0.25 away has scale 0.25, and one 2 away is clamped to 1.
float SoulAbsorber::ShrinkScale(float d, float shrinkDistance) {
    if (!(d > 0.0f)) {
        return 0.0f;
    }
    return std::clamp(d / shrinkDistance, 0.0f, 1.0f);
}

// The cheap state checks come before the raycast. A tap is dropped, not queued, during a pull,
// during the activation delay or while a power is active.
void SoulAbsorber::OnPointerDown(glm::vec2 screenPoint) {
    if (_absorptionInProcess) {
        return;
    }
    const PlayerPowersController* powers = _powersController.Get();
    if (powers != nullptr && powers->PowerActivated()) {
        return;
    }
    const Engine::Render::Camera* camera = Engine::Render::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const Engine::Render::Ray ray = camera->ScreenPointToRay(screenPoint);
    Engine::Physics::ColliderHit hit;
    if (!Engine::Physics::Raycast(ray.Origin, ray.Direction, _maxDistance, hit, _layers)) {
        return;
    }
    Enemies::Enemy* enemy = Utility::ReferencingUtility::GetPhysRef<Enemies::Enemy>(hit);
    if (enemy != nullptr && enemy->IsAlive()) {
        StartPull(*enemy);
    }
}

// Each SoulAbsorptionStart needs a matching SoulAbsorptionEnd, so the early exit calls it too.
// Updates are registered only once the whole pull state is filled in.
void SoulAbsorber::StartPull(Enemies::Enemy& enemy) {
    _absorptionInProcess = true;
    _enemy = &enemy;
    enemy.SoulAbsorptionStart();
    Enemies::EnemySoul* soul = enemy.GetSoul();
    if (soul == nullptr) {
        // No soul could be made (the enemy said why): the enemy walks on and later taps work.
        enemy.SoulAbsorptionEnd();
        _enemy = {};
        _absorptionInProcess = false;
        return;
    }
    Engine::Haptics::MediumPulse(); // only for a pull that really starts
    _enemySoul = soul;

    // Without a destination the soul's own position stands in, which makes the distances harmless
    // here; the next update then ends the pull.
    const glm::vec3 destination = _soulDestination.Get() != nullptr
                                      ? _soulDestination.Get()->GetTransform().Position()
                                      : soul->GetTransform().Position();
    Engine::Transform& soulTransform = soul->GetTransform();
    const Enemies::EnemyBody* body = enemy.Body();
    const Engine::Transform* mainRoot = body != nullptr ? body->MainRoot() : nullptr;
    glm::vec3 facing = destination - (mainRoot != nullptr ? mainRoot->Position() : soulTransform.Position());
    // Dropping the height keeps the soul upright: it turns only around the vertical axis.
    facing.y = 0.0f;
    // A squared length, so this skips offsets shorter than about 1e-6, which give no direction to
    // look in.
    if (glm::dot(facing, facing) > 1e-12f) {
        soulTransform.LookAt(soulTransform.Position() + facing);
    }

    _soulCenter = soulTransform.Position() + glm::vec3(0.0f, HalfHeight(*soul), 0.0f);
    _scaleDownDistance = ShrinkDistance(_scaleDownThreshold, glm::distance(_soulCenter, destination));
    const float pivotDistance = glm::distance(soulTransform.Position(), destination);
    // Picks the speed that covers the distance in _maxPullTime, but never less than the minimum.
    // With a limit of 1 second and a minimum of 10, a soul 20 units away flies at 20, while one 4
    // units away flies at 10 and arrives in 0.4 seconds.
    _pullSpeed = std::max(_minPullSpeed, pivotDistance / _maxPullTime);

    Data::Hub::PlayerBeganToPullSoul.Publish(&enemy);
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void SoulAbsorber::OnSystemUpdate(float deltaTime) {
    // Checked before the soul, because Absorb has already let go of it and the test below would
    // cancel the pending power.
    if (_waitingForActivation) {
        _activationTimeLeft -= deltaTime;
        if (_activationTimeLeft <= 0.0f) {
            ActivatePower();
        }
        return;
    }
    Enemies::EnemySoul* soul = _enemySoul.Get();
    const Engine::GameObject* destinationObject = _soulDestination.Get();
    if (soul == nullptr || !soul->IsCommissioned() || destinationObject == nullptr) {
        // The soul went back to its pool (or away) without us: nothing is left to pull, and the
        // enemy must not stay held for a pull that is over.
        if (Enemies::Enemy* enemy = _enemy.Get()) {
            // Must come before Cancel, which clears _enemy.
            enemy->SoulAbsorptionEnd();
        }
        Cancel();
        return;
    }
    const glm::vec3 destination = destinationObject->GetTransform().Position();
    const glm::vec3 toDestination = destination - _soulCenter;
    const float remaining = glm::length(toDestination);
    const float step = _pullSpeed * deltaTime;
    // Landing exactly on the destination prevents overshoot and a division by zero when nothing
    // remains. At speed 20 and a 0.016 second frame the step is 0.32: with 0.5 remaining the soul
    // covers 64% of it, and with the 0.18 then left it lands.
    _soulCenter = step >= remaining ? destination : _soulCenter + toDestination * (step / remaining);

    const float d = glm::distance(_soulCenter, destination);
    Engine::Transform& soulTransform = soul->GetTransform();
    if (d <= _scaleDownDistance) {
        soulTransform.SetLocalScale(glm::vec3(ShrinkScale(d, _scaleDownDistance)));
    }
    // The exact comparison works because the last step assigns the destination itself.
    if (d == 0.0f) {
        Absorb(*soul);
        for (const auto& weak : _particles) {
            if (Engine::Render::ParticleSystem* particles = weak.Get()) {
                particles->Play();
            }
        }
        return;
    }
    // Converts the centre back to the position the transform expects.
    _soulPos = _soulCenter - glm::vec3(0.0f, HalfHeight(*soul), 0.0f);
    soulTransform.SetPosition(_soulPos);
}

// Power and duration are read while the soul is still out, before Decommission gives it back. The
// enemy may be gone by now, in which case the event carries null. _enemy is cleared after
// publishing, so PulledEnemy() still answers during the event.
void SoulAbsorber::Absorb(Enemies::EnemySoul& soul) {
    const Data::PowerConfig* power = soul.Power();
    const float duration = soul.PowerDuration();
    soul.Decommission();
    _enemySoul = {};
    Enemies::Enemy* enemy = _enemy.Get();
    if (enemy != nullptr) {
        enemy->SoulAbsorptionEnd();
    }
    // The wait starts now; like a timed wait it ends on a later frame, even at 0 seconds.
    _waitingForActivation = true;
    _activationTimeLeft = _powerActivationDelay;
    _pendingPower = power;
    _pendingDuration = duration;
    Data::Hub::PlayerAbsorbedSoul.Publish(enemy);
    _enemy = {};
}

// The pending values are copied to locals because the fields are cleared before the call.
// _absorptionInProcess drops last, so a tap during the activation is still refused. A null power
// activates nothing but still frees the absorber for the next tap.
void SoulAbsorber::ActivatePower() {
    const Data::PowerConfig* power = _pendingPower;
    const float duration = _pendingDuration;
    _waitingForActivation = false;
    _pendingPower = nullptr;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    if (PlayerPowersController* powers = _powersController.Get(); powers != nullptr && power != nullptr) {
        powers->ActivatePower(power->Id(), duration);
    }
    _absorptionInProcess = false;
}

// Can be called when idle. It doesn't call SoulAbsorptionEnd, so a caller that wants the enemy
// released does that first, as OnSystemUpdate does.
void SoulAbsorber::Cancel() {
    UpdateSys::UpdateSystemExt::StopUpdate(this);
    _waitingForActivation = false;
    _pendingPower = nullptr;
    // A soul the level already took back is left alone; one still out goes back now rather than
    // hang in the air over the fail screen.
    if (Enemies::EnemySoul* soul = _enemySoul.Get(); soul != nullptr && soul->IsCommissioned()) {
        soul->Decommission();
    }
    _enemySoul = {};
    _enemy = {};
    _absorptionInProcess = false;
}

// Clears the in-progress flag as well as the update registration, so the component takes taps
// again once enabled.
void SoulAbsorber::OnDisable() {
    Cancel();
}

} // namespace Player

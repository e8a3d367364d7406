/*
 * Takes the hits on a piece of armour and turns lost health into shards that fly off. The start
 * hook fills the health; TakeDamage lowers it, releases the shards that are due in gradual mode
 * and calls Break at zero. Break releases all shards together in the other mode, then starts the
 * fade and switches the armour's object off. OnSystemUpdate waits out the delay, shrinks the
 * shards, hides them and unregisters.
 */
#include "game/enemies/protection/ProtectiveElement.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/UpdateSystem.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Enemies::Protection {

namespace {

constexpr glm::vec3 WorldUp{0.0f, 1.0f, 0.0f};

Engine::Result<void> Refuse(std::string message) {
    return Engine::Result<void>::Failure(std::move(message));
}

} // namespace

void ProtectiveElementShard::Awake() {
    TogglePhysics(false); // rides on the armour until it flies off
}

// The flag works in opposite senses on the two parts: true makes the body non-kinematic and
// enables the collider, false does the reverse. Either part may be absent.
void ProtectiveElementShard::TogglePhysics(bool state) {
    if (Engine::Physics::Rigidbody* body = _rigidody.Get()) {
        body->SetKinematic(!state);
    }
    if (Engine::Physics::Collider* collider = _collider.Get()) {
        collider->SetEnabled(state);
    }
}

void ProtectiveElementShard::AddImpulse(const glm::vec3& impulse) {
    if (Engine::Physics::Rigidbody* body = _rigidody.Get()) {
        body->AddForce(impulse, Engine::Physics::ForceMode::Impulse);
    }
}

Engine::Result<void> ProtectiveElement::Validate() const {
    // BreakNextShards divides by this value, so zero can't be allowed.
    if (!std::isfinite(_maxHealth) || _maxHealth <= 0.0f) {
        return Refuse("_maxHealth must be more than 0");
    }
    if (!std::isfinite(_pushForce)) {
        return Refuse("_pushForce must be a finite number");
    }
    if (!std::isfinite(_fadeoutDelay) || _fadeoutDelay < 0.0f) {
        return Refuse("_fadeoutDelay must be 0 or more seconds");
    }
    // OnSystemUpdate divides by the duration, so unlike the delay it can't be zero.
    if (!std::isfinite(_fadeoutDuration) || _fadeoutDuration <= 0.0f) {
        return Refuse("_fadeoutDuration must be more than 0 seconds");
    }
    for (std::size_t i = 0; i < _shards.size(); ++i) {
        if (_shards[i].Get() == nullptr) {
            return Refuse("_shards[" + std::to_string(i) + "] names no shard");
        }
    }
    return Engine::Result<void>::Success();
}

void ProtectiveElement::Start() {
    OnStartHook();
}

void ProtectiveElement::OnStartHook() {
    // Health is 0 until this runs, so hits must not arrive before the start hook; an override has
    // to call this version.
    _currentHealth = _maxHealth;
    _hasSound = _breakSound != nullptr;
}

void ProtectiveElement::TakeDamage(float damage, Data::ElementType element) {
    if (!_isAlive) {
        return; // however many hits land in one step, it breaks once
    }
    // With 50 health, a hit of 10 at multiplier 2 leaves 30. The lower bound gives overkill an
    // exact 0, so BreakNextShards then keeps no shard.
    _currentHealth =
        std::clamp(_currentHealth - damage * _damageSettings.GetMultiplier(element), 0.0f, _maxHealth);
    if (_gradualBreaking) {
        BreakNextShards();
    }
    if (_currentHealth <= 0.0f) {
        // Cleared before Break runs, so whatever Break calls already sees the armour as dead.
        _isAlive = false;
        Break();
    }
}

// Shards leave in list order. _nextShard is the first one still attached and only moves forward,
// so healing never brings a shard back.
void ProtectiveElement::BreakNextShards() {
    const int count = static_cast<int>(_shards.size());
    if (count > 0) {
        // Single precision, in this order: the armour's shard count tracks lost health exactly
        // as authored (5 shards, 50 health: 40 health left still covers 4).
        const float remain = std::ceil((_currentHealth / _maxHealth) / (1.0f / static_cast<float>(count)));
        const int keep = static_cast<int>(remain);
        // With 5 shards and 25 of 50 health left, 0.5 / 0.2 = 2.5 rounds up to 3 kept, so shards 0
        // and 1 go. One heavy hit can release several in this loop.
        while (_nextShard < count - keep) {
            if (_hasSound) {
                Audio::AudioEventExt::PoolPlay(_breakSound);
            }
            if (ProtectiveElementShard* shard = _shards[static_cast<std::size_t>(_nextShard)].Get()) {
                FlyAway(*shard);
            }
            ++_nextShard;
        }
    }
    // Felt on each gradual hit, even one that frees no shard; each shard that flies adds its own
    // pulse in FlyAway.
    Engine::Haptics::MediumPulse();
}

void ProtectiveElement::FlyAway(ProtectiveElementShard& shard) {
    // Detached first, because Break switches the armour's object off and a shard still under it
    // would vanish with it.
    shard.GetTransform().SetParent(nullptr, true);
    shard.TogglePhysics(true);
    shard.AddImpulse(WorldUp * _pushForce);
    Engine::Haptics::MediumPulse();
}

void ProtectiveElement::Break() {
    // In gradual mode the shards have already left: TakeDamage ran BreakNextShards at zero health
    // just before this.
    if (!_gradualBreaking) {
        if (_hasSound) {
            Audio::AudioEventExt::PoolPlay(_breakSound);
        }
        for (const auto& weak : _shards) {
            if (ProtectiveElementShard* shard = weak.Get()) {
                FlyAway(*shard);
            }
        }
    }
    StartShrinking();
    Owner().SetActive(false);
}

void ProtectiveElement::StartShrinking() {
    _fadeoutTimer = _fadeoutDelay;
    _startScale = glm::vec3(1.0f);
    // The countdown only holds the fade back; its progress is measured from this absolute time.
    _fadeoutStartTime = UpdateSys::UpdateSystem::TimeTotal + _fadeoutDelay;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

// Runs on while the armour's own object is inactive: the flown shards are no longer under it.
void ProtectiveElement::OnSystemUpdate(float deltaTime) {
    if (_fadeoutTimer >= 0.0f) {
        _fadeoutTimer -= deltaTime;
        return;
    }
    const float t = (UpdateSys::UpdateSystem::TimeTotal - _fadeoutStartTime) / _fadeoutDuration;
    if (t >= 1.0f) {
        for (const auto& weak : _shards) {
            if (ProtectiveElementShard* shard = weak.Get()) {
                shard->Owner().SetActive(false);
            }
        }
        UpdateSys::UpdateSystemExt::StopUpdate(this);
        return;
    }
    // With the default 0.5 seconds, the shards are at half size 0.25 seconds into the fade. Should
    // the countdown end slightly before the start time, t is negative and the lower clamp stops
    // them growing past full size.
    const glm::vec3 scale = _startScale * (1.0f - std::clamp(t, 0.0f, 1.0f));
    for (const auto& weak : _shards) {
        if (ProtectiveElementShard* shard = weak.Get()) {
            shard->GetTransform().SetLocalScale(scale);
        }
    }
}

} // namespace Enemies::Protection

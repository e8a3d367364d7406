#pragma once
// Power configurations: one authored asset per power. The id is the only link between an enemy,
// its soul, the powers controller and the hands; the other fields tune the hand that serves the
// power. How long a power lasts comes with the soul, not from here. Read-only once loaded.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "game/data/ElementEffect.h"

#include <glm/vec3.hpp>
#include <string>

namespace Data {

class PowerConfig : public Engine::Data::Asset {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_id", &PowerConfig::_id);
    }
    // Every kind checks its id; kinds with more to check extend it.
    Engine::Result<void> Validate() const;

    // Compared exactly: ids that differ only in case are two powers.
    const std::string& Id() const { return _id; }

protected:
    std::string _id;
};

// Continuous ray hands (plain ray, fire, water, dark).
class RayPowerConfig : public PowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        PowerConfig::Describe(b);
        b.Field("_damagePerSecond", &RayPowerConfig::_damagePerSecond)
            .Field("_effect", &RayPowerConfig::_effect)
            .Field("_pushForce", &RayPowerConfig::_pushForce)
            .Field("_puppetPushForce", &RayPowerConfig::_puppetPushForce);
    }

    float DamagePerSecond() const { return _damagePerSecond; }
    // Applied on every step of contact; its element is also the element of the ray's damage.
    const ElementEffect& Effect() const { return _effect; }
    // Along the ray origin's forward, at the hit point: plain rigid bodies.
    float PushForce() const { return _pushForce; }
    // The same push on an enemy body part's muscle; 0 disables it.
    float PuppetPushForce() const { return _puppetPushForce; }

protected:
    float _damagePerSecond = 10.0f;
    ElementEffect _effect;
    float _pushForce = 25.0f;
    float _puppetPushForce = 1500.0f;
};

class DarkPowerConfig : public RayPowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        RayPowerConfig::Describe(b);
        b.Field("_healthToDissolve", &DarkPowerConfig::_healthToDissolve);
    }
    Engine::Result<void> Validate() const;

    // Fraction of maximum health at or below which the dark ray dissolves an enemy.
    float HealthToDissolve() const { return _healthToDissolve; }

private:
    float _healthToDissolve = 0.25f;
};

class MetalLiquidPowerConfig : public RayPowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        RayPowerConfig::Describe(b);
        b.Field("_metalPerSecond", &MetalLiquidPowerConfig::_metalPerSecond);
    }
    // Data only: no hand reads it.
    float MetalPerSecond() const { return _metalPerSecond; }

private:
    float _metalPerSecond = 0.3f;
};

// The projectile-firing hand.
class PulsatingLaserPowerConfig : public PowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        PowerConfig::Describe(b);
        b.Field("_fireRate", &PulsatingLaserPowerConfig::_fireRate)
            .Field("_projectileLifetime", &PulsatingLaserPowerConfig::_projectileLifetime)
            .Field("_projectileSpeed", &PulsatingLaserPowerConfig::_projectileSpeed)
            .Field("_projectileDamage", &PulsatingLaserPowerConfig::_projectileDamage)
            .Field("_effect", &PulsatingLaserPowerConfig::_effect);
    }
    // The pause between shots is 1 / FireRate, so it must be above 0.
    Engine::Result<void> Validate() const;

    float FireRate() const { return _fireRate; }
    float ProjectileLifetime() const { return _projectileLifetime; }
    float ProjectileSpeed() const { return _projectileSpeed; }
    float ProjectileDamage() const { return _projectileDamage; }
    // Carried by each projectile, applied only when its Duration is not 0.
    const ElementEffect& Effect() const { return _effect; }

private:
    float _fireRate = 0.0f;
    float _projectileLifetime = 0.0f;
    float _projectileSpeed = 0.0f;
    float _projectileDamage = 0.0f;
    ElementEffect _effect;
};

// The kinds below are data only: no hand reads them, but an enemy may still name one as its
// power, which then activates by id like any other.
class EarthPowerConfig : public PowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        PowerConfig::Describe(b);
        b.Field("_maxDamage", &EarthPowerConfig::_maxDamage)
            .Field("_maxPuppetPushForce", &EarthPowerConfig::_maxPuppetPushForce)
            .Field("_maxImpulse", &EarthPowerConfig::_maxImpulse)
            .Field("_speed", &EarthPowerConfig::_speed)
            .Field("_force", &EarthPowerConfig::_force)
            .Field("_torque", &EarthPowerConfig::_torque)
            .Field("_mass", &EarthPowerConfig::_mass);
    }
    float MaxDamage() const { return _maxDamage; }
    float MaxPuppetPushForce() const { return _maxPuppetPushForce; }
    float MaxImpulse() const { return _maxImpulse; }
    float Speed() const { return _speed; }
    float Force() const { return _force; }
    const glm::vec3& Torque() const { return _torque; }
    float Mass() const { return _mass; }

private:
    float _maxDamage = 50.0f;
    float _maxPuppetPushForce = 7000.0f;
    float _maxImpulse = 50.0f;
    float _speed = 25.0f;
    float _force = 1350.0f;
    glm::vec3 _torque{0.0f};
    float _mass = 60.0f;
};

class KnifePowerConfig : public PowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        PowerConfig::Describe(b);
        b.Field("_knifeSpeed", &KnifePowerConfig::_knifeSpeed)
            .Field("_knifeDamage", &KnifePowerConfig::_knifeDamage)
            .Field("_puppetPushForce", &KnifePowerConfig::_puppetPushForce);
    }
    float KnifeSpeed() const { return _knifeSpeed; }
    float KnifeDamage() const { return _knifeDamage; }
    float PuppetPushForce() const { return _puppetPushForce; }

private:
    float _knifeSpeed = 0.0f;
    float _knifeDamage = 0.0f;
    float _puppetPushForce = 0.0f;
};

class AirPowerConfig : public PowerConfig {
public:
    template <class B>
    static void Describe(B& b) {
        PowerConfig::Describe(b);
        b.Field("_healthToBubble", &AirPowerConfig::_healthToBubble)
            .Field("_ascentSpeed", &AirPowerConfig::_ascentSpeed)
            .Field("_rotationSpeed", &AirPowerConfig::_rotationSpeed)
            .Field("_delayBeforeKill", &AirPowerConfig::_delayBeforeKill)
            .Field("_damagePerSecond", &AirPowerConfig::_damagePerSecond)
            .Field("_flyForce", &AirPowerConfig::_flyForce)
            .Field("_pushForce", &AirPowerConfig::_pushForce)
            .Field("_torque", &AirPowerConfig::_torque)
            .Field("_puppetFlyForce", &AirPowerConfig::_puppetFlyForce)
            .Field("_puppetPushForce", &AirPowerConfig::_puppetPushForce);
    }
    float HealthToBubble() const { return _healthToBubble; }
    float AscentSpeed() const { return _ascentSpeed; }
    float RotationSpeed() const { return _rotationSpeed; }
    float DelayBeforeKill() const { return _delayBeforeKill; }
    float DamagePerSecond() const { return _damagePerSecond; }
    float FlyForce() const { return _flyForce; }
    float PushForce() const { return _pushForce; }
    float Torque() const { return _torque; }
    float PuppetFlyForce() const { return _puppetFlyForce; }
    float PuppetPushForce() const { return _puppetPushForce; }

private:
    float _healthToBubble = 0.0f;
    float _ascentSpeed = 0.0f;
    float _rotationSpeed = 0.0f;
    float _delayBeforeKill = 0.0f;
    float _damagePerSecond = 0.0f;
    float _flyForce = 0.0f;
    float _pushForce = 0.0f;
    float _torque = 0.0f;
    float _puppetFlyForce = 0.0f;
    float _puppetPushForce = 0.0f;
};

} // namespace Data

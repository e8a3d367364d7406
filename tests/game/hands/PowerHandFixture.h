/*
 * Gives the hand tests a shared world built from text. SetUp registers the component types and
 * writes the power configs and templates into the temporary asset root, while the string helpers
 * supply scene objects as JSON fragments. The fragments begin with a comma, so they can be joined
 * in any order behind an object that is already in the list. A test joins its fragments, loads
 * them with the enemy fixture's level, and then reaches the live components through Find and
 * AimAt.
 */
#pragma once
// The enemies' test level (floor, poolers, dynamic objects, one small enemy at (0, 0, -6)) with
// the hands' power configurations, a ray effect, a water pool and a projectile template, and a
// plain damage target that counts what it gets and can free itself at once when hit.
#include "engine/core/GameObject.h"
#include "engine/data/Registry.h"
#include "game/data/IDamagable.h"
#include "game/data/IHealth.h"
#include "game/fx/ParticleFX.h"
#include "game/fx/Registration.h"
#include "game/hands/Aim.h"
#include "game/hands/Registration.h"
#include "game/pooling/PoolingExt.h"
#include "tests/game/enemies/EnemyFixture.h"

#include <string>
#include <vector>

namespace HandsTest {

class DamageTarget : public Engine::Component, public Data::IDamagable, public Data::IHealth {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_destroyOnHit", &DamageTarget::_destroyOnHit);
    }
    Data::IHealth& Target() override { return *this; }
    // The totals are written before the owner is destroyed, because this component goes with it.
    // No member may be touched after DestroyImmediate.
    void TakeDamage(float damage, Data::ElementType element) override {
        Damage += damage;
        ++Hits;
        LastElement = element;
        if (_destroyOnHit) {
            Engine::GameObject::DestroyImmediate(&Owner());
        }
    }
    void Heal(float) override {}
    void ApplyEffect(const Data::ElementEffect& effect) override { Effects.push_back(effect); }
    float MaxHealth() const override { return 100.0f; }
    // Worked out from the damage total with no lower limit: 20 damage reads as 80, 120 as -20.
    // Heal is empty, so health never rises.
    float CurrentHealth() const override { return 100.0f - Damage; }
    Engine::GameObject& Root() override { return Owner(); }

    float Damage = 0.0f;
    int Hits = 0;
    Data::ElementType LastElement = Data::ElementType::Other;
    std::vector<Data::ElementEffect> Effects;

private:
    bool _destroyOnHit = false;
};

// A box target: `extra` adds fields to its Target component.
inline std::string TargetObject(const std::string& name, glm::vec3 at, glm::vec3 size = {0.4f, 0.4f, 0.4f},
                                const std::string& extra = "") {
    // Doubled braces are fmt's escape for a single brace. `extra` lands right behind the type
    // string, so it must bring its own leading comma, as in `, "_destroyOnHit": true`.
    return fmt::format(R"(, {{"name": "{}", "position": [{}, {}, {}], "components": [
        {{"type": "BoxCollider", "_size": [{}, {}, {}]}}, {{"type": "DamageTarget"{}}}]}})",
                       name, at.x, at.y, at.z, size.x, size.y, size.z, extra);
}

// The aim point, free to go anywhere near the origin.
inline constexpr const char* AimObject = R"(, {"name": "Aim", "components": [
    {"type": "Aim", "_target": "Aim/Point", "_radius": [60, 60, 60]}], "children": [{"name": "Point"}]})";

// A ray effect with its two markers, hidden until a hand attacks.
inline constexpr const char* RayObject = R"(, {"name": "Ray", "active": false, "components": [
    {"type": "PowerRayFX", "_start": "Ray/Start", "_end": "Ray/End"}],
    "children": [{"name": "Start"}, {"name": "End"}]})";

class PowerHandFixture : public EnemyTest::EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        FX::RegisterTypes();
        Hands::RegisterTypes();
        Engine::Data::Registry::RegisterComponent<DamageTarget>("DamageTarget");
        // At 50 a second, one 0.02 s step costs 1 health. Element 2 is read back as Electricity in
        // the ray test.
        _root.Write("powers/ray.json", R"({"type": "RayPowerConfig", "_id": "ray", "_damagePerSecond": 50,
            "_effect": {"Element": 2, "Duration": 2}, "_pushForce": 200, "_puppetPushForce": 0})");
        // Element 1 is read back as Water, so a test can tell the fire hand's own damage element
        // from the effect in its config.
        _root.Write("powers/firehand.json",
                    R"({"type": "RayPowerConfig", "_id": "fire", "_damagePerSecond": 50,
            "_effect": {"Element": 1, "Duration": 2}})");
        // With no damage of its own, this power leaves the health at exactly what the test set
        // before touching the enemy.
        _root.Write("powers/dark.json", R"({"type": "DarkPowerConfig", "_id": "dark", "_damagePerSecond": 0,
            "_healthToDissolve": 0.3})");
        _root.Write("powers/laser.json",
                    R"({"type": "PulsatingLaserPowerConfig", "_id": "laser", "_fireRate": 4,
            "_projectileLifetime": 2, "_projectileSpeed": 10, "_projectileDamage": 20,
            "_effect": {"Element": 6, "Duration": 0}})");
        _root.Write(
            "templates/Pool.json",
            R"({"root": {"name": "Pool", "components": [{"type": "ParticleFX", "_disappear": false}]}})");
        _root.Write(
            "templates/Spark.json",
            R"({"root": {"name": "Spark", "components": [{"type": "ParticleFX", "_lifeTime": 0.1}]}})");
        _root.Write("templates/Shot.json", R"({"root": {"name": "Shot", "components": [
            {"type": "Projectile", "_hitFX": "templates/Spark.json", "_checkDistance": 1, "_checkRadius": 0.05}]}})");
    }

    template <typename T>
    T& Find(const char* path) const {
        Engine::Scene* level = Engine::SceneManager::GetSceneByName("Level");
        Engine::GameObject* object = level != nullptr ? level->Find(path) : nullptr;
        // A reference can't stand for a missing object, so the run is aborted here; ADD_FAILURE
        // alone would carry on.
        if (object == nullptr || object->GetComponent<T>() == nullptr) {
            ADD_FAILURE() << "no " << path;
            std::abort();
        }
        return *object->GetComponent<T>();
    }
    // Moves the level's one Aim, so references from earlier calls see the new point too.
    Hands::Aim& AimAt(const glm::vec3& world) {
        auto& aim = Find<Hands::Aim>("Aim");
        aim.SetWorldPosition(world);
        return aim;
    }
};

} // namespace HandsTest

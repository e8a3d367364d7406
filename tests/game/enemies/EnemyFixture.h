/*
 * Builds the JSON for a rig, clips, a controller, souls and an enemy template, and gives tests a
 * fixture that turns them into a live enemy. SetUp registers the component types, installs the
 * physics, navigation, animation and ragdoll services and writes the assets that do not vary.
 * LoadEnemy then writes the enemy template from its options, loads a scene that uses it and keeps
 * the enemy in `_enemy`. The accessors read that pointer, so they work only after LoadEnemy. The
 * JSON pieces refer to one another by path and component name, so a renamed object or asset has to
 * change in each string that mentions it.
 */
#pragma once
// A small enemy on the real engine: a three-bone rig with its own clips and controller, a ragdoll
// whose bodies carry the body parts, navigation movement on a baked floor, a pooled soul with the
// same skeleton, and a level's poolers and dynamic-objects handler. Everything is written to a
// temporary asset root; tests change one field through `EnemyOptions`.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollController.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "game/data/Registration.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/EnemyBodyPart.h"
#include "game/enemies/EnemyMovement.h"
#include "game/enemies/EnemySoul.h"
#include "game/enemies/Registration.h"
#include "game/enemies/fx/EnemyFX.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>

namespace EnemyTest {

// An element visual that counts what the body asks of it.
class CountingFX : public Enemies::FX::EnemyFX {
public:
    // Counts a call even while Playing is already true: two Play calls with no Stop between them
    // give Plays == 2, so a repeated start shows up in a test. The class never sets its counters
    // back to zero.
    void Play() override {
        ++Plays;
        Playing = true;
    }
    // Stops also rises when nothing was playing, so it counts requests to stop, not effects that
    // really ended.
    void Stop() override {
        ++Stops;
        Playing = false;
    }
    void OnUpdate() override { ++Updates; }
    int Plays = 0;
    int Stops = 0;
    int Updates = 0;
    bool Playing = false;
};

// The strings are pasted into the template's JSON as they are. The "Fields" members and
// HipsChildren follow existing entries, so they must start with a comma, e.g. R"(, "_maxHealth":
// 5)" for EnemyFields. ShardsOfHips and HipsMultipliers are bare values, because EnemyTemplate
// adds the key and the comma itself; left empty, the field is not written at all.
struct EnemyOptions {
    std::string EnemyFields{}; // extra fields of the Enemy component
    std::string SoulTemplate = "templates/Soul.json";
    std::string ShardsOfHips{};    // "_shards" of the hips part, e.g. R"(["Ragdoll/Hips/Plate"])"
    std::string HipsMultipliers{}; // "_damageSettings" of the hips part
    std::string HipsChildren{};    // more objects under the hips part's body, e.g. armour
    std::string BodyFields{};      // extra fields of the EnemyBody component
    std::string AnimatorFields{};  // extra fields of the enemy's Animator
};

// Positions are offsets from the parent bone, so the head rests at 1 + 0.3 + 0.3 = 1.6. The hips
// rest at 1 here while the clips hold them at 1.1, which lets a test tell the animated pose from
// the rest pose.
inline constexpr const char* Rig = R"({"name": "Tiny", "bones": [
    {"path": "Hips", "position": [0, 1, 0]},
    {"path": "Hips/Spine", "position": [0, 0.3, 0]},
    {"path": "Hips/Spine/Head", "position": [0, 0.3, 0]}]})";

// Idle bends the spine 10 degrees and lifts the hips to 1.1; Run and Death bend it further.
inline std::string Clip(const char* name, float duration, bool loop, float spineBend,
                        const char* events = "[]") {
    // Each track has the same key at time 0 and at `duration`, so the pose is constant over the
    // whole clip and a test need not care about the exact time it samples. The first number of a
    // key is its time, the other three are the value. Doubled braces are fmt's escape for a
    // literal brace; `events` goes in raw and must be a JSON array.
    return fmt::format(R"({{"name": "{0}", "duration": {1}, "loop": {2}, "tracks": [
        {{"bone": "Hips", "positions": [[0, 0, 1.1, 0], [{1}, 0, 1.1, 0]]}},
        {{"bone": "Hips/Spine", "rotations": [[0, {3}, 0, 0], [{1}, {3}, 0, 0]]}}],
        "events": {4}}})",
                       name, duration, loop ? "true" : "false", spineBend, events);
}

// With every blend at 0 a state change switches the pose at once, with no mixed frames between.
// Death can be entered from any state but has no transition of its own out, so clearing IsDead
// does not bring the enemy back to Idle.
inline constexpr const char* Controller = R"({"name": "Tiny",
    "parameters": [{"name": "IsMoving", "type": "bool"}, {"name": "IsDead", "type": "bool"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Death", "clip": "Death"}],
    "transitions": [
        {"from": "*", "to": "Death", "blend": 0, "conditions": [{"parameter": "IsDead", "mode": "if"}]},
        {"from": "Idle", "to": "Run", "blend": 0, "conditions": [{"parameter": "IsMoving", "mode": "if"}]},
        {"from": "Run", "to": "Idle", "blend": 0, "conditions": [{"parameter": "IsMoving", "mode": "ifNot"}]}]})";

// The closing brace must stay the last character, with no space or newline after it: EnemyTemplate
// inserts extra fields just before it by position.
inline constexpr const char* Animator =
    R"({"type": "Animator", "_controller": "animation/Tiny.controller.json", "_rig": "animation/Tiny.rig.json", "_clips": "animation/tiny/clips"})";

// The soul: the same three bones, or (extra) one more under the spine.
inline std::string Soul(bool extra) {
    const std::string head = extra ? R"({"name": "Head", "position": [0, 0.3, 0]}, {"name": "Tail"})"
                                   : R"({"name": "Head", "position": [0, 0.3, 0]})";
    // Parents come before their children in this list. EnemyLoadTests relies on that order:
    // swapping Spine and Head is expected to fail the load at `_hips[1]`, and so is a list that
    // names only Model/Hips.
    const std::string hips =
        extra ? R"(["Model/Hips", "Model/Hips/Spine", "Model/Hips/Spine/Head", "Model/Hips/Spine/Tail"])"
              : R"(["Model/Hips", "Model/Hips/Spine", "Model/Hips/Spine/Head"])";
    // Paths start at the template's root object, not at the object that holds the component. The
    // hips stand at 1.1, the height the clips give them, rather than at the rig's 1.
    return std::string(R"({"root": {"name": "Soul", "components": [
        {"type": "EnemySoul", "_animator": "Model", "_renderer": "Model", "_hipsRoot": "Model/Hips", "_hips": )") +
           hips + R"(}],
        "children": [{"name": "Model", "components": [)" +
           Animator +
           R"(, {"type": "MeshRenderer", "_mesh": "capsule"}],
            "children": [{"name": "Hips", "position": [0, 1.1, 0], "children": [{"name": "Spine", "position": [0, 0.3, 0],
                "children": [)" +
           head + "]}]}]}]}}";
}

// The name serves both as the object's name and as the last step of its paths, so the part has to
// sit directly under Ragdoll. `extra` lands inside the EnemyBodyPart component and must start with
// a comma.
inline std::string BodyPart(const char* name, const std::string& extra = "") {
    return fmt::format(R"({{"name": "{0}", "components": [
        {{"type": "Rigidbody"}}, {{"type": "CapsuleCollider", "_radius": 0.1, "_height": 0.3}},
        {{"type": "EnemyBodyPart", "_enemy": ".", "_collider": "Ragdoll/{0}", "_rigidbody": "Ragdoll/{0}"{1}}}]}})",
                       name, extra);
}

// Joins the pieces by plain concatenation, so the brackets opened in one literal are closed in a
// later one. EnemyLoadTests cuts exact substrings, spaces included, out of the result; changing
// the spacing or field order here means changing its cases as well.
inline std::string EnemyTemplate(const EnemyOptions& o) {
    std::string hipsExtra;
    if (!o.HipsMultipliers.empty()) {
        hipsExtra += R"(, "_damageSettings": )" + o.HipsMultipliers;
    }
    if (!o.ShardsOfHips.empty()) {
        hipsExtra += R"(, "_shards": )" + o.ShardsOfHips;
    }
    // The plate is always present as a child of the hips part, but the part lists it as a shard
    // only when ShardsOfHips names it. Because it is always there, HipsChildren comes second in
    // the array and needs its leading comma.
    const std::string plate = R"({"name": "Plate", "position": [0, 0, 0.15], "components": [
        {"type": "Rigidbody"}, {"type": "BoxCollider", "_size": [0.2, 0.2, 0.05]},
        {"type": "EnemyShard", "_rigidbody": "Ragdoll/Hips/Plate", "_collider": "Ragdoll/Hips/Plate"}]})";
    const std::string hips = R"({"name": "Hips", "components": [
        {"type": "Rigidbody"}, {"type": "CapsuleCollider", "_radius": 0.1, "_height": 0.3},
        {"type": "EnemyBodyPart", "_enemy": ".", "_collider": "Ragdoll/Hips", "_rigidbody": "Ragdoll/Hips")" +
                             hipsExtra + "}], \"children\": [" + plate + o.HipsChildren + "]}";
    std::string animator = Animator;
    // Inserting at size() - 1 puts the fields before the component's closing brace. An empty
    // AnimatorFields leaves the text unchanged.
    animator.insert(animator.size() - 1, o.AnimatorFields);
    // Bone paths in the ragdoll are relative to `_rigRoot` and match the rig's, while the body
    // parts sit side by side under Ragdoll instead of nested like the bones. Fire has two entries
    // in `_effectsFX`, Fire and Smoke, so one element drives two visuals; Water and Electricity
    // have one each. The model's hips at 1.1 and spine at 10 degrees repeat the Idle pose.
    return std::string(R"({"root": {"name": "Enemy", "layer": 8, "components": [
        {"type": "NavMeshAgent", "_radius": 0.3},
        {"type": "NavMeshMovement", "_agent": ".", "_maxSpeed": 3, "_stoppingDistance": 0.5},
        {"type": "RagdollController", "_rigRoot": "Model", "_bones": [
            {"Bone": "Hips", "Parent": "", "Mass": 10, "Radius": 0.1, "Height": 0.3, "Direction": "X"},
            {"Bone": "Hips/Spine", "Parent": "Hips", "Mass": 8, "Radius": 0.1, "Height": 0.3},
            {"Bone": "Hips/Spine/Head", "Parent": "Hips/Spine", "Mass": 4, "Radius": 0.1, "Height": 0.2}]},
        {"type": "EnemyBody", "_model": "Model", "_animator": "Model", "_renderer": "Model",
         "_deadMaterial": "materials/dead.json", "_animatedHipsRoot": "Model/Hips",
         "_middleSpine": "Model/Hips/Spine", "_ragdoll": ".",
         "_bodyParts": ["Ragdoll/Hips", "Ragdoll/Spine", "Ragdoll/Head"],
         "_dissolveFX": "FX/Dissolve",
         "_effectsFX": [{"Element": "Fire", "FX": "FX/Fire"}, {"Element": "Fire", "FX": "FX/Smoke"},
                        {"Element": "Water", "FX": "FX/Water"}, {"Element": "Electricity", "FX": "FX/Shock"}])" +
                       o.BodyFields + R"(},
        {"type": "Enemy", "_power": "powers/fire.json", "_movement": ".", "_body": ".", "_soulPrefab": ")") +
           o.SoulTemplate + "\"" + o.EnemyFields + R"(}],
        "children": [
            {"name": "Model", "components": [)" +
           animator + R"(, {"type": "EnemyModel"},
                {"type": "MeshRenderer", "_mesh": "capsule", "_material": "materials/alive.json"}],
             "children": [{"name": "Hips", "position": [0, 1.1, 0], "children": [{"name": "Spine", "position": [0, 0.3, 0],
                 "rotation": [10, 0, 0], "children": [{"name": "Head", "position": [0, 0.3, 0]}]}]}]},
            {"name": "Ragdoll", "children": [)" +
           hips + ", " + BodyPart("Spine") + ", " + BodyPart("Head") + R"(]},
            {"name": "FX", "children": [
                {"name": "Dissolve", "components": [{"type": "CountingFX"}]},
                {"name": "Fire", "components": [{"type": "CountingFX"}]},
                {"name": "Smoke", "components": [{"type": "CountingFX"}]},
                {"name": "Water", "components": [{"type": "CountingFX"}]},
                {"name": "Shock", "components": [{"type": "CountingFX"}]}]}]}})";
}

class EnemyFixture : public testing::Test {
protected:
    void SetUp() override {
        _previousDataPath = Engine::Application::PersistentDataPath();
        Engine::Application::SetPersistentDataPath(""); // bake the floor every time, keep nothing
        TestHarness::ResetGame();
        // Templates and scenes name their components by string, so the types must be registered
        // before a test loads one.
        Engine::Physics::RegisterTypes();
        Engine::Navigation::RegisterTypes();
        Engine::Render::RegisterTypes();
        Engine::Animation::RegisterTypes();
        Engine::Ragdoll::RegisterTypes();
        Pooling::RegisterTypes();
        Data::RegisterTypes();
        Levels::DynamicObjectsHandler::RegisterType();
        Enemies::RegisterTypes();
        // The string has to match the "type" that EnemyTemplate writes under FX.
        Engine::Data::Registry::RegisterComponent<CountingFX>("CountingFX");
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Navigation::NavigationScene::Install);
        TestHarness::InstallService(Engine::Animation::AnimationStage::Install);
        TestHarness::InstallService(Engine::Ragdoll::RagdollStage::Install);
        _root.Write("animation/Tiny.rig.json", Rig);
        _root.Write("animation/Tiny.controller.json", Controller);
        _root.Write("animation/tiny/clips/Idle.clip.json", Clip("Idle", 1.0f, true, 10.0f));
        _root.Write("animation/tiny/clips/Run.clip.json", Clip("Run", 1.0f, true, 30.0f));
        // The event sits at 0.2, exactly the clip's duration, so DeathEnd belongs to the last
        // moment of a clip that does not loop. Shortening the clip means moving the event too.
        _root.Write("animation/tiny/clips/Death.clip.json",
                    Clip("Death", 0.2f, false, 60.0f, R"([{"time": 0.2, "function": "DeathEnd"}])"));
        _root.Write("materials/alive.json",
                    R"({"type": "Material", "_shader": "Lit", "_color": [1, 0, 0, 1]})");
        _root.Write("materials/dead.json",
                    R"({"type": "Material", "_shader": "Lit", "_color": [0.2, 0.2, 0.2, 1]})");
        _root.Write("powers/fire.json", R"({"type": "PowerConfig", "_id": "fire"})");
        // Written afresh for each test, so a test may overwrite a soul with broken text without
        // affecting the next one.
        _root.Write("templates/Soul.json", Soul(false));
        _root.Write("templates/LongSoul.json", Soul(true));
    }
    void TearDown() override {
        TestHarness::ResetGame();
        Engine::Data::AssetDatabase::Reset();
        // The path is shared by the whole process; without this, later tests in the same binary
        // would run with the empty one.
        Engine::Application::SetPersistentDataPath(_previousDataPath);
    }

    // The level: floor, poolers, dynamic objects and one enemy at (0, 0, -6), after one step.
    // `moreObjects` (", {...}") joins the scene's objects.
    Enemies::Enemy& LoadEnemy(const EnemyOptions& options = {}, const std::string& moreObjects = "") {
        _root.Write("templates/Enemy.json", EnemyTemplate(options));
        // The floor box is 1 thick and centred at -0.5, so its top lies at -0.5 + 0.5 = 0, and it
        // reaches 15 units each way from the origin. The enemy at z = -6 therefore starts on it,
        // with 9 units to the nearer edge.
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [30, 1, 30]},
                {"type": "NavMeshSurface", "_layerMask": 1}]},
            {"name": "Pools", "components": [{"type": "GenericPooler"}]},
            {"name": "DynamicObjects", "components": [{"type": "DynamicObjectsHandler"}]},
            {"template": "templates/Enemy.json", "position": [0, 0, -6]})" +
                                                              moreObjects + "]}",
                                                          "Level");
        EXPECT_NE(scene, nullptr);
        Engine::GameObject* object = scene != nullptr ? scene->Find("Enemy") : nullptr;
        // The function returns a reference, so there is nothing to hand back without an enemy.
        // EXPECT_NE above only records a failure, hence the abort, which ends the whole test
        // process and not just this test.
        if (object == nullptr) {
            ADD_FAILURE() << "no enemy";
            std::abort();
        }
        TestHarness::Step(1);
        _enemy = object->GetComponent<Enemies::Enemy>();
        return *_enemy;
    }

    Enemies::Enemy& E() const { return *_enemy; }
    Enemies::EnemyBody& Body() const { return *_enemy->Body(); }
    Enemies::EnemyMovement& Movement() const { return *_enemy->Movement(); }
    // Takes the name under FX: Dissolve, Fire, Smoke, Water or Shock. The lookup result is
    // dereferenced unchecked, so another name is a null dereference, not a test failure.
    CountingFX& Fx(const char* name) const {
        return *_enemy->Owner()
                    .GetTransform()
                    .Find(std::string("FX/") + name)
                    ->Owner()
                    .GetComponent<CountingFX>();
    }
    // Takes Hips, Spine or Head, the objects directly under Ragdoll, with the same unchecked
    // lookup as Fx.
    Enemies::EnemyBodyPart& Part(const char* name) const {
        return *_enemy->Owner()
                    .GetTransform()
                    .Find(std::string("Ragdoll/") + name)
                    ->Owner()
                    .GetComponent<Enemies::EnemyBodyPart>();
    }

    Testing::TempAssetRoot _root{"enemies"};
    // Borrowed from the loaded scene and null until LoadEnemy returns; it must not be used once
    // the enemy's object has been destroyed.
    Enemies::Enemy* _enemy = nullptr;
    std::string _previousDataPath;
};

inline Data::ElementEffect Effect(Data::ElementType element, float duration = 5.0f, float dps = 0.0f,
                                  bool immobilizing = false) {
    return {element, duration, dps, immobilizing};
}

} // namespace EnemyTest

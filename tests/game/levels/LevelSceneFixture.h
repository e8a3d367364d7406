/*
 * Builds scenes, templates and animation assets as JSON text and runs the game on them. The free
 * functions return the text; SetUp registers the component types, installs the engine services and
 * writes the shared assets under Root. A test then calls WriteGameMain and WriteLevels, starts the
 * game with StartLevel, and uses the finders and StepUntil to watch it play. The pieces are tied
 * together by object names and file paths inside the strings, so a rename has to be made in each
 * of them.
 */
#pragma once
// A playable level on the real engine: a main scene with the player on its path follower, the
// camera at the player's eyes, the level flow (spawner, progress handler, stats) and the four
// screens on a plain canvas, and level scenes whose control points hold small enemies (a three-bone rig with
// its clips, a ragdoll carrying the body parts, navigation movement on a baked floor, a pooled soul).
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/RenderScene.h"
#include "engine/spline/Registration.h"
#include "engine/ui/Registration.h"
#include "game/data/Registration.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBody.h"
#include "game/enemies/Registration.h"
#include "game/levels/ControlPoint.h"
#include "game/levels/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/Registration.h"
#include "game/screens/FailScreen.h"
#include "game/screens/LobbyScreen.h"
#include "game/screens/Registration.h"
#include "game/screens/WinScreen.h"
#include "game/ui/Registration.h"
#include "game/utility/Registration.h"
#include "tests/game/levels/LevelsFixture.h"

#include <fmt/format.h>
#include <vector>

namespace LevelsTest {

// Each position is relative to the parent bone: hips at 1, spine at 1.3, head at 1.6. The soul,
// the ragdoll and the model hierarchies below repeat these three paths and have to change with
// them.
inline constexpr const char* Rig = R"({"name": "Tiny", "bones": [
    {"path": "Hips", "position": [0, 1, 0]},
    {"path": "Hips/Spine", "position": [0, 0.3, 0]},
    {"path": "Hips/Spine/Head", "position": [0, 0.3, 0]}]})";

// The duration is used twice, as the clip's length and as the time of its last key. Clip("Death",
// 0.2f, false) has keys at 0 and 0.2, both with the hips at height 1, so the clip plays without
// moving the body. Doubled braces are how fmt writes a single one.
inline std::string Clip(const char* name, float duration, bool loop) {
    return fmt::format(R"({{"name": "{0}", "duration": {1}, "loop": {2}, "tracks": [
        {{"bone": "Hips", "positions": [[0, 0, 1, 0], [{1}, 0, 1, 0]]}}], "events": []}})",
                       name, duration, loop ? "true" : "false");
}

// Death can be entered from any state and has no way out. The blends are 0, so a state change
// doesn't mix two clips.
inline constexpr const char* Controller = R"({"name": "Tiny",
    "parameters": [{"name": "IsMoving", "type": "bool"}, {"name": "IsDead", "type": "bool"}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}, {"name": "Death", "clip": "Death"}],
    "transitions": [
        {"from": "*", "to": "Death", "blend": 0, "conditions": [{"parameter": "IsDead", "mode": "if"}]},
        {"from": "Idle", "to": "Run", "blend": 0, "conditions": [{"parameter": "IsMoving", "mode": "if"}]},
        {"from": "Run", "to": "Idle", "blend": 0, "conditions": [{"parameter": "IsMoving", "mode": "ifNot"}]}]})";

// Single braces, because this text is inserted as an argument or by concatenation and is not
// itself a format string. The paths are those that SetUp writes.
inline constexpr const char* Animator =
    R"({"type": "Animator", "_controller": "animation/Tiny.controller.json", "_rig": "animation/Tiny.rig.json", "_clips": "animation/tiny/clips"})";

inline std::string SoulTemplate() {
    // The children under Model have to spell out the rig's hierarchy, since _hipsRoot and _hips
    // point at them by path.
    return std::string(R"({"root": {"name": "Soul", "components": [
        {"type": "EnemySoul", "_animator": "Model", "_renderer": "Model", "_hipsRoot": "Model/Hips",
         "_hips": ["Model/Hips", "Model/Hips/Spine", "Model/Hips/Spine/Head"]}],
        "children": [{"name": "Model", "components": [)") +
           Animator + R"(, {"type": "MeshRenderer", "_mesh": "capsule"}],
            "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "Head"}]}]}]}]}})";
}

inline std::string BodyPart(const char* name) {
    // The part refers to itself by the path "Ragdoll/" plus its name, so it must be placed under
    // the enemy's Ragdoll child. The "." of _enemy is the root of the template.
    return fmt::format(R"({{"name": "{0}", "components": [
        {{"type": "Rigidbody"}}, {{"type": "CapsuleCollider", "_radius": 0.1, "_height": 0.3}},
        {{"type": "EnemyBodyPart", "_enemy": ".", "_collider": "Ragdoll/{0}", "_rigidbody": "Ragdoll/{0}"}}]}})",
                       name);
}

inline std::string EnemyTemplate(float speed) {
    // Placeholder 0 is the speed, 1 the animator and 2 to 4 the body parts. The enemy has two
    // skeletons: the animated one under Model and the separate part objects under Ragdoll, which
    // _bodyParts lists in the same order as the bones. The components that refer to "." all sit on
    // the root.
    return fmt::format(R"({{"root": {{"name": "Enemy", "layer": 8, "components": [
        {{"type": "NavMeshAgent", "_radius": 0.3}},
        {{"type": "NavMeshMovement", "_agent": ".", "_maxSpeed": {0}, "_stoppingDistance": 0.5}},
        {{"type": "RagdollController", "_rigRoot": "Model", "_bones": [
            {{"Bone": "Hips", "Parent": "", "Mass": 10, "Radius": 0.1, "Height": 0.3, "Direction": "X"}},
            {{"Bone": "Hips/Spine", "Parent": "Hips", "Mass": 8, "Radius": 0.1, "Height": 0.3}},
            {{"Bone": "Hips/Spine/Head", "Parent": "Hips/Spine", "Mass": 4, "Radius": 0.1, "Height": 0.2}}]}},
        {{"type": "EnemyBody", "_model": "Model", "_animator": "Model", "_animatedHipsRoot": "Model/Hips",
         "_middleSpine": "Model/Hips/Spine", "_ragdoll": ".", "_bodyParts": ["Ragdoll/Hips", "Ragdoll/Spine", "Ragdoll/Head"]}},
        {{"type": "Enemy", "_power": "powers/fire.json", "_movement": ".", "_body": ".", "_soulPrefab": "templates/Soul.json"}}],
        "children": [
            {{"name": "Model", "components": [{1}, {{"type": "EnemyModel"}}],
             "children": [{{"name": "Hips", "children": [{{"name": "Spine", "children": [{{"name": "Head"}}]}}]}}]}},
            {{"name": "Ragdoll", "children": [{2}, {3}, {4}]}}]}}}})",
                       speed, Animator, BodyPart("Hips"), BodyPart("Spine"), BodyPart("Head"));
}

// One control point of a level: where it stands on the path and its enemies' local positions.
struct PointSpec {
    // The place on the path; the player runs along -Z, so later points need smaller values.
    float Z = 0.0f;
    // An empty list makes the point a finish. The values are relative to the point, so -7 at a
    // point with Z = -10 stands at -17.
    std::vector<float> EnemyZ; // in front of the point (negative: ahead on the path)
};

// A level scene: a floor, the level manager and a straight path along -Z through the points.
inline std::string LevelScene(const std::vector<PointSpec>& points, float continueDelay = 0.5f,
                              const char* enemyTemplate = "templates/Enemy.json") {
    std::string children;
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::string enemies;
        for (std::size_t e = 0; e < points[i].EnemyZ.size(); ++e) {
            // Enemies stand side by side, 1.5 apart: the first at x = -1.5, then 0, 1.5 and 3. The
            // first placeholder is the comma, left out before the first enemy, as JSON allows none
            // there.
            enemies += fmt::format(R"({}{{"template": "{}", "name": "Enemy {}", "position": [{}, 0, {}]}})",
                                   e == 0 ? "" : ", ", enemyTemplate, e,
                                   (static_cast<float>(e) - 1.0f) * 1.5f, points[i].EnemyZ[e]);
        }
        // A point without enemies gets no _contentRoot, which is all that sets its component apart
        // from a fighting point's. Its Content child is still written, but stays empty.
        const std::string content =
            enemies.empty() ? std::string() : fmt::format(R"(, "_contentRoot": "Path/P{}/Content")", i);
        // The enemies' text goes in as an argument, so the braces in it are not read as
        // placeholders again.
        children += fmt::format(
            R"({}{{"name": "P{}", "position": [0, 0, {}], "components": [{{"type": "ControlPoint"{}}}],
            "children": [{{"name": "Content", "children": [{}]}}]}})",
            i == 0 ? "" : ", ", i, points[i].Z, content, enemies);
    }
    // The floor's box is 1 high and centred at -0.5, so its top is at height 0, where the points
    // and enemies stand. Along Z it runs from 20 to -80, which limits how far a test can put its
    // points. The points are children of Path, the object the level manager takes its spline from.
    return fmt::format(R"({{"objects": [
        {{"name": "Floor", "position": [0, -0.5, -30], "components": [{{"type": "BoxCollider", "_size": [40, 1, 100]}},
            {{"type": "NavMeshSurface", "_layerMask": 1}}]}},
        {{"name": "Level", "components": [{{"type": "LevelManager", "_spline": "Path", "_continueDelay": {}}}]}},
        {{"name": "Path", "components": [{{"type": "SplinePath"}}], "children": [{}]}}]}})",
                       continueDelay, children);
}

class LevelSceneFixture : public LevelsFixture {
protected:
    void SetUp() override {
        // The base goes first: the writes below need the Root folder it provides.
        LevelsFixture::SetUp();
        // Types have to be known before a scene or template that names them is loaded; the loads
        // come later, from the tests.
        Engine::Physics::RegisterTypes();
        Engine::Navigation::RegisterTypes();
        Engine::Animation::RegisterTypes();
        Engine::Ragdoll::RegisterTypes();
        Engine::Spline::RegisterTypes();
        Utility::RegisterTypes();
        Data::RegisterTypes();
        Enemies::RegisterTypes();
        Player::RegisterTypes();
        Engine::UI::RegisterTypes();
        UI::RegisterTypes();
        UI::Screens::RegisterTypes();
        // The services have to be up before the components that use them are created with the
        // scenes.
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Navigation::NavigationScene::Install);
        TestHarness::InstallService(Engine::Animation::AnimationStage::Install);
        TestHarness::InstallService(Engine::Ragdoll::RagdollStage::Install);
        TestHarness::InstallService(Engine::Render::RenderScene::Install);
        // These file names are the ones in the Animator text, and the clips have to lie in the
        // folder it names.
        Root.Write("animation/Tiny.rig.json", Rig);
        Root.Write("animation/Tiny.controller.json", Controller);
        Root.Write("animation/tiny/clips/Idle.clip.json", Clip("Idle", 1.0f, true));
        Root.Write("animation/tiny/clips/Run.clip.json", Clip("Run", 1.0f, true));
        // Short and not looped, so that a death is over soon and doesn't start again.
        Root.Write("animation/tiny/clips/Death.clip.json", Clip("Death", 0.2f, false));
        Root.Write("powers/fire.json", R"({"type": "PowerConfig", "_id": "fire"})");
        Root.Write("templates/Soul.json", SoulTemplate());
        Root.Write("templates/Enemy.json", EnemyTemplate(3.0f));
        // The same enemy at 0.01 instead of 3 units a second. In five seconds it gets 0.05 units
        // far, so tests can count on it staying in place.
        Root.Write("templates/SlowEnemy.json", EnemyTemplate(0.01f));
    }

    // The screens as the game lays them out, without the art: a button each, the headlines, faders.
    static std::string Screens(float winDelay) {
        // Both anchors are the same point, so the button keeps its size of 500 by 160, centred
        // across the canvas at the height y.
        auto button = [](const char* name, float y) {
            return fmt::format(R"({{"name": "{}", "components": [
                {{"type": "RectTransform", "_anchorMin": [0.5, {}], "_anchorMax": [0.5, {}], "_sizeDelta": [500, 160]}},
                {{"type": "Image"}}, {{"type": "Button"}}]}})",
                               name, y, y);
        };
        // Returns the members without the braces around them, so that the caller can add children
        // to the same object. The panel starts inactive and with alpha 0; its fader switches the
        // object on as it goes to B and off as it goes to A.
        auto panel = [](const char* name) {
            return fmt::format(R"("name": "{0}", "active": false, "components": [
                {{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
                {{"type": "CanvasGroup", "_alpha": 0}},
                {{"type": "ABCanvasFader", "_cgGO": "Canvas/{0}", "_enableGOOnB": true, "_disableGOOnA": true,
                 "_tweenType": "Lerp", "_durationSpeedToA": 0.2, "_durationSpeedToB": 0.2}}])",
                               name);
        };
        auto headline = [] {
            return std::string(
                R"({"name": "Headline", "components": [{"type": "RectTransform"}, {"type": "Text"}]})");
        };
        // The text starts with a comma because it continues the object list of the main scene. In
        // {{{2}}} the outer pairs become literal braces around argument 2. The headline, argument
        // 4, is used by both the win and the fail panel. The lobby has no fader and is active from
        // the start, while "Lobby" under Win is just a button.
        return fmt::format(R"(,
            {{"name": "EventSystem", "components": [{{"type": "EventSystem"}}]}},
            {{"name": "Canvas", "components": [{{"type": "Canvas"}}, {{"type": "RectTransform"}},
              {{"type": "LobbyScreen", "_root": "Canvas/Lobby", "_playBtn": "Canvas/Lobby/Play",
               "_overlayClickBlocker": "Canvas/Lobby/Blocker", "_playGuardSeconds": 0}},
              {{"type": "GameScreen", "_root": "Canvas/Game", "_fadeTweener": "Canvas/Game"}},
              {{"type": "WinScreen", "_root": "Canvas/Win", "_fadeTweener": "Canvas/Win",
               "_levelCompleteText": "Canvas/Win/Headline", "_levelCompleteDelay": {0},
               "_continueBtn": "Canvas/Win/Continue", "_backToLobbyBtn": "Canvas/Win/Lobby"}},
              {{"type": "FailScreen", "_root": "Canvas/Fail", "_fadeTweener": "Canvas/Fail",
               "_levelFailedText": "Canvas/Fail/Headline", "_restartBtn": "Canvas/Fail/Restart"}}],
             "children": [
              {{"name": "Lobby", "components": [
                 {{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}}],
               "children": [{1}, {{"name": "Blocker", "active": false, "components": [
                 {{"type": "RectTransform", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
                 {{"type": "Image"}}]}}]}},
              {{{2}}},
              {{{3}, "children": [{4}, {5}, {6}]}},
              {{{7}, "children": [{4}, {8}]}}]}})",
                           winDelay, button("Play", 0.2f), panel("Game"), panel("Win"), headline(),
                           button("Continue", 0.2f), button("Lobby", 0.08f), panel("Fail"),
                           button("Restart", 0.2f));
    }

    // The main scene: level flow, poolers, the player on a follower with its eyes and the camera.
    void WriteGameMain(bool withPlayer = true) const {
        // Without a player the camera and its eyes are left out too, which is the case of a level
        // that must be refused. Eyes is an object of its own, not a child of Player; the
        // controller finds it by name.
        const std::string player = withPlayer ? R"(,
            {"name": "Player", "components": [
              {"type": "PathFollower", "_orientationSmoothing": 0.05},
              {"type": "PlayerController", "_movementSpeed": 15, "_eyes": "Eyes", "_splineController": "Player"}]},
            {"name": "Eyes", "children": [
              {"name": "Main Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera", "_fieldOfView": 60}]}]})"
                                              : "";
        // The spawner and the progress handler have to read the same list, as one loads the level
        // whose index the other moves on. WriteLevels writes that list, so call it before the
        // scene is loaded. The 1.0f is the win screen's delay: a test that waits for the screen
        // has to allow more than a second.
        Root.Write("scenes/main.json", R"({"objects": [
            {"name": "Level Flow", "components": [
              {"type": "LevelSpawner", "_levelList": "levels/list.json"},
              {"type": "LevelProgressHandler", "_levelList": "levels/list.json"},
              {"type": "StatsTracker"},
              {"type": "DynamicObjectsHandler"}]},
            {"name": "Pools", "components": [{"type": "GenericPooler"}]})" +
                                           player + Screens(1.0f) + "]}");
    }
    // Writes level scenes and their list (scene names in list order).
    void WriteLevels(const std::vector<std::pair<std::string, std::string>>& scenes) const {
        // Each level gets a scene file and a data file that names the scene, and the list then
        // refers to the data files. For "one" and "two" the entries become "levels/one.json",
        // "levels/two.json". The order given is the order of the level indices.
        std::string entries;
        for (const auto& [name, text] : scenes) {
            Root.Write("scenes/" + name + ".json", text);
            Root.Write("levels/" + name + ".json",
                       R"({"type": "LevelData", "_sceneName": ")" + name + R"("})");
            entries += (entries.empty() ? "\"levels/" : ", \"levels/") + name + ".json\"";
        }
        Root.Write("levels/list.json", R"({"type": "LevelList", "_availableLevels": [)" + entries + "]}");
    }

    // The finders search the loaded scenes at the moment of the call, so fetch the object again
    // after a scene change instead of keeping the pointer.
    static UI::Screens::LobbyScreen* Lobby() { return Engine::FindObjectOfType<UI::Screens::LobbyScreen>(); }
    static UI::Screens::WinScreen* Win() { return Engine::FindObjectOfType<UI::Screens::WinScreen>(); }
    static UI::Screens::FailScreen* FailPanel() {
        return Engine::FindObjectOfType<UI::Screens::FailScreen>();
    }
    // Presses Play once the lobby can start the level; false when it never could.
    static bool PressPlay(float seconds = 2.0f) {
        // Waits for CanStart because a press before the level is ready is ignored. A missing lobby
        // gives false at once, without a step.
        UI::Screens::LobbyScreen* lobby = Lobby();
        if (lobby == nullptr || !StepUntil([&] { return lobby->CanStart(); }, seconds)) {
            return false;
        }
        lobby->OnPlayBtnClicked();
        return true;
    }
    // The main scene's first frame, then Play.
    bool StartLevel() {
        // The scene files have to be written by now. False means that the lobby couldn't start a
        // level within two seconds, so wrap the call in ASSERT_TRUE.
        StartGame();
        return PressPlay();
    }

    static Levels::LevelManager* Manager() { return Engine::FindObjectOfType<Levels::LevelManager>(); }
    // Null while no level is loaded, which lets conditions given to StepUntil run across a level
    // change.
    static Levels::ControlPoint* Current() {
        Levels::LevelManager* m = Manager();
        return m != nullptr ? m->CurrentControlPoint() : nullptr;
    }
    // Plain pointers taken from weak ones: an enemy that is already destroyed comes out as null,
    // and the others are good only as long as the enemy exists.
    static std::vector<Enemies::Enemy*> EnemiesOf(const Levels::ControlPoint& point) {
        std::vector<Enemies::Enemy*> out;
        for (const auto& weak : point.AllEnemies()) {
            out.push_back(weak.Get());
        }
        return out;
    }
    // Steps until `done` holds or `seconds` of game time pass; false when it never held.
    template <typename F>
    static bool StepUntil(F done, float seconds) {
        // The limit is in game time, so a slow machine doesn't shorten it.
        const double end = Engine::Time::GameTime() + seconds;
        // The condition comes first: if it already holds, no frame is spent, and after the last
        // step it gets one more look before the time is compared. The steps are whole frames, so
        // the wait can run over the limit by one of them.
        while (!done()) {
            if (Engine::Time::GameTime() > end) {
                return false;
            }
            TestHarness::Step();
        }
        return true;
    }
};

} // namespace LevelsTest

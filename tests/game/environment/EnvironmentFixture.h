#pragma once
// Props over real physics, pools and pooled sounds: a main scene with the generic and auto poolers
// and the level's dynamic objects, a profile in a temporary data folder, and sound events written
// to the fixture's asset root.
#include "engine/core/Application.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Registration.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "game/environment/Registration.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/profile/PlayerProfile.h"
#include "tests/game/audio/AudioFixture.h"

#include <string>

namespace EnvironmentTest {

class EnvironmentFixture : public AudioTest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        Engine::Physics::RegisterTypes();
        TestHarness::InstallService(Engine::Physics::PhysicsScene::Install,
                                    Engine::Physics::PhysicsSettings{});
        TestHarness::InstallService(Engine::Tween::Install);
        Engine::Render::RegisterTypes();
        Engine::Tween::RegisterTypes();
        Levels::DynamicObjectsHandler::RegisterType();
        Envirnoment::RegisterTypes();
        Engine::Application::SetPersistentDataPath((root / "data").string());
        Profile::PlayerProfile::ResetForTests();
        Engine::Haptics::SetDisabled(false);
        Engine::Haptics::ResetCount();
        // No sweep during a test: sounds in use = sounds played.
        TestHarness::LoadSceneJson(R"({"objects": [{"name": "Pools", "components": [
            {"type": "AutoPooler", "AudioObjectPrefab": "templates/AudioObject.json", "MoveBackToPoolEachX": 100},
            {"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"}]}]})",
                                   "Main");
        TestHarness::Step(1);
        Event("Break", R"("Clips": ["tone_short"])");
    }
    void TearDown() override {
        AudioFixture::TearDown();
        Profile::PlayerProfile::ResetForTests();
    }

    Engine::Scene* Load(const std::string& objects) {
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [)" + objects + "]}");
        TestHarness::Step(1, 0.02f); // started, colliders in the world
        return scene;
    }
    template <typename T>
    static T* Find(Engine::Scene* scene, const std::string& path) {
        Engine::GameObject* o = scene != nullptr ? scene->Find(path) : nullptr;
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }

    // A prop of `type` at `position` with two pieces; `fields` are added to its component.
    static std::string Prop(const std::string& type, const std::string& name, const std::string& position,
                            const std::string& fields) {
        return R"({"name": ")" + name + R"(", "position": )" + position + R"(, "components": [
            {"type": ")" +
               type + R"(", "_maxHealth": 10, "_mainCollider": ")" + name + R"(",
             "_mainRigidbody": ")" +
               name + R"(", "_mainRenderer": ")" + name + R"(",
             "_shards": [")" +
               name + R"(/P0", ")" + name + R"(/P1"])" + fields + R"(},
            {"type": "Rigidbody", "_isKinematic": true}, {"type": "BoxCollider", "_size": [1, 1, 1]},
            {"type": "MeshRenderer"}],
          "children": [
            {"name": "P0", "active": false, "position": [-0.25, 0, 0], "components": [{"type": "Rigidbody"},
              {"type": "BoxCollider", "_size": [0.5, 1, 1]}]},
            {"name": "P1", "active": false, "position": [0.25, 0, 0], "components": [{"type": "Rigidbody"},
              {"type": "BoxCollider", "_size": [0.5, 1, 1]}]}]})";
    }
};

} // namespace EnvironmentTest

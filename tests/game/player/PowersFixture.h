/*
 * Builds the player's scene from JSON on top of the enemy fixture and gives tests short ways to
 * act on it and look into it. A tap starts in TapEnemy or TapAt, which projects a world point
 * through the main camera and publishes the screen point on the input's PointerDown stream, just
 * as a finger would. The accessors share _player and look their object up by path on each call, so
 * they work only once LoadPlayer has succeeded. CountingHand stands in the hand slots and records
 * what the powers controller asks of it.
 */
#pragma once
// The player's side of a fight on the small rigged enemy of the enemy tests: a camera looking down
// -Z at the enemy, a soul destination in front of it, the powers controller with counting hands, the
// power bar and the soul absorber fed by a full-screen input whose pointer-downs the tests publish.
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Registration.h"
#include "game/hands/FullScreenInput.h"
#include "game/hands/HandController.h"
#include "game/hands/Registration.h"
#include "game/player/PlayerPowersController.h"
#include "game/player/Registration.h"
#include "game/player/SoulAbsorber.h"
#include "game/ui/ProgressBarUI.h"
#include "game/ui/Registration.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/HubRecorder.h"

namespace PowersTest {

// A hand that remembers its control state and how often it was reset.
class CountingHand : public Hands::HandController {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_id", &CountingHand::_id);
    }
    const std::string& HandId() const override { return _id; }
    // Counts the call and then still runs the base reset, so a test can compare the count before
    // and after an action and see whether the hands started afresh.
    void ResetToInitialState() override {
        ++Resets;
        HandController::ResetToInitialState();
    }
    // Toggles counts changes, not calls: from the initial false, the calls true, true, false give
    // 2. The base version is not called, so Control simply holds the last state asked for.
    void ToggleControl(bool state) override {
        if (state != Control) {
            Control = state;
            ++Toggles;
        }
    }
    std::string _id;
    bool Control = false;
    int Resets = 0;
    int Toggles = 0;
};

class PowersFixture : public EnemyTest::EnemyFixture {
protected:
    // Types are registered here and not in LoadPlayer, so a test that loads its own JSON can name
    // them too.
    void SetUp() override {
        EnemyFixture::SetUp();
        Engine::UI::RegisterTypes();
        UI::RegisterTypes();
        Hands::RegisterTypes();
        Player::RegisterTypes();
        Engine::Data::Registry::RegisterComponent<CountingHand>("CountingHand");
        TestHarness::InstallService(Engine::Render::RenderScene::Install);
        TestHarness::InstallService(Engine::Tween::Install);
    }

    // The player's scene; `absorber` adds fields to the SoulAbsorber.
    Engine::Scene* LoadPlayer(const std::string& absorber = R"(, "_powerActivationDelay": 0.5)") {
        // `absorber` is spliced in behind the last field of the SoulAbsorber, so it must begin
        // with a comma or be empty. The tail string then closes the component, the component list,
        // the player, the object list and the document.
        _player = TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Main Camera", "position": [0, 1.5, 0], "components": [{"type": "Camera"}]},
            {"name": "Destination", "position": [0, 1.2, -1.5], "components": [
                {"type": "ParticleSystem", "_playOnAwake": false, "_looping": false, "_rateOverTime": 0,
                 "_bursts": [{"time": 0, "count": 10}]}]},
            {"name": "Input", "components": [{"type": "FullScreenInput"}]},
            {"name": "Bar", "components": [{"type": "ProgressBarUI"}]},
            {"name": "Default"},
            {"name": "Hands", "children": [
                {"name": "FireR", "components": [{"type": "CountingHand", "_id": "fire"}]},
                {"name": "WaterR", "components": [{"type": "CountingHand", "_id": "water"}]},
                {"name": "FireL", "components": [{"type": "CountingHand", "_id": "fire"}]}]},
            {"name": "Player", "components": [
                {"type": "PlayerPowersController", "_defaultHands": "Default", "_handsParent": "Hands",
                 "_finalHandsMove": [0, -2, 0], "_progressBar": "Bar",
                 "_rightHands": ["Hands/FireR", "Hands/WaterR"], "_leftHands": ["Hands/FireL"]},
                {"type": "SoulAbsorber", "_powersController": "Player", "_input": "Input",
                 "_soulDestination": "Destination", "_particles": ["Destination"])" +
                                                 absorber + "}]}]}",
                                             "Player");
        return _player;
    }

    // The paths in this and the following accessors must match the names in LoadPlayer's JSON,
    // because the lookups are dereferenced directly.
    Player::SoulAbsorber& Absorber() const {
        return *_player->Find("Player")->GetComponent<Player::SoulAbsorber>();
    }
    Player::PlayerPowersController& Powers() const {
        return *_player->Find("Player")->GetComponent<Player::PlayerPowersController>();
    }
    CountingHand& Hand(const char* name) const {
        return *_player->Find(std::string("Hands/") + name)->GetComponent<CountingHand>();
    }
    Engine::GameObject& Object(const char* path) const { return *_player->Find(path); }
    UI::ProgressBarUI& Bar() const { return *_player->Find("Bar")->GetComponent<UI::ProgressBarUI>(); }

    // A finger down where the camera sees `world`.
    void TapAt(glm::vec3 world) const {
        const Engine::Render::Camera* camera = Engine::Render::Camera::Main();
        // A failed assertion leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(camera, nullptr);
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        _player->Find("Input")->GetComponent<Hands::FullScreenInput>()->PointerDown.Publish(
            glm::vec2(screen.x, screen.y));
    }
    // Takes the position at the moment of the tap, so it also finds an enemy that has walked since
    // it was loaded.
    void TapEnemy() const { TapAt(Part("Spine").GetTransform().Position()); }

    Engine::Scene* _player = nullptr;
};

} // namespace PowersTest

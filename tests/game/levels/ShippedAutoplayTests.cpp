// The bot on the shipped game: the app's own wiring, the main scene and the first level, the bot's
// fingers going in through an event pump as SDL's touches would.
#include "app/Wiring.h"
#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/environment/Box.h"
#include "game/hands/Aim.h"
#include "game/hands/AimHandController.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A hand attacking with its aim on the box, as the camera shows both.
bool HandAimsAt(const Envirnoment::Box& box, std::vector<Hands::AimHandController*>& hands) {
    const Engine::Render::Camera* camera = Engine::Render::Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    const glm::vec3 at = camera->WorldToScreenPoint(box.GetTransform().Position());
    hands.clear();
    Engine::FindObjectsOfType(hands);
    for (const Hands::AimHandController* hand : hands) {
        const Hands::Aim* aim = hand->AimPoint();
        if (hand->TakesAim() && aim != nullptr &&
            glm::distance(glm::vec2(camera->WorldToScreenPoint(aim->TargetPosition())), glm::vec2(at)) <
                40.0f) {
            return true;
        }
    }
    return false;
}

// The first point's coin box breaks while a hand the bot holds aims its power at it, and its
// coin is credited: the bot breaks props only as a player can.
TEST(ShippedAutoplayTest, BreaksTheFirstCoinBoxWithAPowerItAimsByTouch) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("shipped_autoplay_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
    Engine::Random::SetSeed(3);
    App::RegisterTypes();
    TestHarness::InstallService(App::InstallServices);
    Engine::Startup::ResetRun();
    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    Engine::Platform::EventPump pump;
    pump.SetSizes({540, 960}, {540, 960});
    Engine::Input::Attach(&pump);
    struct Cleanup {
        std::filesystem::path Data;
        ~Cleanup() {
            Engine::Input::Attach(nullptr);
            TestHarness::ResetGame();
            Engine::Startup::ResetRun();
            std::filesystem::remove_all(Data);
        }
    } cleanup{data};
    Profile::PlayerProfile::SetActualLevelIndex(0);
    ASSERT_NE(Engine::SceneManager::LoadScene("main", Engine::LoadSceneMode::Single), nullptr);
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);
    Engine::Application::ResetQuit();
    auto* bot = Engine::GameObject::Create("Autoplay")->AddComponent<App::AutoplayBot>();
    bot->Configure(App::AutoplaySettings{1, ""}, &pump);
    const std::int64_t coins = Profile::PlayerProfile::SoftCurrency();

    Engine::Weak<Envirnoment::Box> box;
    std::vector<Hands::AimHandController*> hands;
    bool aimed = false; // in the frame before
    while (Engine::Time::GameTime() < 60.0 && !Engine::Application::QuitRequested()) {
        pump.BeginFrame();
        Engine::World::Step(1.0f / 60.0f);
        if (box.Get() == nullptr) {
            const Engine::Scene* level = Engine::SceneManager::GetSceneByName("level_01");
            const Engine::GameObject* content =
                level != nullptr ? level->Find("Path/Start/Content") : nullptr;
            box.Reset(content != nullptr ? content->GetComponentInChildren<Envirnoment::Box>() : nullptr);
        }
        const Envirnoment::Box* current = box.Get();
        if (current != nullptr && current->IsBroken()) {
            break;
        }
        aimed = current != nullptr && HandAimsAt(*current, hands);
    }
    const Envirnoment::Box* broken = box.Get();
    ASSERT_NE(broken, nullptr) << "the first level's coin box wasn't found";
    ASSERT_TRUE(broken->IsBroken()) << "not broken in a minute of play";
    EXPECT_TRUE(aimed) << "it broke with no hand aiming at it";
    TestHarness::Step(60); // the coin's flight
    EXPECT_EQ(Profile::PlayerProfile::SoftCurrency(), coins + 1);
}

} // namespace

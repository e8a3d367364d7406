// The demo_core scene, headless: templates spawned on a ring by a routine and destroyed later.
#include "app/demos/CoreDemo.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Registration.h"
#include "engine/ui/Registration.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(CoreDemo, SpawnsRoundTheRingAndCountsWhatLives) {
    TestHarness::ResetWorld();
    Engine::Data::AssetDatabase::SetRoot(SH_TEST_ASSET_ROOT);
    Engine::Render::RegisterTypes();
    Engine::UI::RegisterTypes();
    Demos::RegisterCoreDemo();
    Engine::Scene* scene = TestHarness::LoadSceneFile("demo_core");
    ASSERT_NE(scene, nullptr);
    Engine::GameObject* spawnerObject = scene->Find("Spawner");
    const auto* spawner = spawnerObject->GetComponent<Demos::Spawner>();
    const auto* status = scene->Find("Canvas/Status")->GetComponent<Engine::UI::Text>();

    // One spawn every 0.25 s, each living 1.5 s: once the first have expired, six alive at a time
    // (seven for the frame a spawn and an expiry meet), on eight places.
    TestHarness::StepSeconds(1.0f);
    for (int sample = 0; sample < 3; ++sample) {
        TestHarness::StepSeconds(0.7f);
        const Engine::Transform& ring = spawnerObject->GetTransform();
        EXPECT_EQ(ring.ChildCount(), spawner->Alive());
        EXPECT_GE(spawner->Alive(), 6);
        EXPECT_LE(spawner->Alive(), 7);
        std::set<int> places;
        for (const Engine::Transform* cube : ring.Children()) {
            const glm::vec3 p = cube->LocalPosition();
            EXPECT_NEAR(std::hypot(p.x, p.z), 2.0f, 1e-4f);
            places.insert(static_cast<int>(std::lround(std::atan2(p.x, p.z) / (M_PI / 4.0))) & 7);
        }
        EXPECT_EQ(static_cast<int>(places.size()), ring.ChildCount()) << "two spawns share a place";
        EXPECT_EQ(status->GetText(), "spawned " + std::to_string(spawner->Spawned()) + "   alive " +
                                         std::to_string(spawner->Alive()));
    }
    EXPECT_GE(spawner->Spawned(), 12);
    EXPECT_TRUE(TestLog::TakeErrors().empty());
    TestHarness::ResetWorld();
}

} // namespace

/*
 * Loads small scenes from JSON and steps the clock to see how tweens follow the active state of
 * their object. PauseTweenersOnState starts and pauses a TweenAnimation that does not play by
 * itself, and a second scene checks a relative scale that does. Types and the tween service must
 * be set up before a scene is loaded, because the JSON names its components by type.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Registration.h"
#include "game/ui/PauseTweenersOnState.h"
#include "game/ui/Registration.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

class PauseTweenersTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        TestHarness::InstallService(Engine::Tween::Install);
        UI::RegisterTypes();
    }
    void TearDown() override { TestHarness::ResetWorld(); }
};

} // namespace

// An authored loop plays while its object is shown, holds still while hidden, and goes on from
// where it stopped when shown again.
TEST_F(PauseTweenersTest, TheAnimationRunsOnlyWhileItsObjectIsActive) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Badge", "components": [
        {"type": "TweenAnimation", "_animationType": "LocalMove", "_endValue": [10, 0, 0], "_duration": 1,
         "_ease": "Linear", "_loops": -1, "_loopType": "Yoyo", "_autoPlay": false},
        {"type": "PauseTweenersOnState", "_animation": "Badge"}]}]})");
    ASSERT_NE(scene, nullptr);
    Engine::GameObject* badge = scene->Find("Badge");
    auto* animation = badge->GetComponent<Engine::Tween::TweenAnimation>();
    // Half a second of a linear move of 10 units per second brings x to about 5; the check at 3
    // leaves some slack.
    TestHarness::Step(5, 0.1f);
    const float shown = badge->GetTransform().LocalPosition().x;
    EXPECT_GT(shown, 3.0f);
    EXPECT_TRUE(animation->IsPlaying());

    badge->SetActive(false);
    // Had the tween run on while hidden, x would be near 10 by now.
    TestHarness::Step(5, 0.1f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(badge->GetTransform().LocalPosition().x, shown);

    badge->SetActive(true);
    // Two steps keep the loop on its way out, so x must grow. A restart from 0 would reach only
    // about 2, below the stored position.
    TestHarness::Step(2, 0.1f);
    EXPECT_GT(badge->GetTransform().LocalPosition().x, shown);
}

TEST_F(PauseTweenersTest, RelativeScaleAndAutoPlay) {
    Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
      {"name": "Coin", "scale": [1, 1, 1], "components": [
        {"type": "TweenAnimation", "_animationType": "Scale", "_endValue": [1, 1, 1], "_isRelative": true,
         "_duration": 0.5, "_ease": "Linear"}]}]})");
    ASSERT_NE(scene, nullptr);
    TestHarness::Step(10, 0.1f);
    // Relative means the end value is added to the start: 1 + 1 = 2. Taken as absolute it would
    // stay at 1. With _autoPlay left out the animation starts by itself, and one second is ample
    // for its half.
    EXPECT_NEAR(scene->Find("Coin")->GetTransform().LocalScale().x, 2.0f, 1e-4f);
}

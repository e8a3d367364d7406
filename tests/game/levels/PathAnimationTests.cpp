// Moving scenery: the target runs the captured path at an even speed, every run from the first
// point; disabling parks it on the first point and enabling starts afresh; without a path nothing
// moves.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneLoader.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "game/levels/PathAnimation.h"
#include "game/levels/Registration.h"
#include "tests/support/GameHarness.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 2e-3f);
    EXPECT_NEAR(actual.y, expected.y, 2e-3f);
    EXPECT_NEAR(actual.z, expected.z, 2e-3f);
}

class PathAnimationTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        TestHarness::InstallService(Engine::Tween::Install);
        Levels::RegisterTypes();
    }
    void TearDown() override { TestHarness::ResetGame(); }

    // A path object at (10, 0, 0) holding `points` (local positions) and a lantern starting at
    // (5, 5, 5); the loop takes 4 s.
    Engine::Scene* Load(const std::string& pointPaths, const std::string& pointObjects) {
        _scene = TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Lantern", "position": [5, 5, 5]},
            {"name": "Path", "position": [10, 0, 0], "components": [{"type": "PathAnimation",
              "_loopDuration": 4, "_target": "Lantern", "_points": [)" +
                                            pointPaths + R"(]}], "children": [)" + pointObjects + "]}]}");
        return _scene;
    }
    // An L of two 4 m legs: (10, 0, 0) -> (14, 0, 0) -> (14, 0, -4).
    Engine::Scene* LoadL() {
        return Load(R"("Path/A", "Path/B", "Path/C")", R"({"name": "A"}, {"name": "B", "position": [4, 0, 0]},
                      {"name": "C", "position": [4, 0, -4]})");
    }
    Engine::GameObject& Lantern() const { return *_scene->Find("Lantern"); }
    Animations::PathAnimation& Animation() const {
        return *_scene->Find("Path")->GetComponent<Animations::PathAnimation>();
    }

    Engine::Scene* _scene = nullptr;
};

TEST_F(PathAnimationTest, RunsTheCapturedPathAtAnEvenSpeedAndRestartsEachRunAtTheFirstPoint) {
    ASSERT_NE(LoadL(), nullptr);
    // Captured in world space at creation, the target on the first point at once.
    ASSERT_TRUE(Animation().HasPath());
    ASSERT_EQ(Animation().Path().size(), 3u);
    ExpectNear(Animation().Path()[2], {14, 0, -4});
    ExpectNear(Lantern().GetTransform().Position(), {10, 0, 0});

    TestHarness::StepSeconds(1.0f); // 2 m of 8
    ExpectNear(Lantern().GetTransform().Position(), {12, 0, 0});
    TestHarness::StepSeconds(2.0f); // 6 m: 2 m down the second leg
    ExpectNear(Lantern().GetTransform().Position(), {14, 0, -2});
    TestHarness::StepSeconds(1.5f); // the run ended at the last point; the next began at the first
    ExpectNear(Lantern().GetTransform().Position(), {11, 0, 0});
    EXPECT_TRUE(Engine::Tween::IsTweening(Lantern()));
}

TEST_F(PathAnimationTest, DisablingParksOnTheFirstPointAndEnablingStartsTheLoopAfresh) {
    ASSERT_NE(LoadL(), nullptr);
    TestHarness::StepSeconds(3.0f);
    // The first point has moved since the path was captured: parking uses where it stands now.
    _scene->Find("Path/A")->GetTransform().SetPosition({20, 1, 0});
    Animation().SetEnabled(false);
    ExpectNear(Lantern().GetTransform().Position(), {20, 1, 0});
    EXPECT_FALSE(Engine::Tween::IsTweening(Lantern()));
    TestHarness::StepSeconds(1.0f);
    ExpectNear(Lantern().GetTransform().Position(), {20, 1, 0});

    // The run starts again from the captured first point, not from where it was cut off.
    Animation().SetEnabled(true);
    TestHarness::StepSeconds(0.5f);
    ExpectNear(Lantern().GetTransform().Position(), {11, 0, 0});

    // Deactivating the object disables it too.
    _scene->Find("Path")->SetActive(false);
    EXPECT_FALSE(Engine::Tween::IsTweening(Lantern()));
}

TEST_F(PathAnimationTest, FewerThanTwoPointsMoveNothingAtCreationEnablingOrDisabling) {
    struct Case {
        const char* Name;
        const char* Paths;
        const char* Objects;
    };
    const Case cases[] = {
        {"no point", "", ""},
        {"one point", R"("Path/A")", R"({"name": "A", "position": [1, 0, 0]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestHarness::ResetGame();
        ASSERT_NE(Load(c.Paths, c.Objects), nullptr);
        EXPECT_FALSE(Animation().HasPath());
        TestHarness::StepSeconds(0.5f);
        Animation().SetEnabled(false);
        Animation().SetEnabled(true);
        TestHarness::StepSeconds(0.5f);
        ExpectNear(Lantern().GetTransform().Position(), {5, 5, 5});
        EXPECT_FALSE(Engine::Tween::IsTweening(Lantern()));
    }
}

TEST_F(PathAnimationTest, BadSetUpsFailTheLoadNamingTheField) {
    struct Case {
        const char* Fields;
        const char* Expected;
    };
    const Case cases[] = {
        {R"("_loopDuration": 0, "_target": "T", "_points": ["T", "T"])", "_loopDuration must be more than 0"},
        {R"("_points": ["T", "T"])", "_target is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        const Engine::Result<void> loaded = Engine::Data::LoadSceneText(
            R"({"objects": [{"name": "T", "components": [{"type": "PathAnimation", )" +
                std::string(c.Fields) + "}]}]}",
            "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find("Bad.json: object '"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

} // namespace

// Powers: which hands show, the draining bar, renewing and switching, and the hands at the finish.
#include "game/core/Hub.h"
#include "tests/game/player/PowersFixture.h"

#include <cmath>

namespace {

class PowersControllerTest : public PowersTest::PowersFixture {
protected:
    void SetUp() override {
        PowersFixture::SetUp();
        ASSERT_NE(LoadPlayer(), nullptr);
    }
    bool Shown(const char* path) const { return Object(path).ActiveSelf(); }
};

} // namespace

TEST_F(PowersControllerTest, ActivationShowsTheMatchingHandsWithControlAndRenewingPublishesNothing) {
    EXPECT_TRUE(Shown("Default"));
    EXPECT_FALSE(Shown("Bar"));
    EXPECT_FALSE(Shown("Hands/FireR"));
    TestHarness::HubRecorder hub;

    Powers().ActivatePower("fire", 4.0f);
    EXPECT_EQ(hub.Events(), std::vector<std::string>{"PlayerActivatedPower"});
    EXPECT_FALSE(Shown("Default"));
    EXPECT_TRUE(Shown("Bar"));
    EXPECT_TRUE(Shown("Hands/FireR"));
    EXPECT_TRUE(Shown("Hands/FireL"));
    EXPECT_FALSE(Shown("Hands/WaterR"));
    EXPECT_TRUE(Hand("FireR").Control);
    EXPECT_TRUE(Hand("FireL").Control);
    EXPECT_FALSE(Hand("WaterR").Control);

    // The same power again: only the timer starts over.
    TestHarness::StepSeconds(1.0f);
    const int resets = Hand("FireR").Resets;
    Powers().ActivatePower("fire", 6.0f);
    EXPECT_EQ(hub.Events().size(), 1u);
    EXPECT_FLOAT_EQ(Powers().PowerTimer(), 6.0f);
    EXPECT_EQ(Hand("FireR").Resets, resets);
    EXPECT_TRUE(Hand("FireR").Control);

    // Ids are exact: "Fire" is another power, which matches no hand at all.
    Powers().ActivatePower("Fire", 3.0f);
    EXPECT_EQ(hub.Count("PlayerActivatedPower"), 2);
    EXPECT_FALSE(Shown("Hands/FireR"));
    EXPECT_FALSE(Shown("Default"));

    // Switching goes straight to the new hands, with no disable in between.
    Powers().ActivatePower("water", 3.0f);
    EXPECT_EQ(hub.Count("PlayerActivatedPower"), 3);
    EXPECT_EQ(hub.Count("PlayerDisabledPower"), 0);
    EXPECT_TRUE(Shown("Hands/WaterR"));
    EXPECT_TRUE(Hand("WaterR").Control);
    EXPECT_FALSE(Shown("Hands/FireL"));
    EXPECT_FALSE(Hand("FireL").Control);
}

TEST_F(PowersControllerTest, TheBarDrainsOverTheLatestDurationAndThePowerEndsAtZero) {
    TestHarness::HubRecorder hub;
    Powers().ActivatePower("fire", 2.0f);
    TestHarness::Step(30, 1.0f / 30.0f); // 1 s
    EXPECT_NEAR(Bar().FillToValue(), 0.5f, 1e-4f);
    Powers().ActivatePower("fire", 4.0f);
    TestHarness::Step(30, 1.0f / 30.0f);
    EXPECT_NEAR(Bar().FillToValue(), 0.75f, 1e-4f);
    TestHarness::StepSeconds(2.9f, 1.0f / 30.0f);
    EXPECT_TRUE(Powers().PowerActivated());
    TestHarness::StepSeconds(0.2f, 1.0f / 30.0f);
    EXPECT_FALSE(Powers().PowerActivated());
    EXPECT_LE(Bar().FillToValue(), 0.0f);
    EXPECT_EQ(hub.Count("PlayerDisabledPower"), 1);
    EXPECT_TRUE(Shown("Default"));
    EXPECT_FALSE(Shown("Bar"));
    EXPECT_FALSE(Shown("Hands/FireR"));
    EXPECT_FALSE(Hand("FireR").Control);
    EXPECT_EQ(Powers().ActivePower(), "");

    // A power of no duration ends on its first frame with an empty bar, not NaN.
    Powers().ActivatePower("water", 0.0f);
    TestHarness::Step(1);
    EXPECT_FALSE(Powers().PowerActivated());
    EXPECT_FALSE(std::isnan(Bar().FillToValue()));
    EXPECT_EQ(hub.Count("PlayerDisabledPower"), 2);
}

TEST_F(PowersControllerTest, LevelEventsDisableThePowerAndMoveTheHandsOutAndBack) {
    TestHarness::HubRecorder hub;
    Data::Hub::LoadLevel.Publish(); // with no power too
    EXPECT_EQ(hub.Count("PlayerDisabledPower"), 1);

    Powers().ActivatePower("fire", 10.0f);
    Data::Hub::FinishAnimationStarted.Publish();
    EXPECT_FALSE(Hand("FireR").Control);
    EXPECT_FALSE(Hand("FireL").Control);
    TestHarness::StepSeconds(0.75f);
    const float halfway = Object("Hands").GetTransform().LocalPosition().y;
    EXPECT_LT(halfway, 0.0f);
    EXPECT_GT(halfway, -2.0f);
    TestHarness::StepSeconds(1.0f);
    EXPECT_EQ(Object("Hands").GetTransform().LocalPosition(), glm::vec3(0, -2, 0));
    EXPECT_EQ(Object("Default").GetTransform().LocalPosition(), glm::vec3(0, -2, 0));
    EXPECT_FALSE(Hand("FireR").Control); // until a power gives it again

    // The next level brings them back at once, even from the middle of a hide.
    Data::Hub::FinishAnimationStarted.Publish();
    TestHarness::StepSeconds(0.5f);
    Data::Hub::GenerateLevel.Publish(nullptr);
    TestHarness::StepSeconds(1.5f);
    EXPECT_EQ(Object("Hands").GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(Object("Default").GetTransform().LocalPosition(), glm::vec3(0.0f));
    Data::Hub::LoadLevel.Publish();
    EXPECT_FALSE(Powers().PowerActivated());
    EXPECT_EQ(hub.Count("PlayerDisabledPower"), 2);
}

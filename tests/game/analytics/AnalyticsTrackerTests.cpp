/*
 * Checks how game events published on the Hub turn into analytics records. The fixture puts a
 * tracker and a recording sender into the scene; a test publishes level, progress and rate-us
 * events, lets simulated time pass with Step, and reads what reached the sender. Further tests
 * cover the rounding of progress and seconds, senders that throw or are gone, the lines of the log
 * sender, and integrations that start once. Expected values are compared as the exact text that is
 * sent.
 */
#include "engine/core/Log.h"
#include "game/analytics/AnalyticsFormat.h"
#include "game/analytics/AnalyticsServiceIntegration.h"
#include "game/analytics/AnalyticsTracker.h"
#include "game/analytics/AttributionInfoLogger.h"
#include "game/analytics/LogAnalyticsSender.h"
#include "game/analytics/SocialSdkIntegration.h"
#include "game/core/Hub.h"
#include "tests/game/analytics/AnalyticsFixture.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Analytics::AnalyticsTracker;
using Analytics::LevelAnalyticsData;
using Data::Hub;
using Profile::PlayerProfile;

// Keeps what it was sent, as "event" plus the record.
class RecordingSender : public Analytics::EventSenderAnalytics {
public:
    // Only the part that belongs to Event is filled: Level for "start" and "finish", RateUs for
    // "rate". The other one keeps its default values.
    struct Sent {
        std::string Event;
        LevelAnalyticsData Level;
        Data::Analytics::RateUsTrackData RateUs;
    };
    void Init() override { ++Inits; }
    void SendLevelStart(const LevelAnalyticsData& data) override { Records.push_back({"start", data, {}}); }
    void SendLevelFinish(const LevelAnalyticsData& data) override { Records.push_back({"finish", data, {}}); }
    void SendRateUs(const Data::Analytics::RateUsTrackData& data) override {
        Records.push_back({"rate", {}, data});
    }

    std::vector<Sent> Records;
    int Inits = 0;
};

// Throws at a level's end only; starts and rate-us answers are still recorded by the base class.
class ThrowingSender : public RecordingSender {
public:
    void SendLevelFinish(const LevelAnalyticsData&) override { throw std::runtime_error("service offline"); }
};

class AnalyticsTrackerTests : public AnalyticsTest::AnalyticsFixture {
protected:
    // The base set-up comes first because Add needs the Scene it creates. Sender is registered
    // here, ahead of any sender a test adds.
    void SetUp() override {
        AnalyticsFixture::SetUp();
        Tracker = Add<AnalyticsTracker>("Analytics");
        Sender = Add<RecordingSender>("Recorder");
        Tracker->AddSender(Sender);
    }
    // visualIndex counts from zero while the number sent counts from one, so index 2 is reported
    // as level "3". The progress of 0 published at the end replaces what the level before had
    // reached.
    void LoadLevel(int visualIndex, const char* name) {
        Hub::LevelGenerationCompleted.Publish(Data::Levels::LevelMetaData{0, visualIndex, Level(name)});
        Hub::LevelProgressChanged.Publish(0.0f); // the level's manager starts
    }
    // Needs at least one record, since back() on an empty vector is undefined.
    const RecordingSender::Sent& Last() const { return Sender->Records.back(); }

    AnalyticsTracker* Tracker = nullptr;
    RecordingSender* Sender = nullptr;
};

TEST(AnalyticsFormatTests, ProgressIsWholePercentRoundedUpWithoutTheFloatSumsOvershoot) {
    // Five equal steps of a six-point level, summed in single precision as the level manager does.
    std::vector<float> sums;
    // The running sum is kept on purpose in place of i / 5.0f: repeated float addition brings in
    // the small errors that the percent must not round up.
    float sum = 0.0f;
    for (int i = 0; i < 5; ++i) {
        sums.push_back(sum += 1.0f / 5.0f);
    }
    // Real fractions go up (42.1 becomes 43, 0.1 becomes 1), float noise just above a whole
    // percent doesn't, values outside 0 to 1 are clamped, and NaN counts as 0.
    const struct {
        float Progress;
        int Percent;
    } cases[] = {
        {0.0f, 0},     {0.421f, 43},  {0.001f, 1},
        {sums[0], 20}, {sums[1], 40}, {sums[2], 60}, // 0.60000002f: a plain ceiling says 61
        {sums[3], 80}, {1.0f, 100},   {std::nextafter(1.0f, 2.0f), 100}, // a plain ceiling says 101
        {1.5f, 100},   {-0.2f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Analytics::AnalyticsFormat::ProgressPercent(c.Progress), c.Percent) << c.Progress;
    }
    // Seconds are cut off and not rounded, so 12.9 stays 12, and a negative time gives 0.
    EXPECT_EQ(Analytics::AnalyticsFormat::WholeSeconds(12.9), 12);
    EXPECT_EQ(Analytics::AnalyticsFormat::WholeSeconds(0.99), 0);
    EXPECT_EQ(Analytics::AnalyticsFormat::WholeSeconds(-3.0), 0);
}

TEST_F(AnalyticsTrackerTests, ALoadedLevelSendsItsStartAndItsEndWithResultTimeAndProgress) {
    PlayerProfile::SetTotalSessionsPlayed(7);
    TestHarness::Step(30, 0.1f); // time before the load doesn't count
    LoadLevel(2, "level_03");
    ASSERT_EQ(Sender->Records.size(), 1u);
    EXPECT_EQ(Last().Event, "start");
    EXPECT_EQ(Last().Level.LevelNumber, "3");
    EXPECT_EQ(Last().Level.LevelName, "level_03");
    EXPECT_EQ(Last().Level.TotalSessionsPlayed, "7");
    // The values known only at the end of a level are empty strings in the start record, not "0".
    EXPECT_EQ(Last().Level.CompletionResult, "");
    EXPECT_EQ(Last().Level.PlayTime, "");
    EXPECT_EQ(Last().Level.Progress, "");

    Hub::LevelProgressChanged.Publish(0.421f);
    // 129 steps of 0.1 s are 12.9 s, sent as "12". The 3 s stepped before the load would have made
    // it "15".
    TestHarness::Step(129, 0.1f);
    Hub::LevelFailed.Publish();
    ASSERT_EQ(Sender->Records.size(), 2u);
    EXPECT_EQ(Last().Event, "finish");
    EXPECT_EQ(Last().Level.LevelNumber, "3");
    EXPECT_EQ(Last().Level.LevelName, "level_03");
    EXPECT_EQ(Last().Level.CompletionResult, "fail");
    EXPECT_EQ(Last().Level.PlayTime, "12");
    EXPECT_EQ(Last().Level.Progress, "43");

    // The next level starts its clock again; lost at its first point, it reports 0 %.
    LoadLevel(2, "level_03");
    TestHarness::Step(20, 0.1f);
    Hub::LevelFailed.Publish();
    EXPECT_EQ(Last().Level.PlayTime, "2");
    // The 43 of the level before is gone because LoadLevel publishes a progress of 0.
    EXPECT_EQ(Last().Level.Progress, "0");

    LoadLevel(3, "level_04");
    Hub::LevelProgressChanged.Publish(1.0f);
    Hub::LevelComplete.Publish();
    EXPECT_EQ(Last().Level.LevelNumber, "4");
    EXPECT_EQ(Last().Level.LevelName, "level_04");
    EXPECT_EQ(Last().Level.CompletionResult, "win");
    EXPECT_EQ(Last().Level.Progress, "100");
}

TEST_F(AnalyticsTrackerTests, EveryReturnToTheLobbyCountsASessionAndTheRateUsSessions) {
    // The fields besides the session count get distinctive values, so that a counter update which
    // rebuilt the record and lost them would show up below.
    Data::RateUs::RateUsData rateUs;
    rateUs.RateUsFirstCancel = true;
    rateUs.RateUsLevels = 4;
    rateUs.LastCancelTime = 1'700'000'000;
    PlayerProfile::SetRateUsData(rateUs);

    // The first level of a run reports the stored count as it is.
    LoadLevel(0, "level_01");
    EXPECT_EQ(Last().Level.TotalSessionsPlayed, "0");
    for (int i = 0; i < 3; ++i) {
        // This is the Hub's event for going back to the lobby, not the fixture's LoadLevel helper.
        // The helper doesn't publish it, which is why the first level above still reports 0
        // sessions.
        Hub::LoadLevel.Publish();
    }
    LoadLevel(0, "level_01");
    EXPECT_EQ(Last().Level.TotalSessionsPlayed, "3");
    EXPECT_EQ(PlayerProfile::TotalSessionsPlayed(), 3);
    // The three returns raise both the profile's session count and the one inside the rate-us
    // data; the rest of that data must come back as stored.
    const Data::RateUs::RateUsData after = PlayerProfile::RateUsData();
    EXPECT_EQ(after.RateUsSessionsPlayed, 3);
    EXPECT_TRUE(after.RateUsFirstCancel);
    EXPECT_FALSE(after.RateUsSecondCancel);
    EXPECT_EQ(after.RateUsLevels, 4);
    EXPECT_EQ(after.LastCancelTime, 1'700'000'000);
}

TEST_F(AnalyticsTrackerTests, RateUsAnswersGoToEverySenderAsPublished) {
    auto* second = Add<RecordingSender>("Second");
    Tracker->AddSender(second);
    Hub::TrackRateUs.Publish(Data::Analytics::RateUsTrackData{"user_action", 0});
    Hub::TrackRateUs.Publish(Data::Analytics::RateUsTrackData{"auto_condition_met", 4});
    for (const RecordingSender* s : {Sender, second}) {
        ASSERT_EQ(s->Records.size(), 2u);
        EXPECT_EQ(s->Records[0].Event, "rate");
        EXPECT_EQ(s->Records[0].RateUs.ShowReason, "user_action");
        // A result of 0 is an answer like the others and must not be dropped as if it were empty.
        EXPECT_EQ(s->Records[0].RateUs.RateResult, 0);
        EXPECT_EQ(s->Records[1].RateUs.ShowReason, "auto_condition_met");
        EXPECT_EQ(s->Records[1].RateUs.RateResult, 4);
    }
}

TEST_F(AnalyticsTrackerTests, AFailingSenderOrAnEmptySlotCostsOneErrorLineAndTheRestStillReceive) {
    auto* thrower = Add<ThrowingSender>("Thrower");
    auto* gone = Add<RecordingSender>("Gone");
    auto* after = Add<RecordingSender>("After");
    Tracker->AddSender(thrower);
    Tracker->AddSender(gone);
    Tracker->AddSender(after);
    // Destroyed after it was added, so the tracker is left with a slot that leads to nothing.
    // `gone` must not be used from here on.
    Engine::GameObject::DestroyImmediate(&gone->Owner());

    LoadLevel(0, "level_01");
    // Thrower takes the start normally, so the empty slot is the only error at this point.
    EXPECT_EQ(TestLog::TakeErrors(),
              std::vector<std::string>{"AnalyticsTracker:: (Analytics) :: Failed to SendLevelStart to null. "
                                       "Error: empty sender slot"});
    Hub::LevelFailed.Publish();
    // Holds the errors of the finish only, as the first call took those of the start. They come in
    // the order the senders were added.
    EXPECT_EQ(
        TestLog::TakeErrors(),
        (std::vector<std::string>{
            "AnalyticsTracker:: (Analytics) :: Failed to SendLevelComplete to Thrower (ThrowingSender). "
            "Error: service offline",
            "AnalyticsTracker:: (Analytics) :: Failed to SendLevelComplete to null. Error: empty sender "
            "slot"}));
    // After was added behind both the throwing sender and the empty slot, so its two records show
    // that neither stops the round.
    ASSERT_EQ(after->Records.size(), 2u);
    EXPECT_EQ(after->Records[1].Event, "finish");
    EXPECT_EQ(Sender->Records.size(), 2u);
}

TEST_F(AnalyticsTrackerTests, SendersPrepareAtTheirFirstFrameAndTheLogSenderWritesOneLinePerEvent) {
    auto* log = Add<Analytics::LogAnalyticsSender>("Log");
    Tracker->AddSender(log);
    // Adding a sender doesn't prepare it; Init is called when the first frame runs.
    EXPECT_EQ(Sender->Inits, 0);
    TestHarness::Step();
    EXPECT_EQ(Sender->Inits, 1);

    LoadLevel(4, "level_05");
    // 60 steps of 0.1 s give time=6, and the progress of 0.5 published next gives progress=50.
    TestHarness::Step(60, 0.1f);
    Hub::LevelProgressChanged.Publish(0.5f);
    Hub::LevelFailed.Publish();
    Hub::TrackRateUs.Publish(Data::Analytics::RateUsTrackData{"user_action", 5});
    const std::vector<std::string> lines = TestLog::Capture().Texts(Engine::LogLevel::Info);
    const std::vector<std::string> expected = {
        "LogAnalyticsSender:: (Log) level_start level_number=5 level_name=level_05 level_count=0",
        "LogAnalyticsSender:: (Log) level_finish level_number=5 level_name=level_05 level_count=0 "
        "result=fail "
        "time=6 progress=50",
        "LogAnalyticsSender:: (Log) rate_us show_reason=user_action rate_result=5",
    };
    // Each expected line is searched for on its own, so other info lines may stand between them.
    for (const std::string& line : expected) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
}

TEST_F(AnalyticsTrackerTests, TheStartUpIntegrationsStartOnceAndLogTheirStateWithoutKeys) {
    // Whether an integration has started is kept per class and not per component, so an earlier
    // test's start would otherwise carry over and spoil the counts.
    Integration::AnalyticsServiceIntegration::ResetForTests();
    Integration::SocialSdkIntegration::ResetForTests();
    TestHarness::LoadSceneJson(R"({"objects": [{"name": "Integrations", "components": [
        {"type": "AnalyticsServiceIntegration", "_gameKey": "g-123", "_secretKey": "s-456"},
        {"type": "AttributionInfoLogger"}]},
        {"name": "Again", "components": [{"type": "AnalyticsServiceIntegration"}]}]})");
    // Called twice so that the count of one below shows the second call logs nothing more.
    Integration::SocialSdkIntegration::Initialize();
    Integration::SocialSdkIntegration::Initialize();
    TestHarness::Step();
    EXPECT_TRUE(Integration::AnalyticsServiceIntegration::ServiceInitialized());
    EXPECT_TRUE(Integration::SocialSdkIntegration::Initialized());

    std::vector<std::string> lines = TestLog::Capture().Texts(Engine::LogLevel::Info);
    // Captures `lines` by reference, so after the later reassignment the same lambda counts in the
    // new capture.
    const auto count = [&](const std::string& fragment) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    };
    EXPECT_EQ(count("game analytics service initialised (keys set)"), 1);
    EXPECT_EQ(count("social platform initialised"), 1);
    // Neither key may appear in the info lines; the log says only that keys are set.
    EXPECT_EQ(count("g-123") + count("s-456"), 0);
    EXPECT_EQ(count("[Attribution Info] Enabled: False"), 1);
    EXPECT_EQ(count("[Attribution Info] Version: 1.0.0"), 1);

    TestHarness::LoadSceneJson(
        R"({"objects": [{"name": "Keyed", "components": [{"type": "AttributionInfoLogger", "_appToken": "t"}]}]})",
        "Second");
    TestHarness::Step();
    lines = TestLog::Capture().Texts(Engine::LogLevel::Info);
    // A token alone turns the reported state from False to True. The line is written once a frame
    // has run, hence the Step before the capture.
    EXPECT_EQ(count("[Attribution Info] Enabled: True"), 1);
}

} // namespace

// Sound events on pooled sound objects, without a device: clip choice, delays, time scale, the
// auto pooler's sweep and the delayed decommission.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioEventExt.h"
#include "game/core/UpdateSystem.h"
#include "tests/game/audio/AudioFixture.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {
using namespace AudioTest;
using Audio::AudioEventExt;
using Audio::AudioObject;

class AudioEventTest : public AudioFixture {};

// One row of the clip choice table: the event's clip count, the index not to repeat, and the exact
// sets of results expected over many draws.
struct ChoiceCase {
    // Becomes the test's name suffix, so it must be unique in the table and made of letters and
    // digits.
    const char* Name;
    int ClipCount;
    // -1 excludes nothing.
    int NonRepeatIndex;
    std::set<int> Returned; // every index the choice may return
    // An empty name stands for a source left without a clip.
    std::set<std::string> Clips;
};

class ClipChoice : public AudioEventTest, public testing::WithParamInterface<ChoiceCase> {};

// Draws 200 times and compares whole sets, so both a forbidden clip and an allowed one that never
// comes up fail. If three clips are drawn evenly, the chance of missing one in 200 draws is
// negligible.
TEST_P(ClipChoice, ChoosesOnlyAllowedClipsAndReportsTheIndex) {
    const ChoiceCase& c = GetParam();
    // The names carry their own quotes because they are pasted into a JSON list. There are three,
    // so a row can't ask for more clips than that.
    const char* names[] = {R"("tone_a")", R"("tone_b")", R"("tone_c")"};
    std::string clips;
    for (int i = 0; i < c.ClipCount; ++i) {
        clips += std::string(i > 0 ? ", " : "") + names[i];
    }
    const auto* ae = Event("Choice", R"("Clips": [)" + clips + "]");
    Engine::GameObject* object = Engine::GameObject::Create("Speaker");
    auto* source = object->AddComponent<Engine::AudioSource>();
    std::set<int> returned;
    std::set<std::string> played;
    for (int i = 0; i < 200; ++i) {
        returned.insert(ae->Setup(*source, c.NonRepeatIndex));
        const Engine::Audio::ClipHandle clip = source->Clip();
        played.insert(clip.IsNone() ? "" : std::string(Engine::Audio::AudioScene::System().Name(clip)));
    }
    EXPECT_EQ(returned, c.Returned);
    EXPECT_EQ(played, c.Clips);
}

// With one clip or none the returned index is -1, not 0, and a single clip is played even when its
// index is the one not to repeat. With three clips and index 1 excluded, 0 and 2 remain.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipChoice,
    testing::Values(ChoiceCase{"NoClips", 0, -1, {-1}, {""}}, ChoiceCase{"OneClip", 1, -1, {-1}, {"tone_a"}},
                    ChoiceCase{"OneClipIgnoresLast", 1, 0, {-1}, {"tone_a"}},
                    ChoiceCase{"ThreeAny", 3, -1, {0, 1, 2}, {"tone_a", "tone_b", "tone_c"}},
                    ChoiceCase{"ThreeNotLast", 3, 1, {0, 2}, {"tone_a", "tone_c"}}),
    [](const testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.Name); });

TEST_F(AudioEventTest, SetupRoutesTheSourceAndDrawsFromTheRanges) {
    // Gives nothing but the clip, so the loop below sees the values an event has when its data
    // leaves them out: pitch 1, start at sample 0, volume between 0.95 and 1.
    const auto* defaults = Event("Defaults", R"("Clips": ["tone_a"])");
    const auto* routed = Event("Routed", R"("Clips": ["tone_a"], "_isLooping": true, "_priority": 7,
        "_spatialBlend": 1, "_audioMixerGroup": "Music", "_randomSampleTime": true,
        "Pitch": {"MinValue": 0.5, "MaxValue": 0.75})");
    Engine::GameObject* object = Engine::GameObject::Create("Speaker");
    auto* source = object->AddComponent<Engine::AudioSource>();
    // Repeated because the volume is random; one draw could fall in the range by luck.
    for (int i = 0; i < 50; ++i) {
        defaults->Setup(*source, -1);
        EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
        EXPECT_EQ(source->TimeSamples(), 0);
        const float volume = defaults->SampleVolume();
        EXPECT_GE(volume, 0.95f);
        EXPECT_LE(volume, 1.0f);
    }
    std::set<int> starts;
    // The same source is set up again each time, so the start sample has to be drawn anew on every
    // Setup.
    for (int i = 0; i < 20; ++i) {
        routed->Setup(*source, -1);
        EXPECT_GE(source->Pitch(), 0.5f);
        EXPECT_LE(source->Pitch(), 0.75f);
        starts.insert(source->TimeSamples());
    }
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Priority(), 7);
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.0f);
    EXPECT_EQ(source->OutputMixerGroup(), Engine::Audio::AudioScene::System().FindMixerGroup("Music"));
    EXPECT_GT(starts.size(), 10u) << "random start samples";
    // The set is sorted, so its last element is the latest start drawn; it must still lie inside
    // the clip.
    EXPECT_LT(*starts.rbegin(), source->ClipInfo().SampleCount);

    const auto* three = Event("Three", R"("Clips": ["tone_a", "tone_b", "tone_short"])");
    // The total is the sum over the clips: 0.5 s for tone_a, 0.5 s for tone_b and 0.25 s for
    // tone_short.
    EXPECT_NEAR(three->TotalLength(), 1.25f, 0.001f);
    three->PlayExact(*source, 2);
    EXPECT_EQ(source->Clip(), Engine::Audio::AudioScene::System().FindClip("tone_short"));
    EXPECT_TRUE(source->IsPlaying());
    three->PlayExact(*source, 7); // out of range: the first clip
    EXPECT_EQ(source->Clip(), Engine::Audio::AudioScene::System().FindClip("tone_a"));
}

TEST_F(AudioEventTest, OneShotPlaysForItsClipAndTheSweepReclaimsIt) {
    LoadPoolerScene(0.1f);
    const auto* ae = Event("Shot", R"("Clips": ["tone_short"])");
    // Starts at a value the play can't report, so the -1 expected below proves that it was
    // written. One clip gives -1, as in the choice table.
    int chosen = 5;
    AudioObject* object = AudioEventExt::PoolPlay(ae, glm::vec3(1, 2, 3), {.ChosenIndex = &chosen});
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(InUse(), 1);
    EXPECT_TRUE(object->UpdateRunning);
    EXPECT_FLOAT_EQ(object->GetTransform().Position().y, 2.0f);
    const float volume = object->MimicSource()->Volume();
    EXPECT_GE(volume, 0.95f);
    EXPECT_LE(volume, 1.0f);
    // 0.2 s is inside the 0.25 s clip, so the sweeps that ran meanwhile must have left the object
    // alone. The next 0.3 s passes the clip's end and at least one more sweep.
    TestHarness::StepSeconds(0.2f);
    EXPECT_TRUE(object->MimicSource()->IsPlaying());
    EXPECT_FALSE(object->IsAvailable());
    EXPECT_EQ(InUse(), 1);
    TestHarness::StepSeconds(0.3f);
    EXPECT_FALSE(object->UpdateRunning);
    EXPECT_EQ(InUse(), 0) << "reclaimed at the first sweep after the clip ended";
    EXPECT_FALSE(object->Owner().ActiveInHierarchy());

    // The next play reuses it.
    EXPECT_EQ(AudioEventExt::PoolPlay(ae), object);
}

TEST_F(AudioEventTest, APlayBeyondTheCapCutsTheOldestOneShotOfThatEventOnly) {
    // The long sweep interval keeps the pooler from reclaiming anything during the test, so a
    // change in the count comes from the cap.
    LoadPoolerScene(10.0f);
    const auto* hit = Event("Hit", R"("Clips": ["tone_a"])");
    const auto* other = Event("Other", R"("Clips": ["tone_b"])");
    std::vector<AudioObject*> played;
    for (int i = 0; i < AudioEventExt::MaxSimultaneousPlays; ++i) {
        played.push_back(AudioEventExt::PoolPlay(hit));
        // A frame between plays gives each one a different age, so there is a single oldest to
        // cut.
        TestHarness::Step(1);
    }
    EXPECT_EQ(InUse(), AudioEventExt::MaxSimultaneousPlays);
    AudioObject* another = AudioEventExt::PoolPlay(other);
    ASSERT_NE(another, nullptr);
    EXPECT_EQ(InUse(), AudioEventExt::MaxSimultaneousPlays + 1) << "the cap is per event";

    AudioObject* next = AudioEventExt::PoolPlay(hit);
    EXPECT_EQ(next, played.front()) << "the oldest was cut and its object reused";
    // The count stays the same because the cut object is the one handed out again: one went back
    // and one came out.
    EXPECT_EQ(InUse(), AudioEventExt::MaxSimultaneousPlays + 1);
    EXPECT_EQ(next->MimicSource()->TimeSamples(), 0) << "it starts over";
    // Starts at 1 because played[0] is the object that was cut and now plays as next.
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_TRUE(played[i]->MimicSource()->IsPlaying()) << i;
    }
    EXPECT_TRUE(another->MimicSource()->IsPlaying());
}

TEST_F(AudioEventTest, ABarrageOfOneHitKeepsTheSourcesInUseBounded) {
    LoadPoolerScene(1.0f);
    const auto* hit = Event("Hit", R"("Clips": ["tone_a"])");
    const auto* loop = Event("Loop", R"("Clips": ["tone_short"], "_isLooping": true)");
    // Two loops more than the cap allows for one-shots: every one must get an object, which shows
    // that loops don't count towards it.
    for (int i = 0; i < AudioEventExt::MaxSimultaneousPlays + 2; ++i) {
        ASSERT_NE(AudioEventExt::PoolPlay(loop), nullptr);
    }
    const int loops = AudioEventExt::MaxSimultaneousPlays + 2; // loops are never cut
    int most = 0;
    for (int frame = 0; frame < 180; ++frame) { // a hundred hits a frame for three seconds
        for (int i = 0; i < 100; ++i) {
            ASSERT_NE(AudioEventExt::PoolPlay(hit), nullptr);
        }
        // Taken after the frame's hundred plays and before the step, when the most objects are in
        // use.
        most = std::max(most, InUse());
        TestHarness::Step(1);
    }
    // An exact match: the one-shots must fill the cap, and no loop may have been cut to make room
    // for them.
    EXPECT_EQ(most, loops + AudioEventExt::MaxSimultaneousPlays);
    EXPECT_LE(Engine::Audio::AudioScene::System().SourcesInUse(), most + 1);
}

TEST_F(AudioEventTest, LoopingSoundIsNeverSweptWithoutALimitAndIsAfterItsLimit) {
    LoadPoolerScene(0.1f);
    const auto* ae = Event("Loop", R"("Clips": ["tone_short"], "_isLooping": true)");
    // Both objects play the same event, so the time limit given to the second play is the one
    // difference between them.
    AudioObject* endless = AudioEventExt::PoolPlay(ae);
    AudioObject* limited = AudioEventExt::PoolPlay(ae, {.LoopingDurationTimeLimit = 1.0f});
    ASSERT_NE(endless, nullptr);
    ASSERT_NE(limited, nullptr);
    // 0.8 s is several times the clip's length but under the 1 s limit, so both stay. At 1.3 s the
    // limited one has passed its limit and been swept.
    TestHarness::StepSeconds(0.8f);
    EXPECT_EQ(InUse(), 2);
    TestHarness::StepSeconds(0.5f);
    EXPECT_EQ(InUse(), 1);
    EXPECT_FALSE(limited->Owner().ActiveInHierarchy());
    TestHarness::StepSeconds(3.0f);
    EXPECT_EQ(InUse(), 1);
    EXPECT_TRUE(endless->MimicSource()->IsPlaying());
}

TEST_F(AudioEventTest, EventWithoutClipsFinishesAtOnce) {
    LoadPoolerScene(0.1f);
    AudioObject* object = AudioEventExt::PoolPlay(Event("Empty", R"("Clips": [])"));
    // An event without clips still yields an object, unlike a null event or a scene without a
    // pooler, which give null.
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->MimicSource()->Clip().IsNone());
    // With no clip to wait for, the object's update ends within two frames; the next sweep, at
    // most 0.1 s later, then returns it.
    TestHarness::Step(2);
    EXPECT_FALSE(object->UpdateRunning);
    TestHarness::StepSeconds(0.15f);
    EXPECT_EQ(InUse(), 0);
}

TEST_F(AudioEventTest, DelayHoldsThePitchAtZeroThenPlays) {
    LoadPoolerScene(10.0f);
    const auto* ae = Event("Late", R"("Clips": ["tone_a"], "_delayBeforePlaying": 0.5)");
    AudioObject* object = AudioEventExt::PoolPlay(ae);
    Engine::AudioSource* source = object->MimicSource();
    // The source counts as playing during the delay, held still by its zero pitch, so a caller
    // can't take IsPlaying to mean that sound is heard.
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Pitch(), 0.0f);
    // Small frames keep the checks close to the edges. 0.4 s is before the 0.5 s delay ends, and
    // about 0.55 s is after it.
    TestHarness::StepSeconds(0.4f, 0.02f);
    EXPECT_FLOAT_EQ(source->Pitch(), 0.0f);
    EXPECT_EQ(source->TimeSamples(), 0) << "no progress during the delay";
    TestHarness::StepSeconds(0.15f, 0.02f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.0f);
    EXPECT_GT(source->TimeSamples(), 0);
    // The delay adds to the time it plays for.
    TestHarness::StepSeconds(0.35f, 0.02f);
    // At about 0.9 s it still plays, as the delay and the clip take 0.5 + 0.5 = 1 s together; at
    // about 1.15 s it has stopped.
    EXPECT_TRUE(source->IsPlaying());
    TestHarness::StepSeconds(0.25f, 0.02f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioEventTest, TimeScaleSlowsEverySoundThatDoesNotIgnoreIt) {
    LoadPoolerScene(10.0f);
    const auto* ae = Event("Slow", R"("Clips": ["tone_a"], "_isLooping": true)");
    AudioObject* scaled = AudioEventExt::PoolPlay(ae);
    AudioObject* ignoring = AudioEventExt::PoolPlay(ae);
    // Set after the play has begun, which works because the pitch is worked out again as frames
    // pass.
    ignoring->IgnoreTimeScale = true;
    AudioObject::TimeScale = 0.5f;
    TestHarness::Step(2);
    EXPECT_FLOAT_EQ(scaled->MimicSource()->Pitch(), 0.5f);
    EXPECT_FLOAT_EQ(ignoring->MimicSource()->Pitch(), 1.0f);
    scaled->AddPitchModifier(0.5f);
    TestHarness::Step(1);
    // The modifier is added before the scale is applied: (1 + 0.5) * 0.5 = 0.75. Added afterwards
    // it would give 1.
    EXPECT_FLOAT_EQ(scaled->MimicSource()->Pitch(), 0.75f);
}

TEST_F(AudioEventTest, FitStretchesTheSoundToTheDuration) {
    LoadPoolerScene(10.0f);
    AudioObject* object =
        AudioEventExt::PoolPlay(Event("Fit", R"("Clips": ["tone_a"])"), {.Fit = true, .FitDuration = 1.0f});
    // The 0.5 s clip has to last 1 s, so it plays at 0.5 / 1 = 0.5. At its own pitch it would be
    // over long before the 0.9 s check.
    EXPECT_FLOAT_EQ(object->PlayPitch(), 0.5f);
    TestHarness::StepSeconds(0.9f);
    EXPECT_TRUE(object->MimicSource()->IsPlaying());
    TestHarness::StepSeconds(0.2f);
    EXPECT_FALSE(object->MimicSource()->IsPlaying());
}

TEST_F(AudioEventTest, DelayedDecommissionFadesOutAndReturnsTheObject) {
    LoadPoolerScene(10.0f);
    // Equal ends of the volume range remove the randomness, so the fade can be checked against a
    // fixed 0.8.
    const auto* ae = Event("Fade", R"("Clips": ["tone_a"], "_isLooping": true, "_fadeOutDuration": 0.5,
        "Volume": {"MinValue": 0.8, "MaxValue": 0.8})");
    Engine::GameObject* holder = Engine::GameObject::Create("Hand");
    AudioObject* object = AudioEventExt::PoolPlay(ae, holder->GetTransform(), glm::vec3(0, 1, 0));
    EXPECT_EQ(object->GetTransform().Parent(), &holder->GetTransform());
    object->SetVolumeModifier(0.5f);
    // The modifier multiplies the event's volume: 0.8 * 0.5 = 0.4. It goes back to 1 before the
    // fade so that the next figures start from 0.8.
    EXPECT_FLOAT_EQ(object->MimicSource()->Volume(), 0.4f);
    object->SetVolumeModifier(1.0f);
    object->DelayedDecommission();
    TestHarness::StepSeconds(0.25f, 0.01f);
    // Halfway through the 0.5 s fade, 0.8 * 0.5 = 0.4 is left. Each 0.01 s frame takes off 0.016,
    // so the tolerance is just under two frames.
    EXPECT_NEAR(object->MimicSource()->Volume(), 0.4f, 0.03f);
    EXPECT_EQ(InUse(), 1);
    TestHarness::StepSeconds(0.3f, 0.01f);
    // The fade itself returns the object: the clip loops without a limit and the next sweep is
    // seconds away.
    EXPECT_EQ(InUse(), 0);
    EXPECT_FALSE(object->Owner().ActiveInHierarchy());
    // A returned object must leave its holder, or the pooled object would stay tied to the hand's
    // transform.
    EXPECT_NE(object->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_FALSE(object->UpdateRunning);

    // Handed out again, it starts at full factor and without the fade.
    AudioObject* again = AudioEventExt::PoolPlay(ae);
    EXPECT_EQ(again, object);
    // The fade and the volume modifier belong to the last play. Left in place they would make the
    // next sound quiet or end it early.
    EXPECT_FLOAT_EQ(again->VolumeModifier(), 1.0f);
    EXPECT_FALSE(again->ShouldDecommission());
}

TEST_F(AudioEventTest, WithoutAPoolerNothingPlaysAndTheErrorSaysWhy) {
    const auto* ae = Event("Lonely", R"("Clips": ["tone_a"])");
    // No pooler scene was loaded here, so the play has nowhere to get an object and gives null
    // with one error.
    EXPECT_EQ(AudioEventExt::PoolPlay(ae), nullptr);
    const std::vector<std::string> errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("auto pooler"), std::string::npos) << errors[0];
    // A null event also gives null but logs nothing. The earlier error was taken above, so the
    // list checked next holds just what this call adds.
    EXPECT_EQ(AudioEventExt::PoolPlay(nullptr), nullptr);
    EXPECT_TRUE(TestLog::TakeErrors().empty()) << "an unset sound is silence";
}

TEST_F(AudioEventTest, BadEventDataFailsWithTheFieldNamed) {
    struct BadCase {
        const char* Fields;
        const char* Expect;
    };
    // In turn: a clip whose file is missing, a volume range whose minimum is above its maximum,
    // and a mixer group that doesn't exist. The first must name the file, the field with its index
    // and the path tried.
    for (const BadCase& bad :
         {BadCase{R"("Clips": ["missing_clip"])", "events/Bad.json: field 'Clips[0]': clip 'missing_clip' "
                                                  "can't be loaded: sounds/missing_clip.wav"},
          BadCase{R"("Volume": {"MinValue": 1, "MaxValue": 0.5})", "Volume"},
          BadCase{R"("_audioMixerGroup": "Drums")", "Drums"}}) {
        Write("events/Bad.json", std::string(R"({"type": "SimpleAudioEvent", )") + bad.Fields + "}");
        const auto loaded = Engine::Data::AssetDatabase::Load("events/Bad.json");
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.Error().find(bad.Expect), std::string::npos) << loaded.Error();
        // Each round writes the same path again, so the database is reset and given its root anew
        // before the next load.
        Engine::Data::AssetDatabase::Reset();
        Engine::Data::AssetDatabase::SetRoot(root.string());
    }
}

} // namespace

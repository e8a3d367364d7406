/*
 * Drives AnimatorRuntime with hand-picked time steps and compares states, poses, events and
 * warnings with values worked out from the fixture clips. The usual path is to set parameters,
 * call Advance or Update, then read the result: a parameter change shows in the state at the next
 * step, and a step of zero is enough. The step that takes a transition leaves the new state at
 * time 0, and the numbers below count from there. Update does nothing while the animator is
 * disabled, whereas Advance still moves the clip but fires no events.
 */
#include "engine/animation/AnimatorRuntime.h"
#include "engine/animation/PoseSampler.h"
#include "tests/engine/animation/AnimationFixtures.h"
#include "tests/support/TestLog.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace Engine::Animation;
using namespace AnimationTest;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The angle is taken from a unit quaternion, so the input is normalised first; a blended rotation
// need not have length 1.
float AngleDegrees(const glm::quat& q) {
    return glm::degrees(glm::angle(glm::normalize(q)));
}

// Copies the names out before clearing, so the result does not depend on the animator's event
// storage and the next call sees just the newer events.
std::vector<std::string> Drain(AnimatorRuntime& a) {
    std::vector<std::string> out;
    for (const FiredEvent& e : a.Events()) {
        out.emplace_back(e.Function);
    }
    a.ClearEvents();
    return out;
}

TEST(AnimatorTransitions, FollowTheControllerTable) {
    AnimatorRuntime a = MakeAnimator();
    const ParameterId moving = a.FindParameter("IsMoving");
    const ParameterId dead = a.FindParameter("IsDead");
    const ParameterId hit = a.FindParameter("Hit");
    const ParameterId pace = a.FindParameter("Pace");
    ASSERT_TRUE(moving.Valid() && dead.Valid() && hit.Valid() && pace.Valid());

    struct Step {
        std::function<void()> Change;
        float Dt;
        const char* Expected;
    };
    // The rows run in order on one animator, so each starts from the state the row before left.
    // The first Hit is entered at time 0, stands at 0.2 after the next row and reaches 0.2 + 0.3 =
    // 0.5, its exit time, in the row after that.
    const std::vector<Step> steps = {
        {[] {}, 0.1f, "Idle"},
        {[&] { a.SetBool(moving, true); }, 0.1f, "Run"},
        {[] {}, 0.1f, "Run"},
        {[&] { a.SetBool(moving, false); }, 0.1f, "Idle"},
        {[&] { a.SetFloat(pace, 0.7f); }, 0.1f, "Walk"},
        {[&] { a.SetFloat(pace, 0.2f); }, 0.1f, "Idle"},
        {[&] { a.SetTrigger(hit); }, 0.1f, "Hit"},
        {[] {}, 0.2f, "Hit"},
        // Hit leaves on its exit time, at the end of its half-second clip.
        {[] {}, 0.3f, "Idle"},
        // Any-state triggers may restart their state.
        {[&] { a.SetTrigger(hit); }, 0.1f, "Hit"},
        {[&] { a.SetTrigger(hit); }, 0.1f, "Hit"},
        {[&] { a.SetBool(dead, true); }, 0.1f, "Death"},
        // The hit transition requires "not dead": the trigger waits, unconsumed.
        {[&] { a.SetTrigger(hit); }, 0.1f, "Death"},
        {[&] { a.SetBool(moving, true); }, 0.1f, "Death"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].Change();
        a.Advance(steps[i].Dt);
        EXPECT_EQ(a.CurrentStateName(), steps[i].Expected) << "step " << i;
    }
    // The trigger set in the last but one row is still pending, because no transition could use it
    // up.
    EXPECT_TRUE(a.IsTriggerSet(hit));
    // "IsDead" held true does not restart the death state every frame.
    EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-4f);
}

TEST(AnimatorTransitions, TriggerIsConsumedByTheTransitionItFires) {
    AnimatorRuntime a = MakeAnimator();
    const ParameterId hit = a.FindParameter("Hit");
    a.SetTrigger(hit);
    EXPECT_TRUE(a.IsTriggerSet(hit));
    a.Advance(0.1f);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
    EXPECT_FALSE(a.IsTriggerSet(hit));
    a.Advance(0.1f);
    // The first step entered Hit at 0 and the second moved it 0.1 s into a 0.5 s clip, so the
    // normalised time is 0.2.
    EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-4f) << "a consumed trigger must not restart the state";
}

TEST(AnimatorBlend, BlendsPositionsLinearlyAndRotationsOverTheBlendTime) {
    AnimatorRuntime a = MakeAnimator(0.5f);
    a.SetBool("IsMoving", true);
    // A zero step starts the transition without using up blend time, so the next 0.25 s is exactly
    // half of the 0.5 s blend.
    a.Advance(0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
    EXPECT_TRUE(a.IsInTransition());
    // Idle keeps playing underneath: at 0.25 s its x is 0.5; Run holds y 2; halfway between them.
    a.Advance(0.25f);
    ExpectNear(RootPosition(a), {0.25f, 1.0f, 0.0f});
    // Idle has no arm track, so the arm blends from its rest rotation of 0 to Run's 90 degrees and
    // is at 45 halfway.
    EXPECT_NEAR(AngleDegrees(a.CurrentPose().Bones[1].Rotation), 45.0f, 0.1f);
    // The second quarter second completes the blend, after which Run alone decides the pose.
    a.Advance(0.25f);
    EXPECT_FALSE(a.IsInTransition());
    ExpectNear(RootPosition(a), {0.0f, 2.0f, 0.0f});
    EXPECT_NEAR(AngleDegrees(a.CurrentPose().Bones[1].Rotation), 90.0f, 0.1f);
}

TEST(AnimatorBlend, InterruptedBlendContinuesFromThePoseOnScreen) {
    AnimatorRuntime a = MakeAnimator(0.5f);
    a.SetBool("IsMoving", true);
    a.Advance(0.0f);
    a.Advance(0.25f);
    // Halfway between Idle and Run, at about (0.25, 1, 0). Starting the next blend from Run alone
    // would make the root jump to y 2.
    const glm::vec3 before = RootPosition(a);
    a.SetBool("IsDead", true);
    a.Advance(0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Death");
    ExpectNear(RootPosition(a), before);
    // As long as the whole blend, so nothing of the interrupted pose is left.
    a.Advance(0.5f);
    // Death alone at 0.5 s: z 0.5.
    ExpectNear(RootPosition(a), {0.0f, 0.0f, 0.5f});
}

TEST(AnimatorPose, UntouchedBonesKeepTheirRestPose) {
    AnimatorRuntime a = MakeAnimator();
    const auto& bones = a.AnimatedBones();
    // Root and Arm have tracks in the fixture clips; the leg, bone 2, has none and so must not be
    // listed.
    EXPECT_EQ(std::vector<int>(bones.begin(), bones.end()), (std::vector<int>{0, 1}));
    a.SetBool("IsMoving", true);
    a.Advance(0.3f);
    ExpectNear(a.CurrentPose().Bones[2].Position, {0.0f, -1.0f, 0.0f});
    // Idle does not animate the arm: back in Idle it returns to rest, not to Run's 90 degrees.
    a.SetBool("IsMoving", false);
    a.Advance(0.1f);
    EXPECT_NEAR(AngleDegrees(a.CurrentPose().Bones[1].Rotation), 0.0f, 0.1f);
    ExpectNear(a.CurrentPose().Bones[1].Position, {0.0f, 1.0f, 0.0f});
}

// Checks the pose in two independent ways: against PoseSampler on the same clip and against a
// formula for Idle's sway. Each time gets a fresh animator, so no earlier step adds to it.
TEST(AnimatorPose, ManualAdvanceGivesThePoseAtThatTime) {
    for (const float dt : {0.0f, 0.1f, 0.3f, 0.5f, 0.8f, 1.3f}) {
        AnimatorRuntime a = MakeAnimator();
        a.Advance(dt);
        auto sampler = PoseSampler::Create(SmallRig(), *SmallClips().Find("Idle"));
        ASSERT_TRUE(sampler.Ok()) << sampler.Error();
        std::vector<BoneTransform> expected(3);
        sampler.Value().Sample(dt, expected);
        ExpectNear(RootPosition(a), expected[0].Position);
        // The fraction of the current loop: 1.3 s wraps to 0.3 and gives x 0.6, while 0.8 s lies
        // on the way back and gives 2 - 1.6 = 0.4.
        const float phase = dt - static_cast<float>(static_cast<int>(dt));
        const float x = phase <= 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f;
        ExpectNear(RootPosition(a), {x, 0.0f, 0.0f});
    }
}

TEST(AnimatorPose, SpeedScalesTimeAndZeroFreezesEverything) {
    AnimatorRuntime a = MakeAnimator();
    a.SetSpeed(2.0f);
    // At speed 2 a step of 0.1 s moves the clip 0.2 s, where Idle's x is 0.4.
    a.Update(0.1f);
    ExpectNear(RootPosition(a), {0.4f, 0.0f, 0.0f});

    a.SetSpeed(0.0f);
    a.SetBool("IsMoving", true);
    // Speed 0 stops both Update and Advance, transitions included: IsMoving is already true, yet
    // the state stays Idle.
    for (int i = 0; i < 10; ++i) {
        a.Update(0.1f);
        a.Advance(0.1f);
    }
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-5f);
    ExpectNear(RootPosition(a), {0.4f, 0.0f, 0.0f});

    // A negative speed is held at 0, so clips do not run backwards.
    a.SetSpeed(-3.0f);
    EXPECT_EQ(a.Speed(), 0.0f);
    a.SetSpeed(1.0f);
    // IsMoving was kept while frozen, so a zero step is enough to enter Run.
    a.Update(0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
}

TEST(AnimatorPose, DisabledKeepsPoseTimeAndStateUntilEnabled) {
    AnimatorRuntime a = MakeAnimator();
    a.Update(0.2f);
    a.SetEnabled(false);
    // Parameters are still stored while disabled; the transition they allow waits for the first
    // Update after enabling.
    a.SetBool("IsMoving", true);
    a.Update(0.2f);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    ExpectNear(RootPosition(a), {0.4f, 0.0f, 0.0f});
    a.SetEnabled(true);
    a.Update(0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Run");
}

TEST(AnimatorOverrides, SetSwapsClipsAndSwapsBack) {
    AnimatorRuntime a = MakeAnimator();
    OverrideSet shieldSet;
    shieldSet.Name = "Shield";
    shieldSet.Replacements = {{"Idle", "ShieldIdle"}};
    const OverrideSet* shield = &shieldSet;

    ASSERT_TRUE(a.SetOverrideSet(shield).Ok());
    a.Advance(0.25f);
    EXPECT_EQ(a.ActiveOverrideSet(), shield);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(a.CurrentClipName(), "ShieldIdle");
    ExpectNear(RootPosition(a), {0.0f, 0.0f, 5.0f});
    // Clips the set leaves alone play as before.
    a.SetBool("IsMoving", true);
    a.Advance(0.0f);
    ExpectNear(RootPosition(a), {0.0f, 2.0f, 0.0f});
    a.SetBool("IsMoving", false);
    // Re-enters Idle at time 0, so the step after it puts the state at 0.25 s.
    a.Advance(0.0f);
    a.Advance(0.25f);
    ExpectNear(RootPosition(a), {0.0f, 0.0f, 5.0f});

    // The state keeps its time across the swap.
    ASSERT_TRUE(a.SetOverrideSet(nullptr).Ok());
    EXPECT_EQ(a.ActiveOverrideSet(), nullptr);
    a.Advance(0.0f);
    EXPECT_EQ(a.CurrentClipName(), "Idle");
    // Idle at 0.25 s has x 0.5. Had the swap restarted the state, x would be 0.
    ExpectNear(RootPosition(a), {0.5f, 0.0f, 0.0f});

    ASSERT_TRUE(a.SetOverrideSet(shield).Ok());
    a.Advance(0.0f);
    ExpectNear(RootPosition(a), {0.0f, 0.0f, 5.0f});
}

TEST(AnimatorOverrides, SetWithAMissingClipFailsAndChangesNothing) {
    AnimatorRuntime a = MakeAnimator();
    OverrideSet broken;
    broken.Name = "Broken";
    broken.Replacements = {{"Run", "NoSuchClip"}};
    const auto result = a.SetOverrideSet(&broken);
    ASSERT_FALSE(result.Ok());
    // The error has to name the clip that could not be found, and the set that failed must not
    // become the active one.
    EXPECT_NE(result.Error().find("NoSuchClip"), std::string::npos) << result.Error();
    EXPECT_EQ(a.ActiveOverrideSet(), nullptr);
}

TEST(AnimatorEvents, EndEventOfANonLoopingClipFiresOnce) {
    AnimatorRuntime a = MakeAnimator();
    a.SetBool("IsDead", true);
    a.Update(0.0f);
    a.Update(0.5f);
    EXPECT_TRUE(Drain(a).empty());
    // Time goes from 0.5 to 1.0, so the event fires only if the end of a step counts as crossed.
    a.Update(0.5f); // reaches exactly the end
    const auto fired = a.Events();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].Function, "DeathEnd");
    EXPECT_EQ(fired[0].Clip, "Death");
    EXPECT_FLOAT_EQ(fired[0].Time, 1.0f);
    a.ClearEvents();
    // The clip holds at its end; these further updates must neither fire the event again nor move
    // the time past 1.
    for (int i = 0; i < 5; ++i) {
        a.Update(0.5f);
    }
    EXPECT_TRUE(Drain(a).empty());
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f);
}

TEST(AnimatorEvents, LargeStepPastTheEndFiresOnce) {
    AnimatorRuntime a = MakeAnimator();
    // Enters the state directly, with no parameter set. Death has no transition out of its own, so
    // the long step stays within it.
    a.Play("Death");
    a.Update(30.0f);
    EXPECT_EQ(Drain(a), (std::vector<std::string>{"DeathEnd"}));
}

TEST(AnimatorEvents, NotFiredWhileDisabled) {
    AnimatorRuntime a = MakeAnimator();
    a.Play("Death");
    a.SetEnabled(false);
    a.Update(2.0f);
    EXPECT_TRUE(a.Events().empty());
    // A manual advance while disabled moves the clip past its end without firing...
    a.Advance(1.0f);
    EXPECT_TRUE(a.Events().empty());
    ExpectNear(RootPosition(a), {0.0f, 0.0f, 1.0f});
    // ...and the event does not fire late once enabled again.
    a.SetEnabled(true);
    a.Update(1.0f);
    EXPECT_TRUE(a.Events().empty());
}

TEST(AnimatorEvents, LoopingStepsFireEachCrossedEventOnceInOrder) {
    AnimatorRuntime a = MakeAnimator();
    a.SetFloat("Pace", 1.0f);
    a.Advance(0.0f);
    ASSERT_EQ(a.CurrentStateName(), "Walk");
    a.Advance(0.5f);
    EXPECT_EQ(Drain(a), (std::vector<std::string>{"Left"}));
    a.Advance(0.25f); // exactly on "Right"
    EXPECT_EQ(Drain(a), (std::vector<std::string>{"Right"}));
    // The last step ended on "Right" at 0.75. A step counts its end but not its start, so standing
    // still there fires nothing more.
    a.Advance(0.0f);
    EXPECT_TRUE(Drain(a).empty()) << "an event on the step boundary fires once";
    // From 0.75 to 1.25, which wraps and lands exactly on "Left" of the second loop.
    a.Advance(0.5f);
    EXPECT_EQ(Drain(a), (std::vector<std::string>{"Left"}));
    // Ten loops pass, yet each event is reported once for the step, in the order first met:
    // "Right" at 1.75, then "Left" at 2.25.
    a.Advance(10.0f); // from 1.25 to 11.25: "Right" comes first
    EXPECT_EQ(Drain(a), (std::vector<std::string>{"Right", "Left"}));
    // Returns the event by value, so it can be read after the lambda ends. The step runs from
    // 11.25 to 11.75, where "Right" lies.
    const FiredEvent e = [&] {
        a.Advance(0.5f);
        return a.Events()[0];
    }();
    EXPECT_EQ(e.Function, "Right");
    EXPECT_EQ(e.Argument, "step");
}

TEST(AnimatorParameters, WrongTypeOrUnknownNameIsIgnoredWithAWarning) {
    AnimatorRuntime a = MakeAnimator();
    const ParameterId moving = a.FindParameter("IsMoving");
    EXPECT_FALSE(a.FindParameter("Nope").Valid());
    a.SetFloat(moving, 3.0f);
    a.SetFloat(moving, 3.0f);
    EXPECT_FALSE(a.GetBool(moving));
    EXPECT_FALSE(a.SetBool("Nope", true));
    a.SetBool(ParameterId{}, true);
    const auto& capture = TestLog::Capture();
    // The two SetFloat calls on a bool share one warning; the unknown name and the invalid id
    // account for the other two.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 3) << "a repeated misuse warns once";
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "\"IsMoving\", which is a bool parameter"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "no parameter is named \"Nope\""));
}

TEST(AnimatorLifecycle, ResetReturnsToTheDefaultStateAndParameters) {
    AnimatorRuntime a = MakeAnimator(0.2f);
    a.SetBool("IsDead", true);
    // Enters Death at time 0; the following update of 2 s passes the one-second end and leaves an
    // event waiting for Reset to clear.
    a.Update(0.5f);
    a.Update(2.0f);
    ASSERT_FALSE(a.Events().empty());
    a.Reset();
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_FALSE(a.GetBool(a.FindParameter("IsDead")));
    EXPECT_TRUE(a.Events().empty());
    EXPECT_FALSE(a.IsInTransition());
    // The pose is already Idle's first frame, with no step needed after Reset.
    ExpectNear(RootPosition(a), {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(a.Play("Nowhere"));
    EXPECT_TRUE(TestLog::Capture().Contains(Engine::LogLevel::Warning, "Nowhere"));
}

TEST(AnimatorCreate, ReportsWhatIsMissing) {
    // Holds Idle alone, so creation must fail at the controller's Run state, whose clip is absent.
    ClipLibrary lib;
    ASSERT_EQ(lib.Add(MakeClip("Idle", 1.0f, true, {RootPositions({{0.0f, {0, 0, 0}}})})).Error(), "");
    auto noRun = AnimatorRuntime::Create({&SmallRig(), &SmallController(), &lib});
    ASSERT_FALSE(noRun.Ok());
    EXPECT_NE(noRun.Error().find("no clip is named \"Run\""), std::string::npos) << noRun.Error();

    ClipLibrary clips;
    for (const auto& [name, clip] : SmallClips().All()) {
        // The shared clips are const, so each is copied, and Run's copy gains a track for a bone
        // the rig does not have.
        Clip copy = clip;
        if (name == "Run") {
            copy.Tracks.push_back(ClipTrack{"Root/Tail", {{0.0f, {0, 0, 0}}}, {}});
        }
        ASSERT_EQ(clips.Add(std::move(copy)).Error(), "");
    }
    auto stray = AnimatorRuntime::Create({&SmallRig(), &SmallController(), &clips});
    ASSERT_FALSE(stray.Ok());
    EXPECT_NE(stray.Error().find("rig \"Small\" has no bone \"Root/Tail\""), std::string::npos)
        << stray.Error();

    // A null rig must come back as an error result, not a crash.
    EXPECT_FALSE(AnimatorRuntime::Create({nullptr, &SmallController(), &SmallClips()}).Ok());
}

} // namespace

/*
 * Drives tweens through their life by stepping the world and reading back the property they write.
 * A factory call such as MoveLocal or To returns a handle, chained calls on it set ease, delay,
 * loops and callbacks, and the tween then runs by itself as Seconds advances time. Sequences take
 * such tweens over and place them on one timeline. Since the start value is read from the target
 * when a tween begins, the order of tweens, waits and direct writes to box matters. After a
 * mid-test world reset, scene and box must be created again.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using namespace Engine::Tween;

namespace {

// Steps of 1/8 s keep elapsed times exact in binary.
constexpr float Dt = 0.125f;

class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        TestHarness::InstallService(Engine::Tween::Install);
        scene = SceneManager::CreateScene("Test");
        box = GameObject::Create("Box", scene);
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    // Adding 0.5 before the cast rounds to the nearest whole step, so pass multiples of 1/8: 0.3 s
    // would run 2 steps, which is 0.25 s.
    static void Seconds(float s) { TestHarness::Step(static_cast<int>(s / Dt + 0.5f), Dt); }
    float X() const { return box->GetTransform().LocalPosition().x; }

    Scene* scene = nullptr;
    GameObject* box = nullptr;
};

float YawOf(const glm::quat& q) {
    return EulerFromQuat(q).y;
}

} // namespace

TEST_F(TweenTest, EasedValuesFollowTheEaseAtGivenTimes) {
    const Ease eases[] = {Ease::Linear,    Ease::InQuad,  Ease::OutCubic,
                          Ease::InOutSine, Ease::OutBack, Ease::InElastic};
    for (Ease ease : eases) {
        SCOPED_TRACE(std::string(Name(ease)));
        box->GetTransform().SetLocalPosition({0, 0, 0});
        MoveLocal(*box, {8, 0, 0}, 1.f).SetEase(ease);
        Seconds(0.25f);
        EXPECT_NEAR(X(), 8.f * Evaluate(ease, 0.25f), 1e-4f);
        Seconds(0.5f);
        EXPECT_NEAR(X(), 8.f * Evaluate(ease, 0.75f), 1e-4f);
        Seconds(0.25f);
        EXPECT_FLOAT_EQ(X(), 8.f);
        EXPECT_FALSE(IsTweening(*box));
    }
}

TEST_F(TweenTest, WithoutAnEaseTheDefaultEaseApplies) {
    MoveLocal(*box, {8, 0, 0}, 1.f);
    Seconds(0.5f);
    EXPECT_NEAR(X(), 8.f * Evaluate(DefaultEase, 0.5f), 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    int starts = 0;
    MoveLocal(*box, {10, 0, 0}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Seconds(0.25f);
    EXPECT_EQ(X(), 0.f);
    EXPECT_EQ(starts, 0);
    box->GetTransform().SetLocalPosition({6, 0, 0}); // moved during the delay
    Seconds(0.125f);
    EXPECT_EQ(starts, 0);
    // This makes 1 s in total, half a second into the move: 6 + (10 - 6) * 0.5 = 8. A start value
    // read at creation would give 5.
    Seconds(0.625f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(), 8.f, 1e-4f); // halfway from 6, not from 0
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(X(), 10.f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCompleteOnce) {
    struct Case {
        int Loops;
        LoopType Type;
        std::vector<std::pair<float, float>> Expected; // (time, x)
        int Completes;
    };
    // At 1.25 s the second run is a quarter done: x is 8 * 0.25 = 2 when it restarts and 8 * 0.75
    // = 6 when it comes back. The endless case at 10.25 s is in its eleventh run, which goes
    // forward, so x is 2 again.
    const std::vector<Case> cases = {
        {2, LoopType::Restart, {{0.5f, 4.f}, {1.25f, 2.f}, {2.f, 8.f}, {3.f, 8.f}}, 1},
        {3, LoopType::Yoyo, {{0.5f, 4.f}, {1.25f, 6.f}, {2.f, 0.f}, {2.5f, 4.f}, {3.f, 8.f}}, 1},
        {-1, LoopType::Yoyo, {{0.5f, 4.f}, {1.75f, 2.f}, {10.25f, 2.f}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Loops);
        TestHarness::ResetWorld();
        scene = SceneManager::CreateScene("Test");
        box = GameObject::Create("Box", scene);
        int completes = 0;
        const TweenHandle h =
            MoveLocal(*box, {8, 0, 0}, 1.f).SetEase(Ease::Linear).SetLoops(c.Loops, c.Type).OnComplete([&] {
                ++completes;
            });
        float now = 0.f;
        for (const auto& [time, x] : c.Expected) {
            Seconds(time - now);
            now = time;
            EXPECT_NEAR(X(), x, 1e-4f) << "at " << time;
        }
        EXPECT_EQ(completes, c.Completes);
        EXPECT_EQ(h.IsActive(), c.Loops < 0);
    }
}

TEST_F(TweenTest, SequenceAppendsJoinsInsertsIntervalsAndCallbacks) {
    float value = 0.f;
    std::vector<std::string> calls;
    auto seq = NewSequence();
    // Join starts its tween together with the item appended last, an interval included, while
    // Append starts where the timeline so far ends. Insert and InsertCallback take a time measured
    // from the start of the sequence.
    seq.Append(MoveLocal(*box, {4, 0, 0}, 1.f).SetEase(Ease::Linear)) // [0, 1]
        .Join(ScaleAxis(*box, 1, 3.f, 0.5f).SetEase(Ease::Linear))    // [0, 0.5]
        .AppendInterval(0.5f)                                         // [1, 1.5]
        .Join(To(
                  nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.f, 0.25f) // [1, 1.25]
                  .SetEase(Ease::Linear))
        .Append(MoveLocal(*box, {0, 0, 0}, 1.f).SetEase(Ease::Linear)) // [1.5, 2.5]
        .Insert(2.f, Scale(*box, 2.f, 0.5f).SetEase(Ease::Linear))     // [2, 2.5]
        .InsertCallback(1.5f, [&] { calls.push_back("middle"); })
        .AppendCallback([&] { calls.push_back("end"); });
    seq.OnComplete([&] { calls.push_back("complete"); });
    // A 1 s move, a 0.5 s interval and a 1 s move; the inserted scale ends at 2.5 as well, so it
    // adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Seconds(0.25f);
    EXPECT_NEAR(X(), 1.f, 1e-4f);
    EXPECT_NEAR(box->GetTransform().LocalScale().y, 2.f, 1e-4f);
    Seconds(0.5f); // 0.75
    EXPECT_NEAR(X(), 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().y, 3.f);
    Seconds(0.375f); // 1.125: in the interval, the joined value tween halfway
    EXPECT_FLOAT_EQ(X(), 4.f);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_TRUE(calls.empty());
    Seconds(0.625f); // 1.75: the second move starts from where the first ended
    EXPECT_FLOAT_EQ(value, 1.f);
    EXPECT_NEAR(X(), 3.f, 1e-4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
    Seconds(0.5f); // 2.25: the inserted scale reads its start (y 3) when reached
    // The scale started from (1, 3, 1) and is halfway to 2, so x is 1.5 and y is 2.5.
    EXPECT_NEAR(box->GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(box->GetTransform().LocalScale().y, 2.5f, 1e-4f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_EQ(box->GetTransform().LocalScale(), glm::vec3(2.f));
    // The callback at the end of the timeline runs before the sequence's own completion.
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, RestartingSequenceRewindsChainedTweensOfOneProperty) {
    // The coin's pop: grow, then shrink; each run starts again from nothing.
    box->GetTransform().SetLocalScale(glm::vec3(0.f));
    auto seq = NewSequence();
    // Neither tween is given a start value: the grow reads 0 from the object and the shrink reads
    // the 0.8 that the grow leaves behind.
    seq.Append(Scale(*box, 0.8f, 0.5f).SetEase(Ease::Linear))
        .Append(Scale(*box, 0.f, 0.5f).SetEase(Ease::Linear));
    seq.SetLoops(2);
    Seconds(0.75f);
    EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.4f, 1e-4f);
    Seconds(0.5f); // 1.25: a quarter into the second run
    // The grow is half done again: 0.8 * 0.5 = 0.4. Both tweens write the same property, so if
    // rewinding left the shrink's start of 0.8 in place, the grow would stand still there.
    EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.4f, 1e-4f);
    Seconds(0.5f); // 1.75
    EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.4f, 1e-4f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().x, 0.f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillByHandleOrTargetWithOrWithoutCompleting) {
    GameObject* other = GameObject::Create("Other", scene);
    int completes = 0;
    const auto done = [&] { ++completes; };
    const TweenHandle a = MoveLocal(*box, {8, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete(done);
    ScaleAxis(*box, 0, 4.f, 1.f).OnComplete(done);
    const TweenHandle c = MoveLocal(*other, {8, 0, 0}, 1.f).SetDelay(5.f).OnComplete(done);
    Seconds(0.5f);

    a.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_NEAR(X(), 4.f, 1e-4f); // stays where it was
    EXPECT_EQ(completes, 0);
    // Returns 1 because the move was killed above and the scale is the one tween left on box.
    // Passing true moves it to its end value and runs its completion callback.
    EXPECT_EQ(KillTarget(*box, true), 1);
    EXPECT_FLOAT_EQ(box->GetTransform().LocalScale().x, 4.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(IsTweening(*box));

    c.Complete(); // still in its delay: jumps to the end at once
    EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 8.f);
    EXPECT_EQ(completes, 2);
    c.Complete(); // a stale handle does nothing
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingEndlessLoopsEndsTheRunInProgress) {
    int completes = 0;
    const TweenHandle h =
        MoveLocal(*box, {8, 0, 0}, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completes;
        });
    Seconds(1.5f); // on the way back
    // Endless loops have no last run to jump to, so completing finishes the run in progress. At
    // 1.5 s that is the second run, heading from 8 back to 0.
    h.Complete();
    EXPECT_FLOAT_EQ(X(), 0.f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsSilently) {
    GameObject* other = GameObject::Create("Other", scene);
    float lastSet = -1.f;
    int calls = 0;
    MoveLocal(*box, {8, 0, 0}, 1.f).OnComplete([&] { ++calls; }).OnUpdate([&] { ++calls; });
    // The setter writes to a local variable, not to other; naming other as target is what ties the
    // tween's life to it.
    To(
        other, [] { return 0.f; }, [&](float v) { lastSet = v; }, 1.f, 1.f)
        .OnComplete([&] { ++calls; });
    Seconds(0.25f);
    // Updates made while the targets were alive do not count; from here on a single callback would
    // fail the test.
    calls = 0;
    const float seen = lastSet;
    GameObject::DestroyImmediate(box);
    GameObject::DestroyImmediate(other);
    Seconds(1.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lastSet, seen);
    EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenTest, ScaledTweensStopWithTheTimeScaleUnscaledOnesGoOn) {
    GameObject* menu = GameObject::Create("Menu", scene);
    MoveLocal(*box, {8, 0, 0}, 1.f).SetEase(Ease::Linear);
    MoveLocal(*menu, {8, 0, 0}, 1.f).SetEase(Ease::Linear).SetTimeMode(TimeMode::Unscaled);
    Time::SetTimeScale(0.f);
    // With a scale of 0 box gets no time at all, while menu still receives the full 4 * 0.125 =
    // 0.5 s.
    TestHarness::Step(4, Dt);
    EXPECT_EQ(X(), 0.f);
    EXPECT_NEAR(menu->GetTransform().LocalPosition().x, 4.f, 1e-4f);
    Time::SetTimeScale(1.f);
}

TEST_F(TweenTest, RotationTakesTheShortestWayOrTheFullTurn) {
    GameObject* spinner = GameObject::Create("Spinner", scene);
    RotateLocal(*box, glm::vec3(0, 90, 0), 1.f).SetEase(Ease::Linear);
    // 360 degrees is the same orientation as 0, so the shortest way would not move at all;
    // FullTurn follows the angle itself.
    RotateLocal(*spinner, glm::vec3(0, 360, 0), 1.f, RotateMode::FullTurn).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(YawOf(box->GetTransform().LocalRotation()), 45.f, 1e-3f);
    EXPECT_NEAR(spinner->GetTransform().Forward().z, 1.f, 1e-4f); // half a turn from -Z
    Seconds(0.25f);
    const glm::vec3 forward = spinner->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.f, 1e-4f); // three quarters of a turn from -Z about +Y
    Seconds(0.25f);
    EXPECT_NEAR(YawOf(box->GetTransform().LocalRotation()), 90.f, 1e-3f);
}

TEST_F(TweenTest, PathTweenRunsAlongStraightSegmentsAtConstantSpeedAndLoops) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {6, 0, 0}, {6, 0, 2}};
    // A start far from the path shows that the tween begins at the first point and not where the
    // object stands.
    box->GetTransform().SetPosition({50, 50, 50});
    // Segments of 6 and 2 make 8 units in 2 s, so 4 units a second: x is 2 after 0.5 s, and the
    // corner is reached at 1.5 s.
    MovePath(*box, points, 2.f, PathType::Linear, 10).SetEase(Ease::Linear).SetLoops(-1);
    Seconds(0.5f);
    EXPECT_NEAR(glm::distance(box->GetTransform().Position(), glm::vec3(2, 0, 0)), 0.f, 1e-4f);
    Seconds(1.f);
    EXPECT_NEAR(glm::distance(box->GetTransform().Position(), glm::vec3(6, 0, 0)), 0.f, 1e-4f);
    Seconds(0.75f); // 0.25 into the second run: back from the first point
    EXPECT_NEAR(glm::distance(box->GetTransform().Position(), glm::vec3(1, 0, 0)), 0.f, 1e-4f);

    KillTarget(*box);
    MovePath(*box, points, 2.f, PathType::CatmullRom, 16).SetEase(Ease::Linear);
    Seconds(2.f);
    EXPECT_NEAR(glm::distance(box->GetTransform().Position(), glm::vec3(6, 0, 2)), 0.f, 1e-4f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheStep) {
    std::vector<std::string> calls;
    // Declared before the tween so that the callback can capture it by reference and find the
    // handle assigned by the time it runs.
    TweenHandle self;
    self = MoveLocal(*box, {8, 0, 0}, 1.f).OnUpdate([&] {
        calls.push_back("update");
        self.Kill();
    });
    MoveLocal(*box, {0, 4, 0}, 0.25f).OnComplete([&] {
        calls.push_back("first done");
        MoveLocal(*box, {0, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
            calls.push_back("second done");
        });
    });
    Seconds(0.25f);
    // Two steps have run but update appears once, because that tween killed itself in the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "first done"}));
    EXPECT_FALSE(self.IsActive());
    Seconds(0.125f); // the tween made in the callback starts in the next frame
    EXPECT_NEAR(box->GetTransform().LocalPosition().y, 2.f, 1e-4f);
    Seconds(0.125f);
    EXPECT_EQ(calls.back(), "second done");
}

TEST_F(TweenTest, StaleHandleNeverReachesTheTweenThatReusedItsSlot) {
    const TweenHandle old = MoveLocal(*box, {8, 0, 0}, 0.25f);
    Seconds(0.25f);
    ASSERT_FALSE(old.IsActive());
    const TweenHandle fresh = MoveLocal(*box, {0, 0, 0}, 1.f);
    // The reuse is a condition for the rest of the test: with equal indices the handles must
    // differ in something else for the old one to be rejected.
    EXPECT_EQ(fresh.Id().Index, old.Id().Index);
    old.Kill();
    old.SetDelay(3.f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.FullDuration(), 1.f);
}

TEST_F(TweenTest, TweensRunAgainAfterTheWorldIsReset) {
    MoveLocal(*box, {8, 0, 0}, 1.f);
    TestHarness::ResetWorld();
    scene = SceneManager::CreateScene("Test");
    box = GameObject::Create("Box", scene);
    int otherCalls = 0;
    // With no target, no object's destruction can end this tween; the reset itself has to clear
    // it.
    To(
        nullptr, [] { return 0.f; }, [&](float) { ++otherCalls; }, 1.f, 1.f);
    TestHarness::ResetWorld(); // the free-standing tween above must not survive into the next world
    scene = SceneManager::CreateScene("Test");
    box = GameObject::Create("Box", scene);
    MoveLocal(*box, {8, 0, 0}, 1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(X(), 4.f, 1e-4f);
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(TweenTest, VectorAndColourValuesThroughAccessorsAndGetters) {
    glm::vec4 colour(1, 0, 0, 1);
    To(
        box, [&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0, 0, 1, 0), 1.f)
        .SetEase(Ease::Linear);
    // An adapter of the kind other modules add: the object's layer as a float property.
    const Accessor layer{
        [](Object& o, int) { return glm::vec4(static_cast<float>(static_cast<GameObject&>(o).Layer())); },
        [](Object& o, int, const glm::vec4& v) {
            // Layers are whole numbers carried in x as a float; adding 0.5 rounds to the nearest
            // one for values from 0 up, where a bare cast would turn 4.99 into 4.
            static_cast<GameObject&>(o).SetLayer(static_cast<int>(v.x + 0.5f));
        }};
    To(*box, layer, glm::vec4(10.f), 1.f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    EXPECT_EQ(box->Layer(), 5);
}

TEST_F(TweenTest, SequenceRefusesTweensThatCannotBeNested) {
    const TweenHandle running = MoveLocal(*box, {1, 0, 0}, 1.f);
    // One step makes the first tween a running one, which is what disqualifies it; the second is
    // refused for its endless loops.
    Seconds(0.125f);
    const TweenHandle endless = ScaleAxis(*box, 0, 2.f, 1.f).SetLoops(-1);
    auto seq = NewSequence();
    seq.Append(running).Append(endless);
    EXPECT_EQ(TestLog::TakeErrors().size(), 2u);
    EXPECT_TRUE(running.IsPlaying()); // left running on its own
    EXPECT_FLOAT_EQ(seq.Duration(), 0.f);

    auto outer = NewSequence();
    const TweenHandle inner = MoveLocal(*box, {5, 0, 0}, 1.f);
    outer.Append(inner);
    inner.Kill();
    // TakeErrors empties the log, so this counts the one error from the kill. A nested tween
    // belongs to its sequence and cannot be killed through its own handle.
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
    EXPECT_TRUE(inner.IsActive());
}

// Whatever ends a tween, its final value is in place, exactly, by the time its completion callback
// runs: callers chain the next move from there. The start and end are far apart in magnitude, so a
// blend computed as from + (to - from) * 1 would land beside the target.
TEST_F(TweenTest, FinalValueIsAppliedExactlyBeforeTheCompletionCallback) {
    // In float, End - Start is about -999.9990234, and adding 1000 gives 0.0009765625 instead of
    // 0.001. The exact comparisons below would catch that.
    constexpr float Start = 1000.f;
    constexpr float End = 0.001f;
    // Configure changes the new tween before its completion callback is attached, Finish then
    // brings it to its end, and Final is the value that both the callback and the caller must see.
    struct Case {
        const char* Name;
        std::function<TweenHandle(TweenHandle)> Configure;
        std::function<void(TweenHandle)> Finish;
        float Final;
    };
    // Runs that end going backwards have Start as their final value: two yoyo loops are back there
    // after 2 s, and the endless one is in its second run at 1.5 s.
    const std::vector<Case> cases = {
        {"runs to its end", [](TweenHandle h) { return h; }, [](TweenHandle) { Seconds(1.25f); }, End},
        {"completed mid-run", [](TweenHandle h) { return h; },
         [](TweenHandle h) {
             Seconds(0.5f);
             h.Complete();
         },
         End},
        {"completed before its first step", [](TweenHandle h) { return h; },
         [](TweenHandle h) { h.Complete(); }, End},
        {"killed completing during its delay", [](TweenHandle h) { return h.SetDelay(2.f); },
         [](TweenHandle h) {
             Seconds(0.5f);
             h.Kill(true);
         },
         End},
        {"all killed completing", [](TweenHandle h) { return h; },
         [](TweenHandle) {
             Seconds(0.25f);
             KillAll(true);
         },
         End},
        {"its target's tweens killed completing", [](TweenHandle h) { return h; },
         [this](TweenHandle) {
             Seconds(0.25f);
             KillTarget(*box, true);
         },
         End},
        {"three restarting runs", [](TweenHandle h) { return h.SetLoops(3); },
         [](TweenHandle) { Seconds(3.5f); }, End},
        {"there and back", [](TweenHandle h) { return h.SetLoops(2, LoopType::Yoyo); },
         [](TweenHandle) { Seconds(2.5f); }, Start},
        {"endless loops completed on the way back",
         [](TweenHandle h) { return h.SetLoops(-1, LoopType::Yoyo); },
         [](TweenHandle h) {
             Seconds(1.5f);
             h.Complete();
         },
         Start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        float value = Start;
        std::vector<float> seen;
        const TweenHandle h =
            c.Configure(To(
                            box, [&] { return value; }, [&](float v) { value = v; }, End, 1.f)
                            .SetEase(Ease::InOutSine))
                .OnComplete([&] { seen.push_back(value); });
        c.Finish(h);
        // Exactly one completion per tween; stopping here also keeps seen[0] from being read on an
        // empty vector.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.Final);
        EXPECT_EQ(value, c.Final);
    }

    // Moves, and tweens nested in a sequence: each nested one and the sequence see their ends.
    const glm::vec3 target{0.001f, -3000.f, 0.3f};
    box->GetTransform().SetPosition({1000.f, 0.1f, -7.f});
    std::vector<std::string> calls;
    float scale = 1000.f;
    auto seq = NewSequence();
    // The callbacks record a verdict instead of asserting, so the list at the end checks order,
    // count and values together.
    seq.Append(Move(*box, target, 0.5f).OnComplete([&] {
           calls.push_back(box->GetTransform().Position() == target ? "move at end" : "move short");
       }))
        .Append(To(
                    nullptr, [&] { return scale; }, [&](float v) { scale = v; }, End, 0.5f)
                    .OnComplete([&] { calls.push_back(scale == End ? "value at end" : "value short"); }))
        .OnComplete([&] {
            calls.push_back(box->GetTransform().Position() == target && scale == End ? "sequence at end"
                                                                                     : "sequence short");
        });
    Seconds(1.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"move at end", "value at end", "sequence at end"}));
}

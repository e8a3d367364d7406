// The "Animator" scene component and the animation stage, on the shipped rigs and clips.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AssetLoader.h"
#include "engine/animation/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/Harness.h"
#include "tests/support/TestLog.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Engine;
using namespace Engine::Animation;

namespace {

// One frame at 60 per second; half a second of stepping is about 30 frames.
constexpr float Dt = 1.0f / 60.0f;
const char* const EnemyController = "animation/Enemy.controller.json";
const char* const HumanoidRig = "animation/humanoid/Humanoid.rig.json";
const char* const HumanoidClips = "animation/humanoid/clips";
const char* const ShieldSet = "animation/Shield.overrides.json";

// Describes one character to be written as scene JSON, with a working enemy as the default. The
// constructor is deliberately usable as a conversion, so that a list such as {{"A"}, {"B"}} builds
// the setups.
struct CharacterSetup {
    CharacterSetup(const char* name) : Name(name) {}
    // Takes a pointer to a member, so one function can replace any of the string fields. It
    // returns the object itself, so calls chain inside an initialiser.
    CharacterSetup& With(std::string CharacterSetup::*field, std::string value) {
        this->*field = std::move(value);
        return *this;
    }
    std::string Name;
    std::string Controller = EnemyController;
    std::string Rig = HumanoidRig;
    std::string Clips = HumanoidClips;
    std::string OverrideSet;
    std::string MissingBone; // left out of the hierarchy, with its subtree
};

// Returns null after recording a test failure when the file does not load, so callers must allow
// for null.
template <typename T>
const T* Asset(const std::string& path) {
    const Result<const T*> loaded = Data::AssetDatabase::Load<T>(path);
    EXPECT_TRUE(loaded) << loaded.Error();
    return loaded ? loaded.Value() : nullptr;
}

// A field only when it names something.
std::string FileField(const char* field, const std::string& path) {
    // The text starts with a comma because it is appended after a field already written: "_rig"
    // with "x.json" gives , "_rig": "x.json". With an empty path the field is left out altogether.
    return path.empty() ? "" : fmt::format(R"(, "{}": "{}")", field, path);
}

// The bone objects of a rig file, nested as the rig's paths say.
std::string BonesJson(const Skeleton& rig, int parent, const std::string& missing) {
    // Picks the bones whose parent is the given index and recurses for their children; -1 stands
    // for the top level. Skipping the missing bone also drops its subtree, since the recursion
    // never goes below it.
    std::string out;
    for (int i = 0; i < rig.BoneCount(); ++i) {
        if (rig.Parent(i) != parent || rig.Path(i) == missing) {
            continue;
        }
        if (!out.empty()) {
            out += ",";
        }
        out +=
            fmt::format(R"({{"name": "{}", "children": [{}]}})", rig.BoneName(i), BonesJson(rig, i, missing));
    }
    return out;
}

// A character as its template would be: the rig and its animator under a "Model" child turned to
// face the root's Forward().
std::string CharacterJson(const CharacterSetup& c, int index) {
    // Some tests name a rig that cannot load. The bones are then left empty and the scene is still
    // written, so that the loader under test is the one to report the problem.
    const auto rig = Data::AssetDatabase::Load<Skeleton>(c.Rig);
    const std::string bones = rig ? BonesJson(*rig.Value(), -1, c.MissingBone) : "";
    const std::string files = FileField("_controller", c.Controller) + FileField("_rig", c.Rig) +
                              FileField("_clips", c.Clips) + FileField("_overrideSet", c.OverrideSet);
    // The field texts follow the speed value directly, as they bring their own commas. Characters
    // stand two units apart along x: index 3 is placed at x 6.
    return fmt::format(R"({{"name": "{}", "position": [{}, 0, 0], "children": [{{"name": "Model",
        "rotation": [0, 180, 0], "components": [{{"type": "Animator", "_speed": 1{}}}],
        "children": [{}]}}]}})",
                       c.Name, index * 2, files, bones);
}

std::string SceneJson(const std::vector<CharacterSetup>& characters) {
    std::string objects;
    for (size_t i = 0; i < characters.size(); ++i) {
        objects += (i ? "," : "") + CharacterJson(characters[i], static_cast<int>(i));
    }
    return R"({"objects": [)" + objects + "]}";
}

// Reads the scene's transforms, not the animator's own pose, so the tests see what was really
// written to the hierarchy. The order is that of the rig's bones.
std::vector<BoneTransform> BonesOf(Animator& a) {
    std::vector<BoneTransform> out;
    for (int i = 0; i < a.GetAnimator()->GetSkeleton().BoneCount(); ++i) {
        const Transform* t = a.Bone(i);
        out.push_back({t->LocalPosition(), t->LocalRotation()});
    }
    return out;
}

// Sum over bones of the position distance and the rotation distance (0 for equal placements).
float Difference(const std::vector<BoneTransform>& a, const std::vector<BoneTransform>& b) {
    float d = 0.0f;
    // Runs over the first list's length, so the second must be at least as long.
    for (size_t i = 0; i < a.size(); ++i) {
        const glm::vec4 p(a[i].Rotation.x, a[i].Rotation.y, a[i].Rotation.z, a[i].Rotation.w);
        const glm::vec4 q(b[i].Rotation.x, b[i].Rotation.y, b[i].Rotation.z, b[i].Rotation.w);
        // A quaternion and its negative are the same rotation, so the smaller of the two distances
        // is taken. Without that, equal placements could differ by as much as 2.
        d += glm::length(a[i].Position - b[i].Position) + std::min(glm::length(p - q), glm::length(p + q));
    }
    return d;
}

// Counts the events it is given; a test may give it something to do on "DeathEnd".
class EventProbe : public Component, public IAnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view method, const FiredEvent& event) override {
        // Returning false reports the event as not handled.
        if (method != "DeathEnd") {
            return false;
        }
        // The count and clip name are recorded before the hook runs, so they hold even when the
        // hook throws. The name is copied so that a test can read it after the step.
        ++DeathEnds;
        LastClip = std::string(event.Clip);
        if (OnDeathEnd) {
            OnDeathEnd(*this);
        }
        return true;
    }
    int DeathEnds = 0;
    std::string LastClip;
    std::function<void(EventProbe&)> OnDeathEnd;
};

class AnimatorTest : public testing::Test {
protected:
    // The world is cleared first, then the stage, asset root and component types are put in place,
    // all before a scene is loaded. Tests that reset the world again midway set the asset root
    // anew but do not install the stage a second time.
    void SetUp() override {
        TestHarness::ResetWorld();
        TestHarness::InstallService(AnimationStage::Install);
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        RegisterTypes();
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    // Fills the scene pointer that the helpers below read, so it must run before them. The ASSERT
    // returns from this helper alone; the calling test goes on.
    void Load(const std::vector<CharacterSetup>& characters) {
        scene = TestHarness::LoadSceneJson(SceneJson(characters));
        ASSERT_NE(scene, nullptr);
    }
    GameObject* Root(const std::string& name) const { return scene->Find(name); }
    // The animator sits on the "Model" child, not on the character's root; null means that the
    // child or its component is absent.
    Animator* AnimatorOf(const std::string& name) const {
        GameObject* model = scene->Find(name + "/Model");
        return model ? model->GetComponent<Animator>() : nullptr;
    }
    // Adds the probe to the same object as the animator. That child must exist, as it is not
    // checked here, and calling twice gives two receivers.
    EventProbe* AddProbe(const std::string& name) const {
        return scene->Find(name + "/Model")->AddComponent<EventProbe>();
    }

    Scene* scene = nullptr;
};

TEST_F(AnimatorTest, BonesFollowTheControllerAndShareOneCopyOfTheFiles) {
    // Empties the database so that the count of 3 below covers just the files this scene loads.
    Data::AssetDatabase::Reset();
    Load({{"A"}, {"B"}});
    Animator* a = AnimatorOf("A");
    Animator* b = AnimatorOf("B");
    ASSERT_TRUE(a && a->IsReady() && b && b->IsReady());
    // Compares addresses, not contents: both animators must refer to the same skeleton object.
    EXPECT_EQ(&a->GetAnimator()->GetSkeleton(), &b->GetAnimator()->GetSkeleton());
    EXPECT_EQ(Data::AssetDatabase::LoadedCount(), 3); // rig, controller and clip folder, once for both
    EXPECT_EQ(AnimationStage::AnimatorCount(), 2);

    TestHarness::StepSeconds(0.3f, Dt);
    const auto idle = BonesOf(*a);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    EXPECT_TRUE(a->SetBool("IsMoving", true));
    TestHarness::StepSeconds(0.5f, Dt);
    EXPECT_EQ(a->CurrentStateName(), "Run");
    // The files are shared but the parameters are not, so B must stay in Idle while A runs.
    EXPECT_EQ(b->CurrentStateName(), "Idle");
    const auto running = BonesOf(*a);
    EXPECT_GT(Difference(idle, running), 0.1f);
    // The transforms show the animator's pose (renormalised by the transform).
    const auto& pose = a->GetAnimator()->CurrentPose().Bones;
    for (const int bone : a->GetAnimator()->AnimatedBones()) {
        EXPECT_LT(Difference({running[static_cast<size_t>(bone)]}, {pose[static_cast<size_t>(bone)]}), 1e-5f);
    }

    // The same change as before, made through a looked-up id instead of a name.
    const ParameterId moving = a->FindParameter("IsMoving");
    ASSERT_TRUE(moving.Valid());
    a->SetBool(moving, false);
    EXPECT_FALSE(a->GetBool(moving));
    TestHarness::StepSeconds(0.5f, Dt);
    EXPECT_EQ(a->CurrentStateName(), "Idle");

    EXPECT_FALSE(a->SetBool("NoSuchParameter", true));
    EXPECT_TRUE(TestLog::Capture().Contains(LogLevel::Warning, "NoSuchParameter"));
}

TEST_F(AnimatorTest, RigFacesTheCharactersForward) {
    Load({{"A"}});
    GameObject* root = Root("A");
    // Bone 0 is the top bone, so its parent is the "Model" object carrying the 180 degree turn.
    // That turn takes +Z to -Z, and a dot product of 1 with the root's Forward() means that both
    // point the same way.
    const Transform* hips = AnimatorOf("A")->Bone(0);
    // Authored +Z (the clip's forward) ends up along the root's Forward().
    const glm::vec3 clipForward = hips->Parent()->TransformDirection({0, 0, 1});
    EXPECT_NEAR(glm::dot(clipForward, root->GetTransform().Forward()), 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, StoppedAnimatorsKeepTheirPoseAndTime) {
    struct Case {
        const char* Name;
        std::function<void(Animator&, GameObject&)> Stop;
        std::function<void(Animator&, GameObject&)> Resume;
    };
    // Three ways to stop an animator, each paired with its undo. They must all behave alike: the
    // pose, time and state hold, and playing goes on afterwards.
    const Case cases[] = {
        {"disabled", [](Animator& a, GameObject&) { a.SetEnabled(false); },
         [](Animator& a, GameObject&) { a.SetEnabled(true); }},
        {"speed 0", [](Animator& a, GameObject&) { a.SetSpeed(0.0f); },
         [](Animator& a, GameObject&) { a.SetSpeed(1.0f); }},
        {"object inactive", [](Animator&, GameObject& root) { root.SetActive(false); },
         [](Animator&, GameObject& root) { root.SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a fresh world, so a stop from the case before cannot carry over.
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Load({{"A"}});
        Animator* a = AnimatorOf("A");
        a->SetBool("IsMoving", true);
        TestHarness::StepSeconds(0.4f, Dt);
        const auto before = BonesOf(*a);
        const float time = a->NormalizedTime();

        c.Stop(*a, *Root("A"));
        a->SetBool("IsMoving", false); // parameters still take; nothing plays them out
        TestHarness::StepSeconds(1.0f, Dt);
        // Compared with exactly 0, without a tolerance, because a stopped animator must not change
        // its bones at all.
        EXPECT_EQ(Difference(before, BonesOf(*a)), 0.0f);
        EXPECT_EQ(a->NormalizedTime(), time);
        EXPECT_EQ(a->CurrentStateName(), "Run");

        c.Resume(*a, *Root("A"));
        TestHarness::StepSeconds(0.5f, Dt);
        // The IsMoving change made while stopped takes effect once the animator runs again.
        EXPECT_EQ(a->CurrentStateName(), "Idle");
        EXPECT_GT(Difference(before, BonesOf(*a)), 0.01f);
    }
}

TEST_F(AnimatorTest, ManualAdvancePosesADisabledAnimator) {
    Load({{"Soul"}});
    Animator* soul = AnimatorOf("Soul");
    // Disabled from the start, so the scene's own stepping does not move it and a later change
    // must come from the Advance call.
    soul->SetEnabled(false);
    const auto rest = BonesOf(*soul);
    soul->Advance(0.4f);
    // 0.4 of 3.2 seconds is 0.125 of the clip.
    EXPECT_NEAR(soul->NormalizedTime(), 0.4f / 3.2f, 1e-5f); // Idle lasts 3.2 s
    const auto posed = BonesOf(*soul);
    EXPECT_GT(Difference(rest, posed), 1e-4f);
    // Ten ordinary frames must leave the hand-made pose as it is.
    TestHarness::Step(10, Dt);
    EXPECT_EQ(Difference(posed, BonesOf(*soul)), 0.0f);
}

TEST_F(AnimatorTest, DeathEndReachesTheReceiverOnceAndUnhandledEventsWarnOncePerName) {
    Load({{"A"}, {"B"}, {"C"}});
    // Only A gets a receiver. B and C play the same death with nobody to hear it, which is what
    // leads to the warning counted at the end.
    EventProbe* probe = AddProbe("A");
    for (const char* name : {"A", "B", "C"}) {
        AnimatorOf(name)->SetBool("IsDead", true);
    }
    TestHarness::StepSeconds(1.0f, Dt);
    EXPECT_EQ(AnimatorOf("A")->CurrentStateName(), "Death");
    // One second is still short of the clip's 1.6, so the event cannot have fired yet; the next
    // second crosses it.
    EXPECT_EQ(probe->DeathEnds, 0);
    TestHarness::StepSeconds(1.0f, Dt); // the clip lasts 1.6 s
    EXPECT_EQ(probe->DeathEnds, 1);
    EXPECT_EQ(probe->LastClip, "Death");
    // Death does not loop, so three more seconds must not deliver the event again.
    TestHarness::StepSeconds(3.0f, Dt);
    EXPECT_EQ(probe->DeathEnds, 1);

    // A pooled enemy comes back alive.
    Animator* a = AnimatorOf("A");
    a->ResetAnimation();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool(a->FindParameter("IsDead")));

    // B and C died unheard: one warning for the name, not one per enemy.
    int warnings = 0;
    for (const std::string& line : TestLog::Capture().Texts(LogLevel::Warning)) {
        warnings += line.find("\"DeathEnd\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorTest, NoEventsWhileDisabled) {
    Load({{"A"}});
    Animator* a = AnimatorOf("A");
    EventProbe* probe = AddProbe("A");
    a->SetBool("IsDead", true);
    TestHarness::StepSeconds(0.5f, Dt);
    // Stopped at about 0.5 s of the 1.6 s clip, before its event.
    a->SetEnabled(false);
    TestHarness::StepSeconds(3.0f, Dt);
    EXPECT_EQ(probe->DeathEnds, 0);
    a->SetEnabled(true);
    // The clip goes on from where it stopped, with about 1.1 s left, so three seconds are enough
    // to reach the event once.
    TestHarness::StepSeconds(3.0f, Dt);
    EXPECT_EQ(probe->DeathEnds, 1);
}

TEST_F(AnimatorTest, ReceiversMayDestroyObjectsDuringAnEvent) {
    // Each may take out itself or the other enemy that dies in the same frame.
    struct Case {
        const char* Name;
        bool ImmediateOther;
    };
    for (const Case c : {Case{"deferred destroy of its own object", false},
                         Case{"immediate destroy of the other enemy", true}}) {
        SCOPED_TRACE(c.Name);
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Load({{"A"}, {"B"}});
        // Weak references let the checks below ask whether an object still exists after it may
        // have been destroyed.
        Weak<GameObject> a(Root("A"));
        Weak<GameObject> b(Root("B"));
        int heard = 0;
        // Goes over both directions, so each enemy's probe knows its own object and the other one.
        // The order in which the two events arrive then does not matter.
        for (const auto& [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            EventProbe* probe = AddProbe(self->Name());
            // The pair's members are captured as fresh copies because C++17 does not let a lambda
            // capture structured bindings directly. The hook outlives this loop pass, so
            // references to them would not do; the counter is shared by reference.
            probe->OnDeathEnd = [&heard, self = self, other = other, c](EventProbe&) {
                ++heard;
                if (c.ImmediateOther) {
                    GameObject::DestroyImmediate(other.Get());
                } else {
                    GameObject::Destroy(self.Get());
                }
            };
            AnimatorOf(self->Name())->SetBool("IsDead", true);
        }
        TestHarness::StepSeconds(2.0f, Dt);
        // With immediate destruction the first to hear removes the other before its event arrives:
        // one heard, one left. With deferred destruction both still hear and both are then gone:
        // two heard, none left.
        EXPECT_EQ(heard, c.ImmediateOther ? 1 : 2);
        EXPECT_EQ((a ? 1 : 0) + (b ? 1 : 0), c.ImmediateOther ? 1 : 0);
        EXPECT_EQ(AnimationStage::AnimatorCount(), c.ImmediateOther ? 1 : 0);
        // A few more frames check that the stage keeps running after the removals.
        TestHarness::Step(5, Dt);
    }
}

TEST_F(AnimatorTest, AThrowingReceiverIsLoggedAndTheOthersStillHear) {
    Load({{"A"}});
    // Both probes sit on one object and hear the same event; the one that throws is added first.
    EventProbe* thrower = AddProbe("A");
    thrower->OnDeathEnd = [](EventProbe&) { throw std::runtime_error("ragdoll missing"); };
    EventProbe* listener = AddProbe("A");
    AnimatorOf("A")->SetBool("IsDead", true);
    TestHarness::StepSeconds(2.0f, Dt);
    EXPECT_EQ(listener->DeathEnds, 1);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The log entry must carry both the exception's text and the event's name.
    EXPECT_NE(errors[0].find("ragdoll missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"DeathEnd\""), std::string::npos) << errors[0];
}

TEST_F(AnimatorTest, OverrideSetSwapsClipsAtRunTimeAndBack) {
    // Three starting points: no set at all, a set given at run time, and a set named in the scene
    // file, which counts as that animator's default.
    Load({{"Plain"}, {"Shielded"}, CharacterSetup("Authored").With(&CharacterSetup::OverrideSet, ShieldSet)});
    Animator* plain = AnimatorOf("Plain");
    Animator* shielded = AnimatorOf("Shielded");
    EXPECT_EQ(AnimatorOf("Authored")->CurrentClipName(), "ShieldIdle");

    ASSERT_TRUE(shielded->SetOverrideSet(Asset<OverrideSet>(ShieldSet)));
    ASSERT_NE(shielded->ActiveOverrideSet(), nullptr);
    // The clip name changes at once, with no step in between.
    EXPECT_EQ(shielded->CurrentClipName(), "ShieldIdle");
    TestHarness::StepSeconds(0.5f, Dt);
    EXPECT_GT(Difference(BonesOf(*plain), BonesOf(*shielded)), 0.05f);
    shielded->SetBool("IsMoving", true);
    TestHarness::StepSeconds(0.5f, Dt);
    // The set replaces the Run clip as well, so the swap stays in force across a change of state.
    EXPECT_EQ(shielded->CurrentClipName(), "ShieldRun");
    shielded->SetBool("IsMoving", false);
    TestHarness::StepSeconds(0.5f, Dt);

    // Back to its default (none): same state, same time, so the same pose as the plain enemy's.
    ASSERT_TRUE(shielded->UseDefaultOverrideSet());
    EXPECT_EQ(shielded->ActiveOverrideSet(), nullptr);
    EXPECT_EQ(shielded->CurrentClipName(), "Idle");
    // For an animator with an authored set, the default is that set and not the plain clips.
    EXPECT_TRUE(AnimatorOf("Authored")->UseDefaultOverrideSet());
    EXPECT_EQ(AnimatorOf("Authored")->CurrentClipName(), "ShieldIdle");

    // A set whose clips the rig's folder lacks changes nothing.
    OverrideSet bad;
    bad.Replacements = {{"Idle", "Juggle"}};
    EXPECT_FALSE(plain->SetOverrideSet(&bad));
    // The error must name the object and the absent clip, and the plain animator must go on with
    // its own.
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Plain/Model"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Juggle"), std::string::npos) << errors[0];
    EXPECT_EQ(plain->CurrentClipName(), "Idle");
}

TEST_F(AnimatorTest, ABadSetUpFailsTheLoadNamingFileObjectAndField) {
    struct Case {
        CharacterSetup Setup;
        const char* Field;
        const char* Expected;
    };
    // Each row spoils one part of a working setup. A wrong path or a file of the wrong type is
    // reported against its own field, while parts that load but do not fit together, such as a rig
    // and a hierarchy lacking one of its bones, are reported against the whole component. The
    // hands' clip folder is valid in itself but has no "Idle" for the enemy controller.
    const Case cases[] = {
        {CharacterSetup("A").With(&CharacterSetup::MissingBone,
                                  "Hips/LowerSpine/MiddleSpine/Chest/Neck/Head"),
         "field 'Animator'", "_rig: no bone \"Hips/LowerSpine/MiddleSpine/Chest/Neck/Head\""},
        {CharacterSetup("A").With(&CharacterSetup::Rig, "animation/humanoid/Nobody.rig.json"),
         "field 'Animator._rig'", "Nobody.rig.json: file not found"},
        {CharacterSetup("A").With(&CharacterSetup::Rig, "animation/Enemy.controller.json"),
         "field 'Animator._rig'", "is of type AnimatorController, not Skeleton"},
        {CharacterSetup("A").With(&CharacterSetup::Clips, "animation/humanoid"), "field 'Animator._clips'",
         "animation/humanoid"},
        {CharacterSetup("A").With(&CharacterSetup::Clips, ""), "field 'Animator'", "_clips: name the rig's"},
        {CharacterSetup("A").With(&CharacterSetup::Clips, "animation/hands/clips"), "field 'Animator'",
         "_controller: animator of controller \"Enemy\": states[0] \"Idle\": no clip is named \"Idle\""},
        {CharacterSetup("A").With(&CharacterSetup::OverrideSet, "animation/Enemy.controller.json"),
         "field 'Animator._overrideSet'", "is of type AnimatorController, not OverrideSet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        Scene* bad = SceneManager::CreateScene("Bad");
        // Calls the loader directly, because the fixture's Load asserts success. The name passed
        // in has to appear in the error text.
        const Result<void> loaded = Data::LoadSceneText(SceneJson({c.Setup}), "Bad.json", *bad);
        EXPECT_FALSE(loaded);
        const std::string& error = loaded.Error();
        EXPECT_NE(error.find("Bad.json: object 'A/Model': "), std::string::npos) << error;
        EXPECT_NE(error.find(c.Field), std::string::npos) << error;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
        // A failed load must not leave an animator registered with the stage.
        EXPECT_EQ(AnimationStage::AnimatorCount(), 0);
    }
}

// A pooled character's bad set-up shows when its template loads, not when one is taken mid-level.
TEST_F(AnimatorTest, ATemplateWithABadSetUpFailsWhenTheTemplateLoads) {
    // The process id in the folder name keeps test runs at the same time apart; anything left
    // under that name is deleted first.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("sh_animator_templates_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates");
    // The template has to lie under the asset root, so the animation files are copied beside it
    // and the root is moved there.
    std::filesystem::copy(std::filesystem::path(SH_ASSET_ROOT) / "animation", root / "animation",
                          std::filesystem::copy_options::recursive);
    Data::AssetDatabase::Reset();
    Data::AssetDatabase::SetRoot(root.string());
    // Must come after the root is switched, because building the JSON loads the rig through the
    // database.
    const std::string character =
        CharacterJson(CharacterSetup("Enemy").With(&CharacterSetup::MissingBone, "Hips"), 0);
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the load below reads it.
    std::ofstream(root / "templates/Enemy.json") << R"({"root": )" + character + "}";
    const auto loaded = Data::AssetDatabase::Load<Data::Template>("templates/Enemy.json");
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error().find(
                  "templates/Enemy.json: object 'Enemy/Model': field 'Animator': _rig: no bone \"Hips\""),
              std::string::npos)
        << loaded.Error();
    // Drops what was loaded from the temporary folder before the folder is deleted; the next
    // test's SetUp sets the usual root again.
    Data::AssetDatabase::Reset();
    std::filesystem::remove_all(root);
}

TEST_F(AnimatorTest, PoseCopiesOntoAMatchingSkeletonOnly) {
    Load({{"Enemy"},
          {"Soul"},
          CharacterSetup("Hands")
              .With(&CharacterSetup::Controller, "animation/Hands.controller.json")
              .With(&CharacterSetup::Rig, "animation/hands/Hands.rig.json")
              .With(&CharacterSetup::Clips, "animation/hands/clips")});
    Animator* enemy = AnimatorOf("Enemy");
    Animator* soul = AnimatorOf("Soul");
    Animator* hands = AnimatorOf("Hands");
    enemy->SetBool("IsMoving", true);
    TestHarness::StepSeconds(0.4f, Dt);
    // Disabling the target keeps its own animator from overwriting the copied pose. Enemy is in
    // Run by now and Soul still in Idle, so the poses differ before the copy and a match
    // afterwards means something.
    soul->SetEnabled(false);
    ASSERT_GT(Difference(BonesOf(*enemy), BonesOf(*soul)), 0.05f);

    ASSERT_TRUE(enemy->CopyPoseTo(*soul));
    EXPECT_LT(Difference(BonesOf(*enemy), BonesOf(*soul)), 1e-5f);

    const auto handsBefore = BonesOf(*hands);
    hands->SetEnabled(false);
    // The hands use another rig. The copy must be refused, with an error naming the target, and
    // must leave the target's bones exactly as they were.
    EXPECT_FALSE(enemy->CopyPoseTo(*hands));
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("skeletons don't match"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Hands/Model"), std::string::npos) << errors[0];
    EXPECT_EQ(Difference(handsBefore, BonesOf(*hands)), 0.0f);
}

TEST_F(AnimatorTest, TheStageComesBackAfterAWorldReset) {
    // The second round is the real check: after another reset, with no new install of the stage, a
    // loaded character must still be animated.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TestHarness::ResetWorld();
        Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
        EXPECT_EQ(AnimationStage::AnimatorCount(), 0);
        Load({{"A"}});
        const auto start = BonesOf(*AnimatorOf("A"));
        TestHarness::StepSeconds(0.5f, Dt);
        EXPECT_GT(Difference(start, BonesOf(*AnimatorOf("A"))), 1e-3f);
    }
}

} // namespace

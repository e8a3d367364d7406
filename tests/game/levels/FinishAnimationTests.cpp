// The shipped finish celebration: the finish point's event shows the character celebrating from
// its first frame, hands the view to the finish camera and announces the start at once; the win
// sound and the particles follow after the delay, never in the frame the finish started.
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Registration.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/camerarig/Registration.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registration.h"
#include "engine/tween/Tween.h"
#include "game/audio/Registration.h"
#include "game/core/Hub.h"
#include "game/levels/FinishAnimation.h"
#include "game/levels/Registration.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/PoolingExt.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HubRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Paths below the Finish object; Find puts "Finish/" in front. ParticlesPlaying counts a path it
// can't find as not playing, so an object renamed in the template shows up as a count below the
// expected 5, not as a crash.
const char* const ParticlePaths[] = {"Confetti Left Gold", "Confetti Left Pink", "Confetti Right Cyan",
                                     "Confetti Right Green", "Sparkles"};

// From the physics step, before the frame's routines run, as the player's arrival does.
Engine::Routine PublishFinishInNextStep() {
    // Nothing goes out until a step runs a fixed update, so the caller has to step long enough for
    // one to fall due.
    co_await Engine::WaitForFixedUpdate();
    Data::Hub::PlayFinishAnimation.Publish();
}

class FinishAnimationTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        // Ends an audio scene that may still be up before the install below brings one up with
        // these settings. The closed device lets the tests run on a machine without sound
        // hardware.
        Engine::Audio::AudioScene::Shutdown();
        Engine::Audio::AudioSceneSettings audio;
        audio.OpenDevice = false;
        TestHarness::InstallService(Engine::Audio::AudioScene::Install, audio);
        TestHarness::InstallService(Engine::Animation::AnimationStage::Install);
        TestHarness::InstallService(Engine::Tween::Install);
        // Scene and template JSON name their components by type string, so the types have to be
        // registered before Load reads them.
        Engine::Render::RegisterTypes();
        Engine::Animation::RegisterTypes();
        Engine::CameraRig::RegisterTypes();
        Engine::Audio::RegisterTypes();
        Pooling::RegisterTypes();
        Audio::RegisterTypes();
        Levels::RegisterTypes();
        // The real asset folders, not test files: the finish template with its delay, clips and
        // particle objects is what gets tested, so an edit to the template can fail these tests.
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
    }
    void TearDown() override {
        // The asset database is reached through static calls, so what SetUp gave it would carry
        // over into the next test. The game goes first and the database after it.
        TestHarness::ResetGame();
        Engine::Data::AssetDatabase::SetGeneratedRoot("");
        Engine::Data::AssetDatabase::Reset();
    }

    // The main scene's pools and player view, and the finish template with `overrides`.
    bool Load(const std::string& overrides = "") {
        // The overrides are pasted between the brackets of a JSON array, so they must be empty or
        // comma-separated objects. The pooler must be in the scene because SoundsPlayed reads its
        // pool.
        _scene = TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Pools", "components": [{"type": "AutoPooler", "AudioObjectPrefab": "audio/AudioObject.json",
              "MoveBackToPoolEachX": 100}]},
            {"name": "Player View", "position": [0, 1.6, 0], "components": [{"type": "VirtualCamera", "_priority": 10}]},
            {"template": "templates/levels/Finish.json", "name": "Finish", "overrides": [)" +
                                            overrides + "]}]}");
        if (_scene == nullptr) {
            return false;
        }
        // One frame, so that the components are past their first-frame work before a test
        // publishes the event.
        TestHarness::Step(1);
        return true;
    }
    // Needs a Load that returned true, as _scene is null before that. It finds inactive objects
    // too, which the hidden character relies on.
    Engine::GameObject* Find(const std::string& path) const { return _scene->Find("Finish/" + path); }
    Engine::CameraRig::VirtualCamera* FinishCamera() const {
        return Find("Camera")->GetComponent<Engine::CameraRig::VirtualCamera>();
    }
    // Counts audio objects taken out of the pool, one for a playing sound. A sound that has gone
    // back to the pool no longer counts, so read this soon after the sound is due. With no pooler
    // or no pool yet the answer is 0.
    static int SoundsPlayed() {
        const Pooling::AutoPooler* pooler = Pooling::PoolingExt::GetAutoPooler();
        Pooling::GenericPool* pool =
            pooler != nullptr ? pooler->FindPool(pooler->AudioObjectPrefab) : nullptr;
        return pool != nullptr ? pool->InUseElements().Count() : 0;
    }
    int ParticlesPlaying() const {
        int playing = 0;
        for (const char* path : ParticlePaths) {
            Engine::GameObject* object = Find(path);
            auto* particles =
                object != nullptr ? object->GetComponent<Engine::Render::ParticleSystem>() : nullptr;
            playing += particles != nullptr && particles->IsPlaying() ? 1 : 0;
        }
        return playing;
    }

    Engine::Scene* _scene = nullptr;
};

TEST_F(FinishAnimationTest, TheFinishEventShowsTheCelebrationAndTheFinishCameraAndAnnouncesItAtOnce) {
    ASSERT_TRUE(Load());
    Engine::GameObject* character = Find("Character");
    ASSERT_NE(character, nullptr);
    auto* animator = Find("Character/Model")->GetComponent<Engine::Animation::Animator>();
    ASSERT_NE(animator, nullptr);
    // Hidden and quiet until the finish.
    EXPECT_FALSE(character->ActiveInHierarchy());
    EXPECT_FALSE(animator->Enabled());
    // The player view's priority of 10 wins while the finish camera is quiet; the same call has to
    // return the finish camera after the event.
    EXPECT_EQ(Engine::CameraRig::VirtualCamera::HighestPriority(),
              _scene->Find("Player View")->GetComponent<Engine::CameraRig::VirtualCamera>());
    EXPECT_EQ(ParticlesPlaying(), 0);

    // What the hands' controller sees when the start is announced.
    bool shownAtStart = false;
    // The lambda runs inside the publish of the start, so it samples the state at that very
    // moment. Checks after Publish returned could not tell whether the camera and the character
    // were ready before the announcement or after it.
    Engine::Subscription watch = Data::Hub::FinishAnimationStarted.Subscribe([&] {
        shownAtStart = character->ActiveInHierarchy() && animator->Enabled() && FinishCamera()->IsLive() &&
                       SoundsPlayed() == 0 && ParticlesPlaying() == 0;
    });
    TestHarness::HubRecorder hub;
    Data::Hub::PlayFinishAnimation.Publish();
    // No step lies between the publish and these checks: the event must have done its work before
    // Publish returns.
    EXPECT_TRUE(shownAtStart);
    EXPECT_EQ(hub.Count("FinishAnimationStarted"), 1);
    EXPECT_EQ(Engine::CameraRig::VirtualCamera::HighestPriority(), FinishCamera());

    TestHarness::Step(1);
    EXPECT_EQ(animator->CurrentStateName(), "Celebration");
    EXPECT_LT(animator->NormalizedTime(), 0.1f); // from its first frame
    // The shipped delay: nothing yet just before it, both once it has passed.
    TestHarness::StepSeconds(0.4f);
    EXPECT_EQ(SoundsPlayed(), 0);
    EXPECT_EQ(ParticlesPlaying(), 0);
    TestHarness::StepSeconds(0.15f);
    EXPECT_EQ(SoundsPlayed(), 1);
    EXPECT_EQ(ParticlesPlaying(), 5);
}

TEST_F(FinishAnimationTest, WithNoDelayTheSoundAndParticlesWaitForTheNextFrame) {
    ASSERT_TRUE(Load(R"({"path": ".", "type": "FinishAnimation", "_particlesDelay": 0})"));
    TestHarness::HubRecorder hub;
    // The pooler is just a component at hand to host the routine; pooling plays no part in it.
    _scene->Find("Pools")->GetComponent<Pooling::AutoPooler>()->StartRoutine(PublishFinishInNextStep());
    TestHarness::Step(1, 0.02f);
    // Proves that the event went out within this step. Without it the zeros below would also hold
    // if nothing had been published.
    ASSERT_EQ(hub.Count("FinishAnimationStarted"), 1);
    // The event came before this frame's routines ran, so a wait of 0 seconds could have ended in
    // the same frame. The zeros show that it took one more.
    EXPECT_EQ(SoundsPlayed(), 0);
    EXPECT_EQ(ParticlesPlaying(), 0);
    TestHarness::Step(1);
    EXPECT_EQ(SoundsPlayed(), 1);
    EXPECT_EQ(ParticlesPlaying(), 5);
}

TEST_F(FinishAnimationTest, BadSetUpsFailTheLoadNamingTheField) {
    struct Case {
        const char* Fields;
        const char* Expected;
    };
    // The fields pile up so that one complaint is reached at a time. The first case leaves out
    // _animator as well, yet expects the delay's message, so the delay has to be checked before
    // the animator. "T" is the object itself.
    const Case cases[] = {
        {R"("_character": "T", "_particlesDelay": -1)", "_particlesDelay must be 0 or more seconds"},
        {"", "_character is not set"},
        {R"("_character": "T")", "_animator is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected);
        Engine::Scene* bad = Engine::SceneManager::CreateScene("Bad");
        // The comma is added only when there are fields: an empty Fields gives a component with
        // nothing but its type, which must still be valid JSON to reach the check of _character.
        const Engine::Result<void> loaded = Engine::Data::LoadSceneText(
            R"({"objects": [{"name": "T", "components": [{"type": "FinishAnimation" )" +
                std::string(*c.Fields != '\0' ? ", " : "") + c.Fields + "}]}]}",
            "Bad.json", *bad);
        ASSERT_FALSE(loaded);
        // The message must also say which file and which object are at fault, not just the field.
        EXPECT_NE(loaded.Error().find("Bad.json: object '"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Expected), std::string::npos) << loaded.Error();
    }
}

} // namespace

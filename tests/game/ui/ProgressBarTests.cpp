// Progress bars: animated and instant fills, the level bar's hub reactions, pooled segments.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/tween/Registration.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/Hub.h"
#include "game/core/UpdateSystem.h"
#include "game/pooling/GenericPool.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/Registration.h"
#include "game/ui/LevelProgressBarSingle.h"
#include "game/ui/ProgressBarMultiSegmentUI.h"
#include "game/ui/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace UI;

namespace {

// Steps of 1/8 s keep the sums exact.
constexpr float Dt = 0.125f;

// Bars are assembled with AddComponent instead of being loaded from JSON, so this fixture
// registers no component types. Moves run at the default fill speed of 1 per second, which is
// 0.125 for a step of Dt.
class ProgressBars : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        scene = Engine::SceneManager::CreateScene("Ui");
    }
    void TearDown() override { TestHarness::ResetWorld(); }

    // The fill is set to 0 before the bar receives the image, so the expected values in the tests
    // can be worked out from zero. Pass imageOut to read the fill back directly from the image.
    ProgressBarUI* MakeBar(const char* name, Engine::UI::Image** imageOut = nullptr) {
        Engine::GameObject* o = Engine::GameObject::Create(name, scene);
        o->AddComponent<Engine::UI::RectTransform>();
        auto* image = o->AddComponent<Engine::UI::Image>();
        image->SetType(Engine::UI::ImageType::Filled);
        image->SetFillAmount(0.0f);
        auto* bar = o->AddComponent<ProgressBarUI>();
        bar->SetImage(image);
        if (imageOut != nullptr) {
            *imageOut = image;
        }
        return bar;
    }

    Engine::Scene* scene = nullptr;
};

TEST_F(ProgressBars, AnimatedChangeMovesAtTheFillSpeedThenStops) {
    Engine::UI::Image* image = nullptr;
    ProgressBarUI* bar = MakeBar("Bar", &image);
    bar->ProgressChanged(0.5f, false);
    // Two steps of 0.125 s at a speed of 1 per second give 0.25, and two more reach the target of
    // 0.5.
    TestHarness::Step(2, Dt);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    TestHarness::Step(2, Dt);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FALSE(bar->IsMoving());
    // The bar has arrived, and one further frame is run before checking that it no longer holds a
    // place in the update system.
    TestHarness::Step(1, Dt);
    EXPECT_EQ(UpdateSys::UpdateSystem::UpdateCount(), 0);

    // Downwards too.
    bar->ProgressChanged(0.25f, false);
    TestHarness::Step(2, Dt);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
}

TEST_F(ProgressBars, CallbackRunsOnceOnArrivalAndAnInstantChangeDropsIt) {
    Engine::UI::Image* image = nullptr;
    ProgressBarUI* bar = MakeBar("Bar", &image);
    int arrived = 0;
    bar->ProgressChanged(0.25f, [&] { ++arrived; });
    // The move to 0.25 needs two steps. The other two would expose a callback that runs again
    // after arrival.
    TestHarness::Step(4, Dt);
    EXPECT_EQ(arrived, 1);

    // One step takes the fill from 0.25 to 0.375, so the instant change below interrupts a move
    // that still has its callback pending.
    bar->ProgressChanged(1.0f, [&] { ++arrived; });
    TestHarness::Step(1, Dt);
    bar->ProgressChanged(0.8f, true); // lands at once; the callback is gone
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.8f);
    TestHarness::Step(4, Dt);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(bar->IsMoving());

    // Disabling stops a move where it is.
    bar->ProgressChanged(0.0f, false);
    TestHarness::Step(1, Dt);
    bar->SetEnabled(false);
    TestHarness::Step(4, Dt);
    // One step down from 0.8 gives 0.8 - 0.125 = 0.675, and the four steps after disabling must
    // not change it.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.675f);
}

TEST_F(ProgressBars, LevelBarFollowsTheHub) {
    Engine::UI::Image* image = nullptr;
    ProgressBarUI* bar = MakeBar("Bar", &image);
    // The bar and both labels are separate objects, not children of the widget, so hiding or
    // destroying the widget leaves them in place for the checks.
    Engine::GameObject* widget = Engine::GameObject::Create("LevelBar", scene);
    auto* current = Engine::GameObject::Create("Current", scene)->AddComponent<Engine::UI::Text>();
    auto* next = Engine::GameObject::Create("Next", scene)->AddComponent<Engine::UI::Text>();
    auto* level = widget->AddComponent<LevelProgressBarSingle>();
    level->SetParts(bar, current, next);

    // Level numbers are counted from 0 in the event and from 1 on screen, so 0 is shown as 1 with
    // 2 as the next.
    Data::Hub::LevelGenerationCompleted.Publish({0, 0, nullptr});
    EXPECT_EQ(current->GetText(), "1");
    EXPECT_EQ(next->GetText(), "2");

    Data::Hub::LevelProgressChanged.Publish(0.5f);
    TestHarness::Step(4, Dt);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);

    Data::Hub::WinSceenShown.Publish();
    EXPECT_FALSE(widget->ActiveSelf());
    // The subscriptions have to outlast deactivation, or a bar hidden by the win screen couldn't
    // return for the next level. The fill drops from 0.5 to 0 without a frame being run, so this
    // reset is instant.
    Data::Hub::GenerateLevel.Publish(nullptr); // listens while hidden
    EXPECT_TRUE(widget->ActiveSelf());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    Data::Hub::ToggleLab.Publish(true);
    EXPECT_FALSE(widget->ActiveSelf());
    Data::Hub::ToggleLab.Publish(false);
    EXPECT_TRUE(widget->ActiveSelf());
    Data::Hub::LevelFailed.Publish();
    EXPECT_FALSE(widget->ActiveSelf());

    Engine::GameObject::DestroyImmediate(widget);
    // A subscription that outlived the widget would call into a destroyed object here.
    Data::Hub::GenerateLevel.Publish(nullptr); // its subscriptions ended with it
}

// Runs a segmented bar against a real pool and a template file on disk. The pool is looked up by
// the template pointer, so the bar and the tests must use the same prefab.
class Segments : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        UI::RegisterTypes();
        Pooling::RegisterTypes();
        // The test's name is part of the folder name, which keeps the tests of this fixture out of
        // each other's files.
        root = Testing::ProcessTempPath(std::string("ui_segments_") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "templates");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded. Its fill of 0.5 differs from the 0 expected of a new segment, so the tests
        // can tell that the bar resets it.
        std::ofstream(root / "templates/Segment.json") << R"({"root": {"name": "Segment", "components": [
            {"type": "RectTransform"},
            {"type": "Image", "_type": "Filled", "_fillAmount": 0.5},
            {"type": "ProgressBarUI", "_progressBar": "."},
            {"type": "ProgressBarSegment", "_progressBar": "."}]}})";
        Engine::Data::AssetDatabase::SetRoot(root.string());
        const auto loaded =
            Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Segment.json");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null prefab. TearDown still runs and removes the folder.
        ASSERT_TRUE(loaded) << loaded.Error();
        prefab = loaded.Value();
        scene = Engine::SceneManager::CreateScene("Main");
        pooler = Engine::GameObject::Create("GenericPooler", scene)->AddComponent<Pooling::GenericPooler>();
        Engine::GameObject* barObject = Engine::GameObject::Create("Bar", scene);
        content = Engine::GameObject::Create("Content", scene);
        content->GetTransform().SetParent(&barObject->GetTransform(), false);
        bar = barObject->AddComponent<ProgressBarMultiSegmentUI>();
        bar->SetParts(content, prefab);
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        std::filesystem::remove_all(root);
    }
    // The index must be below SegmentCount.
    float Fill(int i) const { return bar->Segment(i)->Bar()->Fill(); }

    std::filesystem::path root;
    const Engine::Data::Template* prefab = nullptr;
    Engine::Scene* scene = nullptr;
    Pooling::GenericPooler* pooler = nullptr;
    Engine::GameObject* content = nullptr;
    ProgressBarMultiSegmentUI* bar = nullptr;
};

TEST_F(Segments, CountTakesFromAndReturnsToThePool) {
    bar->SetSegmentCount(5);
    ASSERT_EQ(bar->SegmentCount(), 5);
    EXPECT_EQ(content->GetTransform().ChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Fill(i), 0.0f);
        EXPECT_EQ(content->GetTransform().Child(i), &bar->Segment(i)->GetTransform()); // in display order
    }
    // The segments are filled first so that the later check for 0 proves that shrinking empties
    // the ones it keeps. Going from 5 to 3 drops segments from the end, so the third remains the
    // same object.
    bar->FillFirst(5, true, true);
    ProgressBarSegment* third = bar->Segment(2);
    bar->SetSegmentCount(3);
    ASSERT_EQ(bar->SegmentCount(), 3);
    EXPECT_EQ(bar->Segment(2), third);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Fill(i), 0.0f); // kept, emptied
    }
    bar->SetSegmentCount(0);
    EXPECT_EQ(bar->SegmentCount(), 0);
    // The pointer is still valid because a released segment is deactivated and kept by the pool,
    // not destroyed.
    EXPECT_FALSE(third->Owner().ActiveSelf());
    EXPECT_FALSE(third->IsCommissioned());

    // Returned segments come back from the pool rather than as new objects.
    const int live = Engine::Object::LiveCount();
    bar->SetSegmentCount(2);
    EXPECT_EQ(Engine::Object::LiveCount(), live);
    EXPECT_TRUE(bar->Segment(0)->Owner().ActiveSelf());
}

// A segment the pool already took back (a forced sweep) but that shows again is still hidden and
// returned when its bar lets it go, and the pool still holds each segment once.
TEST_F(Segments, LettingASegmentGoHidesAndReturnsItEvenWhenNotCommissioned) {
    bar->SetSegmentCount(2);
    ProgressBarSegment* first = bar->Segment(0);
    // The sweep returns both segments to the pool while the bar still holds its pointers to them.
    pooler->ForceDecommissionAll();
    ASSERT_FALSE(first->IsCommissioned());
    first->Owner().SetActive(true); // shown again by something else
    bar->SetSegmentCount(0);
    EXPECT_FALSE(first->Owner().ActiveSelf());
    const Pooling::GenericPool* pool = pooler->FindPool(prefab);
    ASSERT_NE(pool, nullptr);
    // Two, not more: letting go of segments that the sweep had already returned must not list them
    // a second time.
    EXPECT_EQ(pool->AvailableElementsCount(), 2);
    EXPECT_EQ(pool->GetTotalObjectCount(), 2);

    // If a segment were listed twice, the pool could hand out the same object for both places.
    bar->SetSegmentCount(2);
    EXPECT_NE(bar->Segment(0), bar->Segment(1));
    EXPECT_EQ(pool->AvailableElementsCount(), 0);
}

TEST_F(Segments, FillFirstFillsAsFarAsSegmentsExist) {
    bar->SetSegmentCount(5);
    // Asking for 7 of 5 fills the five that exist and adds none.
    bar->FillFirst(7, true, true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Fill(i), 1.0f);
    }
    EXPECT_EQ(bar->SegmentCount(), 5);

    // The first flag makes the filling instant and the second does the same for the emptying.
    // Segment 2 still reads 1 right after the call, 0.5 after four steps of 0.125 s and 0 after
    // eight, while the first two stay full.
    bar->FillFirst(2, true, false); // the rest empty animated
    EXPECT_EQ(Fill(1), 1.0f);
    EXPECT_EQ(Fill(2), 1.0f);
    TestHarness::Step(4, Dt);
    EXPECT_FLOAT_EQ(Fill(2), 0.5f);
    TestHarness::Step(4, Dt);
    EXPECT_FLOAT_EQ(Fill(4), 0.0f);
    EXPECT_EQ(Fill(0), 1.0f);
}

} // namespace

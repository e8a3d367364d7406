/*
 * Checks the two components that fill pools ahead of need, one on its first frame and one in
 * batches over many frames. Each test loads a main scene from JSON holding both poolers and one
 * pre-warmer, steps the world, and then counts elements through the poolers. The switch set by
 * SetShouldPreloadOverTime governs the batched component, so tests that expect batches turn it on.
 */
#include "engine/core/World.h"
#include "game/pooling/PoolingPreWarmPerFrame.h"
#include "game/pooling/PoolingPreWarmer.h"
#include "tests/game/pooling/PoolingFixture.h"
#include "tests/support/TestLog.h"

#include <glm/glm.hpp>
#include <vector>

using namespace PoolingTest;
using Pooling::PoolingExt;

namespace {

// Unlike the pooling tests, the poolers here come out of the loaded scene, so a test must call
// LoadMain before it uses Generic or Auto.
class PreWarmTests : public PoolingFixture {
protected:
    // The main scene from data: both poolers and one pre-warmer with `component` as its JSON.
    void LoadMain(const std::string& component) {
        // The component text is pasted between two raw strings, so it has to be a complete JSON
        // object by itself.
        TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Pools", "components": [{"type": "GenericPooler"}]},
            {"name": "AutoPools", "components": [{"type": "AutoPooler"}]},
            {"name": "PreWarm", "components": [)" +
                                       component + R"(]}]})",
                                   "Main");
        // Read back through the facade after the load, since the poolers exist only once the scene
        // has been built.
        Generic = PoolingExt::GetGenericPooler();
        Auto = PoolingExt::GetAutoPooler();
        ASSERT_NE(Generic, nullptr);
        ASSERT_NE(Auto, nullptr);
    }
    int Available(Pooling::GenericPooler* pooler, const Engine::Data::Template* t) {
        const Pooling::GenericPool* pool = pooler->FindPool(t);
        return pool != nullptr ? pool->AvailableElementsCount() : 0;
    }
};

TEST_F(PreWarmTests, PreWarmerFillsItsPoolsWithInactiveElementsFarAway) {
    LoadMain(R"({"type": "PoolingPreWarmer", "_cookObjects": [
        {"Prefab": "templates/Bullet.json", "NumberOfObjects": 5, "PoolType": "GenericPooler"},
        {"Prefab": "templates/Spark.json", "NumberOfObjects": 2, "PoolType": "AutoPooler"},
        {"Prefab": "templates/Busy.json", "NumberOfObjects": 4, "PoolType": "None"}]})");
    // One step is enough: the whole list is cooked by the end of the first frame.
    TestHarness::Step();
    const Pooling::GenericPool* pool = Generic->FindPool(Bullet);
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->AvailableElementsCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const Pooling::IGenericPoolElement* e = pool->AvailableElements().At(i);
        EXPECT_FALSE(e->PoolObject().ActiveSelf());
        EXPECT_EQ(e->PoolNode().Position(), glm::vec3(2000, 2000, 2000));
    }
    EXPECT_EQ(Available(Auto, Spark), 2);
    // An entry of type None makes no pool in either pooler. FindPool is used here because
    // Available would give 0 for an empty pool too.
    EXPECT_EQ(Generic->FindPool(Busy), nullptr);
    EXPECT_EQ(Auto->FindPool(Busy), nullptr);
    EXPECT_EQ(PoolingExt::GetPoolPreWarmer(), Pooling::PoolingPreWarmer::Instance());
}

TEST_F(PreWarmTests, DuplicatesWarnAndTheLastCountWinsWhileTheFirstStaysInForce) {
    LoadMain(R"({"type": "PoolingPreWarmer", "_cookObjects": [
        {"Prefab": "templates/Bullet.json", "NumberOfObjects": 2, "PoolType": "GenericPooler"},
        {"Prefab": "templates/Bullet.json", "NumberOfObjects": 4, "PoolType": "GenericPooler"}]})");
    // Checked before the first step, so the warning must already come out while the scene loads.
    EXPECT_TRUE(TestLog::Capture().Contains(
        Engine::LogLevel::Warning,
        "PoolerPreWarmer:: Duplicate of prefab templates/Bullet.json. Only first one will be used"));
    TestHarness::Step();
    // Each entry sets a level and doesn't add to it, so counts of 2 and 4 end at 4 and not at 6.
    EXPECT_EQ(Available(Generic, Bullet), 4);
}

TEST_F(PreWarmTests, RunTimeEntriesReplaceTheListedOneAndReSustainThePool) {
    LoadMain(R"({"type": "PoolingPreWarmer", "_cookObjects": [
        {"Prefab": "templates/Bullet.json", "NumberOfObjects": 5, "PoolType": "GenericPooler"}]})");
    TestHarness::Step();
    // Takes effect at once, without a step. The pool was warmed to 5, so the lower count trims
    // three elements.
    PoolingExt::AddEntryGeneric(Bullet, 2);
    EXPECT_EQ(Available(Generic, Bullet), 2);
    // Spark isn't in the loaded list, so the first call adds an entry and the second replaces it,
    // which lowers the pool from 3 to 1.
    PoolingExt::AddEntryAuto(Spark, 3);
    EXPECT_EQ(Available(Auto, Spark), 3);
    PoolingExt::AddEntryAuto(Spark, 1);
    EXPECT_EQ(Available(Auto, Spark), 1);
}

TEST_F(PreWarmTests, PerFramePreWarmerSkipsFramesThenClonesInBatchesOnEveryVisit) {
    PoolingExt::SetShouldPreloadOverTime(true);
    LoadMain(R"({"type": "PoolingPreWarmPerFrame", "_cookObjects": [
        {"Prefab": "templates/Bullet.json", "NumberOfObjects": 25, "PoolType": "GenericPooler"}]})");
    auto* preWarm = Engine::FindObjectOfType<Pooling::PoolingPreWarmPerFrame>();
    ASSERT_NE(preWarm, nullptr);
    std::vector<int> totals;
    // The last clones come on the fifteenth frame. The five frames after that show that the total
    // stays at 25 once the entry is done.
    for (int frame = 0; frame < 20; ++frame) {
        TestHarness::Step();
        totals.push_back(Generic->GetTotalObjectCount(Bullet));
    }
    // Ten frames skipped; then a visit every second frame: 10, 10 and 5 clones, then done.
    const std::vector<int> expected{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 20, 20, 25, 25, 25, 25, 25, 25};
    EXPECT_EQ(totals, expected);
    EXPECT_EQ(preWarm->PendingCount(), 0);
    EXPECT_EQ(Available(Generic, Bullet), 25);
}

TEST_F(PreWarmTests, PerFramePreWarmerCountsElementsInUseAndWaitsForTheSwitch) {
    LoadMain(R"({"type": "PoolingPreWarmPerFrame", "_skipFirstFrames": 0, "_cookObjects": [
        {"Prefab": "templates/Spark.json", "NumberOfObjects": 3, "PoolType": "AutoPooler"}]})");
    auto* preWarm = Engine::FindObjectOfType<Pooling::PoolingPreWarmPerFrame>();
    // Two elements are taken before any warming, so 2 of the 3 wanted exist already and are in
    // use.
    PoolingExt::AutoPool<TestElement>(Spark);
    PoolingExt::AutoPool<TestElement>(Spark);
    // The switch hasn't been turned on yet, so 30 frames bring no clones and the entry stays
    // pending.
    TestHarness::Step(30);
    EXPECT_EQ(Auto->GetTotalObjectCount(Spark), 2);
    EXPECT_EQ(preWarm->PendingCount(), 1);
    PoolingExt::SetShouldPreloadOverTime(true);
    // Elements in use count towards the target here, so one clone is enough: 2 in use and 1 new
    // make 3. SustainPool, which counts available ones only, would have made three more.
    TestHarness::Step(6);
    EXPECT_EQ(Auto->GetTotalObjectCount(Spark), 3);
    EXPECT_EQ(Available(Auto, Spark), 1);
    EXPECT_EQ(preWarm->PendingCount(), 0);
}

TEST_F(PreWarmTests, PerFramePreWarmerStopsAtAnEntryWithoutAPooler) {
    PoolingExt::SetShouldPreloadOverTime(true);
    LoadMain(R"({"type": "PoolingPreWarmPerFrame", "_skipFirstFrames": 0, "_cookObjects": [
        {"Prefab": "templates/Bullet.json", "NumberOfObjects": 3, "PoolType": "GenericPooler"},
        {"Prefab": "templates/Spark.json", "NumberOfObjects": 3, "PoolType": "None"}]})");
    // A single error over ten frames shows that the component stops for good and doesn't report
    // the same entry at every visit.
    TestHarness::Step(10);
    const auto errors = TestLog::TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("PoolingPreWarmPerFrame:: (PreWarm) Pool type 0"), std::string::npos)
        << errors[0];
    EXPECT_EQ(Generic->GetTotalObjectCount(Bullet), 0); // the bad entry came first (walked from the end)
}

} // namespace

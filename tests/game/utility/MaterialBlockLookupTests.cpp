/*
 * Checks that property changes are collected in one block per renderer and handed over by a
 * routine on a later step. SetUp resets the world and the lookup, registers the render types,
 * installs the scene service and only then calls Init. The tests switch between setting values and
 * stepping one frame, and look at the queue and at the renderers' blocks in between.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "game/utility/MaterialBlockLookup.h"
#include "tests/support/Harness.h"

#include <array>
#include <gtest/gtest.h>

using Utility::MaterialBlockLookup;
namespace Prop = Engine::Render::Prop;

namespace {

class MaterialBlockLookupTest : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        // The lookup is used through static functions and keeps its blocks between calls, so it is
        // reset separately from the world.
        MaterialBlockLookup::Reset();
        Engine::Render::RegisterTypes();
        TestHarness::InstallService(Engine::Render::RenderScene::Install);
        MaterialBlockLookup::Init();
        Engine::Scene* scene = Engine::SceneManager::CreateScene("Test");
        A = Engine::GameObject::Create("A", scene)->AddComponent<Engine::Render::MeshRenderer>();
        B = Engine::GameObject::Create("B", scene)->AddComponent<Engine::Render::MeshRenderer>();
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        MaterialBlockLookup::Reset();
    }
    // Returns a snapshot, since GetPropertyBlock fills a local block. It has to be called again
    // after a step to see new values.
    static Engine::Render::PropertyBlock BlockOf(const Engine::Render::Renderer& r) {
        Engine::Render::PropertyBlock block;
        r.GetPropertyBlock(block);
        return block;
    }
    Engine::Render::MeshRenderer* A = nullptr;
    Engine::Render::MeshRenderer* B = nullptr;
};

} // namespace

TEST_F(MaterialBlockLookupTest, ChangesInAFrameReachTheRendererOnceAtTheNextHandOver) {
    MaterialBlockLookup::SetFloat(*A, Prop::DissolveAmount(), 0.5f);
    MaterialBlockLookup::SetColor(*A, Prop::Color(), {1, 0, 0, 1});
    // Two changes to one renderer make one queue entry: the queue counts renderers, not
    // properties.
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 1);
    EXPECT_FALSE(A->HasPropertyBlock()); // not before the routine runs
    TestHarness::Step(1);
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 0);
    const auto block = BlockOf(*A);
    EXPECT_FLOAT_EQ(block.Properties.GetFloat(Prop::DissolveAmount()), 0.5f);
    EXPECT_EQ(block.Properties.GetVector(Prop::Color()), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(B->HasPropertyBlock()); // the shared material's other user is untouched

    MaterialBlockLookup::SetFloat(*A, Prop::DissolveAmount(), 0.9f); // the colour stays
    TestHarness::Step(1);
    EXPECT_EQ(BlockOf(*A).Properties.GetVector(Prop::Color()), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(BlockOf(*A).Properties.GetFloat(Prop::DissolveAmount()), 0.9f);
}

TEST_F(MaterialBlockLookupTest, ResetRemovesAtOnceButKeepsTheBlockAndTheQueuedHandOver) {
    MaterialBlockLookup::SetColor(*A, Prop::Color(), {0, 1, 0, 1});
    TestHarness::Step(1);
    const std::array<Engine::Render::Renderer*, 1> list{A};
    MaterialBlockLookup::SetFloat(*A, Prop::Intensity(), 2.0f); // queued for this frame
    // Comes between queueing and the step on purpose: the renderer loses its block now, yet the
    // colour from the first step and the new intensity must both arrive with the hand-over.
    MaterialBlockLookup::ResetBlock(list);
    EXPECT_FALSE(A->HasPropertyBlock());
    EXPECT_TRUE(MaterialBlockLookup::FetchBlock(*A).Properties.Has(Prop::Color()));
    TestHarness::Step(1); // the queued hand-over still happens, with the old values too
    EXPECT_EQ(BlockOf(*A).Properties.GetVector(Prop::Color()), glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(BlockOf(*A).Properties.GetFloat(Prop::Intensity()), 2.0f);
}

TEST_F(MaterialBlockLookupTest, RendererGoneBeforeTheHandOverHasItsBlockCleared) {
    const std::array<Engine::Render::Renderer*, 2> both{A, B};
    MaterialBlockLookup::SetFloat(both, Prop::EdgeWidth(), 0.1f);
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 2);
    // B goes away while it is still queued. The routine must get past it, still serve A and leave
    // the queue empty. The pointer B dangles from here on and is not read again.
    Engine::GameObject::DestroyImmediate(&B->Owner());
    TestHarness::Step(1);
    EXPECT_FLOAT_EQ(BlockOf(*A).Properties.GetFloat(Prop::EdgeWidth()), 0.1f);
    EXPECT_EQ(MaterialBlockLookup::QueuedCount(), 0);
}

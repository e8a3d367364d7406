/*
 * Checks the material side of the render world: handle lifetime, property ids with their stored
 * values, and the blend mode each shader kind starts with. Materials are created in a RenderWorld
 * and reached only through handles, so a lookup can come back null. Properties are keyed by ids
 * obtained from names.
 */
#include "engine/render/RenderWorld.h"

#include <gtest/gtest.h>

using namespace Engine::Render;

TEST(Handles, StaleHandlesReadAsGoneEvenAfterTheSlotIsReused) {
    RenderWorld world;
    const MaterialHandle first = world.CreateMaterial(MakeMaterial(ShaderKind::Lit));
    ASSERT_NE(world.GetMaterial(first), nullptr);
    EXPECT_TRUE(world.DestroyMaterial(first));
    EXPECT_FALSE(world.DestroyMaterial(first));
    const MaterialHandle second = world.CreateMaterial(MakeMaterial(ShaderKind::Unlit));
    // The slot is reused, so the index alone cannot tell the two handles apart; the old one must
    // still be refused rather than reach the new material.
    EXPECT_EQ(second.Index, first.Index);
    EXPECT_EQ(world.GetMaterial(first), nullptr);
    ASSERT_NE(world.GetMaterial(second), nullptr);
    EXPECT_EQ(world.GetMaterial(second)->Shader, ShaderKind::Unlit);
    EXPECT_EQ(world.GetMaterial(MaterialHandle{}), nullptr);
}

TEST(Properties, NamesMapToStableIdsAndValuesOverwrite) {
    EXPECT_EQ(PropertyToId("_DissolveAmount"), Prop::DissolveAmount());
    EXPECT_EQ(PropertyName(Prop::MainTexST()), "_MainTex_ST");
    EXPECT_NE(PropertyToId("_SomethingNew"), Prop::Color());
    EXPECT_EQ(PropertyName(123456), "");

    PropertySet set;
    set.SetFloat(Prop::DissolveAmount(), 0.25f);
    set.SetColor(Prop::Color(), {1, 0, 0, 1});
    // Writing the same id again replaces the value, so the count stays at 2 instead of growing to
    // 3.
    set.SetFloat(Prop::DissolveAmount(), 0.75f);
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.GetFloat(Prop::DissolveAmount()), 0.75f);
    EXPECT_EQ(set.GetVector(Prop::Color()), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(set.Find(Prop::MainTexST()), nullptr);
    // The second argument is the fallback, returned because this id was never set.
    EXPECT_EQ(set.GetVector(Prop::MainTexST(), glm::vec4(1, 1, 0, 0)), glm::vec4(1, 1, 0, 0));
}

TEST(Material, ShaderKindsPickTheirBlend) {
    EXPECT_EQ(MakeMaterial(ShaderKind::Lit).Blend, BlendMode::Opaque);
    EXPECT_EQ(MakeMaterial(ShaderKind::Dissolve).Blend, BlendMode::Opaque);
    EXPECT_EQ(MakeMaterial(ShaderKind::Transparent).Blend, BlendMode::Alpha);
    EXPECT_EQ(MakeMaterial(ShaderKind::Additive).Blend, BlendMode::Additive);
    EXPECT_EQ(MakeMaterial(ShaderKind::Lit, {0.5f, 0.5f, 0.5f, 1}).Properties.GetVector(Prop::Color()),
              glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

/*
 * Checks how damage multipliers are chosen and how authored powers are read or refused. The
 * multiplier tests work on settings built in memory, while the power tests write JSON into a
 * temporary asset root and load it through the asset database. Types have to be registered before
 * a load, and the database is reset after each fixture test so that nothing loaded carries over to
 * the next.
 */
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "game/data/DamageSettings.h"
#include "game/data/ElementEffect.h"
#include "game/data/PowerConfig.h"
#include "game/data/Registration.h"
#include "tests/support/TempAssetRoot.h"

#include <gtest/gtest.h>

namespace {

using Data::ElementType;

TEST(DamageSettings, FirstRowForAnElementWinsAndTheRestUseTheDefault) {
    Data::DamageSettings settings;
    EXPECT_EQ(settings.GetMultiplier(ElementType::Fire), 1.0f) << "no rows: the default of 1";

    settings.DefaultMultiplier = 0.5f;
    // The second Fire row must be ignored, so Fire gives 2 and not 9. Water's 0 is a real
    // multiplier and must not be taken for a missing row, which would give 0.5.
    settings.DamageMultipliers = {
        {ElementType::Fire, 2.0f}, {ElementType::Water, 0.0f}, {ElementType::Fire, 9.0f}};
    struct Case {
        ElementType Element;
        float Expected;
    };
    for (const Case c : {Case{ElementType::Fire, 2.0f}, Case{ElementType::Water, 0.0f},
                         Case{ElementType::Other, 0.5f}, Case{ElementType::Red, 0.5f}}) {
        EXPECT_EQ(settings.GetMultiplier(c.Element), c.Expected) << Data::ElementName(c.Element);
    }
}

class DamageDataTest : public ::testing::Test {
protected:
    void SetUp() override { Data::RegisterTypes(); }
    void TearDown() override { Engine::Data::AssetDatabase::Reset(); }
    // The tests load without setting a root first, so they depend on this member having done it
    // when it was built, before SetUp runs.
    Testing::TempAssetRoot root{"damage_data"};
};

// Authored data is refused at load with the field named, never read as a silent zero.
TEST_F(DamageDataTest, BadEffectsAndMultipliersAreRefusedAtLoad) {
    struct BadCase {
        const char* Json;
        // A piece of the error text, not the whole of it. Each error must hold this and the path
        // of the file.
        const char* Expect;
    };
    for (const BadCase& bad : {
             BadCase{R"({"type": "RayPowerConfig", "_id": "a", "_effect": {"Element": 9}})", "_effect"},
             BadCase{R"({"type": "RayPowerConfig", "_id": "a", "_effect": {"Element": 2, "Duration": -1}})",
                     "Duration must be 0 or more"},
             BadCase{R"({"type": "RayPowerConfig", "_id": "a", "_effect": {"Element": "Steam"}})", "Steam"},
             BadCase{R"({"type": "RayPowerConfig", "_id": ""})", "_id is empty"},
             BadCase{R"({"type": "PulsatingLaserPowerConfig", "_id": "a", "_fireRate": 0})", "_fireRate"},
             BadCase{R"({"type": "PulsatingLaserPowerConfig", "_id": "a", "_fireRate": -2})", "_fireRate"},
             BadCase{R"({"type": "DarkPowerConfig", "_id": "a", "_healthToDissolve": 1.5})",
                     "_healthToDissolve"},
         }) {
        root.Write("powers/Bad.json", bad.Json);
        // Loading as the base type lets one loop cover ray, laser and dark powers; the "type" in
        // the JSON picks the real one.
        const auto loaded = Engine::Data::AssetDatabase::Load<Data::PowerConfig>("powers/Bad.json");
        ASSERT_FALSE(loaded) << bad.Json;
        EXPECT_NE(loaded.Error().find("powers/Bad.json"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(bad.Expect), std::string::npos) << loaded.Error();
        // Every case reuses the same path, so the reset keeps one case from affecting the next.
        // The root is then set again for the following load.
        Engine::Data::AssetDatabase::Reset();
        Engine::Data::AssetDatabase::SetRoot(root.Path().string());
    }
}

TEST_F(DamageDataTest, EffectsReadByNumberOrNameAndAZeroDurationIsLegal) {
    // Element 6 is read as PulsatingFire, by number. Duration 0 is the lowest value accepted, next
    // to the -1 refused in the test above.
    root.Write("powers/Laser.json", R"({"type": "PulsatingLaserPowerConfig", "_id": "Laser", "_fireRate": 4,
        "_effect": {"Element": 6, "Duration": 0}})");
    root.Write("powers/Ray.json", R"({"type": "RayPowerConfig", "_id": "laser",
        "_effect": {"Element": "Water", "Duration": 2, "DamagePerSecond": -1, "IsImmobilizing": true}})");
    const auto laser =
        Engine::Data::AssetDatabase::Load<Data::PulsatingLaserPowerConfig>("powers/Laser.json");
    const auto ray = Engine::Data::AssetDatabase::Load<Data::RayPowerConfig>("powers/Ray.json");
    ASSERT_TRUE(laser) << laser.Error();
    ASSERT_TRUE(ray) << ray.Error();
    EXPECT_EQ(laser.Value()->Effect().Element, ElementType::PulsatingFire);
    EXPECT_EQ(laser.Value()->Effect().Duration, 0.0f);
    // Compares the whole effect at once. The negative DamagePerSecond is kept as written: unlike
    // Duration, it may be below zero.
    EXPECT_EQ(ray.Value()->Effect(), (Data::ElementEffect{ElementType::Water, 2.0f, -1.0f, true}));
    EXPECT_NE(laser.Value()->Id(), ray.Value()->Id()) << "ids differ by case only: two powers";
}

TEST_F(DamageDataTest, NegativeMultipliersAreRefused) {
    Data::DamageSettings settings;
    EXPECT_TRUE(settings.Validate());
    settings.DamageMultipliers = {{ElementType::Fire, -0.5f}};
    const auto checked = settings.Validate();
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.Error().find("Fire"), std::string::npos) << checked.Error();
    // With the bad row gone, only the negative default is left to cause the second refusal.
    settings.DamageMultipliers.clear();
    settings.DefaultMultiplier = -1.0f;
    EXPECT_FALSE(settings.Validate());
}

} // namespace

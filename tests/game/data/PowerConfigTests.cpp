/*
 * Loads the shipped power files from the test asset root and checks their ids, elements and the
 * values special to one kind. There is no fixture, so the test registers the types and sets the
 * root before its first load, and resets the database at the end.
 */
#include "engine/data/AssetDatabase.h"
#include "game/data/PowerConfig.h"
#include "game/data/Registration.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The five powers the game ships, as the enemies and hands will name them.
TEST(PowerConfigAssets, TheShippedPowersLoadWithTheirKindsAndElements) {
    Data::RegisterTypes();
    Engine::Data::AssetDatabase::SetRoot(SH_TEST_ASSET_ROOT);
    struct Shipped {
        const char* Path;
        const char* Id;
        Data::ElementType Element;
    };
    for (const Shipped& s :
         {Shipped{"powers/RayElectricity.json", "ray_electricity", Data::ElementType::Electricity},
          Shipped{"powers/Fire.json", "fire", Data::ElementType::Fire},
          Shipped{"powers/Water.json", "water", Data::ElementType::Water},
          Shipped{"powers/Dark.json", "dark", Data::ElementType::Dark}}) {
        // Dark.json is loaded here as a RayPowerConfig and again below as a DarkPowerConfig, so a
        // dark power has to count as both. The laser has its own load because FireRate needs its
        // own type.
        const auto loaded = Engine::Data::AssetDatabase::Load<Data::RayPowerConfig>(s.Path);
        ASSERT_TRUE(loaded) << loaded.Error();
        EXPECT_EQ(loaded.Value()->Id(), s.Id);
        EXPECT_EQ(loaded.Value()->Effect().Element, s.Element) << s.Path;
    }
    const auto dark = Engine::Data::AssetDatabase::Load<Data::DarkPowerConfig>("powers/Dark.json");
    ASSERT_TRUE(dark) << dark.Error();
    EXPECT_GT(dark.Value()->HealthToDissolve(), 0.0f);
    const auto laser =
        Engine::Data::AssetDatabase::Load<Data::PulsatingLaserPowerConfig>("powers/PulsatingLaser.json");
    ASSERT_TRUE(laser) << laser.Error();
    EXPECT_EQ(laser.Value()->Id(), "pulsating_laser");
    EXPECT_GT(laser.Value()->FireRate(), 0.0f);
    Engine::Data::AssetDatabase::Reset();
}

} // namespace

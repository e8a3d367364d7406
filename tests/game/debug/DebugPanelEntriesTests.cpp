// The options on the real panel: every entry listed under its category, and a tap acting.
#include "engine/core/Application.h"
#include "engine/debugpanel/DebugPanel.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/debug/DebugPanelEntries.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"

#include <gtest/gtest.h>

namespace {

using Engine::DebugPanel::Panel;
using Profile::PlayerProfile;

TEST(DebugPanelEntries, EveryOptionIsListedByCategoryAndATapActs) {
    Testing::TempAssetRoot root("debug_panel_entries");
    Engine::Application::SetPersistentDataPath((root.Path() / "data").string());
    PlayerProfile::ResetForTests();
    TestHarness::InstallService(Panel::Install);
    TestHarness::InstallService(Debug::RegisterPanelEntries);
    TestHarness::ResetGame();
    Engine::Platform::EventPump pump;
    pump.SetSizes({540, 960}, {540, 960});
    Engine::Input::Attach(&pump);
    const auto frame = [&] {
        pump.BeginFrame();
        TestHarness::Step();
    };
    Panel::Get().SetOpen(true);
    frame();
    frame();

    // Shown as the options say, categories top to bottom in their order.
    const auto top = [](std::string_view label) {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        EXPECT_TRUE(Panel::Get().EntryRect(label, min, max)) << label;
        return max.y;
    };
    EXPECT_EQ(top("+1000"), top("-1000"));
    EXPECT_GT(top("-1000"), top("Complete"));
    for (const char* level : {"Fail", "Return", "LoadLevel", "LevelToLoad"}) {
        EXPECT_GE(top("Complete"), top(level)) << level;
        EXPECT_GT(top(level), top("Kill")) << level;
    }

    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    ASSERT_TRUE(Panel::Get().EntryRect("+1000", min, max));
    const glm::vec2 at = (min + max) * 0.5f;
    const glm::vec2 n{at.x / 540.0f, 1.0f - at.y / 960.0f};
    PlayerProfile::SetSoftCurrency(5);
    pump.InjectTouch(Engine::Platform::EventPump::Touch::Down, 7, n);
    frame();
    pump.InjectTouch(Engine::Platform::EventPump::Touch::Up, 7, n);
    frame();
    EXPECT_EQ(PlayerProfile::SoftCurrency(), 1005);

    Panel::Get().SetOpen(false);
    Engine::Input::Attach(nullptr);
    PlayerProfile::ResetForTests();
}

} // namespace

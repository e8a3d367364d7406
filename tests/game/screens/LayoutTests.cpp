// The shipped main scene's screens on portrait phones and a tablet: at 9:16, 9:19.5 with a notch
// and 3:4, every text and button of each screen lies inside the safe area, buttons are big enough
// for a thumb and don't overlap, and texts are large enough to read, the leaderboard's rows too
// once the win screen has opened it.
#include "app/Wiring.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/leaderboard/LeaderboardItem.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/WinScreen.h"
#include "tests/support/GameHarness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Loads the main scene once, then lays it out for one device after another and measures the texts
// and buttons under each screen's root in screen pixels. The limits are physical sizes: a device's
// pixel width over its width in millimetres gives the pixels per millimetre that font and button
// heights are held against. Size and safe area are set before a root is switched on and measured,
// and the root gets its earlier active state back before the next one is looked at.
struct Device {
    const char* Name;
    int Width, Height;
    float NotchTop, Bottom; // pixels the safe area leaves out
    float WidthMm;          // the screen's short side
};

// Each edge may stick out by up to one pixel, which absorbs float rounding: with the area starting
// at X 0, a rectangle at -0.5 passes and one at -1.5 fails.
bool Inside(const Engine::UI::UiRect& r, const Engine::Platform::ScreenRect& area) {
    constexpr float Slack = 1.0f;
    return r.X >= area.X - Slack && r.Y >= area.Y - Slack && r.X + r.Width <= area.X + area.Width + Slack &&
           r.Y + r.Height <= area.Y + area.Height + Slack;
}

// Faded out by a group between it and the screen's root: not on view.
bool Faded(const Engine::GameObject& object, const Engine::GameObject& root) {
    // The walk starts at the object itself and stops before the root, so the root's own group is
    // not asked. The test switches roots on without fading them in, and a root at alpha 0 would
    // otherwise get all its texts skipped.
    for (const Engine::Transform* t = &object.GetTransform(); t != nullptr && &t->Owner() != &root;
         t = t->Parent()) {
        const auto* group = t->Owner().GetComponent<Engine::UI::CanvasGroup>();
        // One group below 0.05 is enough; alphas along the path are not multiplied.
        if (group != nullptr && group->Alpha() < 0.05f) {
            return true;
        }
    }
    return false;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one spanning 0 to
// 100 and one starting at 100 fail on 100 < 100.
bool Overlap(const Engine::UI::UiRect& a, const Engine::UI::UiRect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

TEST(ScreenLayout, EveryScreenFitsTheSafeAreaWithThumbSizedButtonsAndReadableTexts) {
    // The process id keeps test processes running side by side out of each other's data; the
    // removal below clears what an earlier process with the same id left behind.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("screen_layout_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Engine::Application::SetPersistentDataPath(data.string());
    Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
    App::RegisterTypes();
    TestHarness::InstallService(App::InstallServices);
    Profile::PlayerProfile::ResetForTests();
    // A destructor does the cleanup because a failed ASSERT returns from the test early. The
    // directory goes last, after the game and the profile are reset.
    struct Cleanup {
        std::filesystem::path Data;
        ~Cleanup() {
            TestHarness::ResetGame();
            Profile::PlayerProfile::ResetForTests();
            Engine::Platform::Screen::SetSize(540, 960);
            std::filesystem::remove_all(Data);
        }
    } cleanup{data};
    Engine::Scene* main = Engine::SceneManager::LoadScene("main", Engine::LoadSceneMode::Single);
    ASSERT_NE(main, nullptr);
    const Engine::GameObject* canvasObject = main->Find("Canvas");
    ASSERT_NE(canvasObject, nullptr);
    const Engine::UI::Canvas* canvas = canvasObject->GetComponent<Engine::UI::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const auto* win = canvasObject->GetComponent<UI::Screens::WinScreen>();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(main->Find("Canvas/Win/Leaderboard"), nullptr) << "the win screen shows the leaderboard";

    // For the first phone 1080 / 65 is about 16.6 pixels per mm, so a button needs about 116
    // pixels of height and a text about 33.
    const Device devices[] = {
        {"9:16 phone", 1080, 1920, 0.0f, 0.0f, 65.0f},
        {"9:19.5 phone with a notch", 1080, 2340, 130.0f, 90.0f, 68.0f},
        {"3:4 tablet", 1536, 2048, 0.0f, 40.0f, 150.0f},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.Name);
        Engine::Platform::Screen::SetSize(d.Width, d.Height);
        // Y counts from the bottom edge: the notched phone's area starts at 90 and is 2340 - 130 -
        // 90 = 2120 high.
        const Engine::Platform::ScreenRect safe{0.0f, d.Bottom, static_cast<float>(d.Width),
                                                static_cast<float>(d.Height) - d.NotchTop - d.Bottom};
        Engine::Platform::Screen::SetSafeArea(safe);
        // Texts at least 2 mm high, buttons 7 mm (a thumb).
        const float mm = static_cast<float>(d.Width) / d.WidthMm;
        for (const char* name : {"Lobby", "Game", "Win", "Fail"}) {
            SCOPED_TRACE(name);
            Engine::GameObject* root = main->Find(std::string("Canvas/") + name);
            ASSERT_NE(root, nullptr);
            const bool wasActive = root->ActiveSelf();
            root->SetActive(true);
            if (auto* board =
                    main->Find("Canvas/Win/Leaderboard")->GetComponent<UI::Leaderboard::LeaderboardUI>();
                board != nullptr && std::string(name) == "Win") {
                board->ShowScores(); // as the win screen does when it opens: the rows exist from here
            }
            std::vector<Engine::UI::Text*> texts;
            root->GetComponentsInChildren(texts);
            std::vector<Engine::UI::Button*> buttons;
            root->GetComponentsInChildren(buttons);
            // Without any text the loop below would pass having checked nothing.
            EXPECT_FALSE(texts.empty());
            int rowTexts = 0;
            for (const Engine::UI::Text* text : texts) {
                if (Faded(text->Owner(), *root)) {
                    continue; // the leaderboard's rows above its window
                }
                const auto* rect = text->Owner().GetComponent<Engine::UI::RectTransform>();
                ASSERT_NE(rect, nullptr) << text->Owner().Name();
                const Engine::UI::UiRect r = rect->ScreenRect();
                EXPECT_TRUE(Inside(r, safe)) << text->Owner().Name();
                EXPECT_GE(text->FontSize() * canvas->ScaleFactor(), 2.0f * mm) << text->Owner().Name();
                const Engine::Transform* parent = text->Owner().GetTransform().Parent();
                // A row's text is known by its direct parent carrying a LeaderboardItem; one
                // nested deeper would not be counted or measured as drawn.
                const auto* rowRect =
                    parent != nullptr && parent->Owner().GetComponent<UI::Leaderboard::LeaderboardItem>()
                        ? parent->Owner().GetComponent<Engine::UI::RectTransform>()
                        : nullptr;
                if (rowRect != nullptr) {
                    // The board shrinks its rows to fit: measure the text as drawn.
                    ++rowTexts;
                    // The row's height in pixels over its laid-out height holds the canvas scale
                    // and the shrinking together: a row laid out 100 high and drawn 60 high turns
                    // font size 50 into 30 pixels.
                    const float drawn =
                        text->FontSize() * rowRect->ScreenRect().Height / rowRect->SizeDelta().y;
                    EXPECT_GE(drawn, 2.5f * mm) << text->Owner().Name();
                }
            }
            // Also proves that the stricter row check ran: had the rows been missing or faded, it
            // would have been skipped silently.
            EXPECT_EQ(rowTexts, std::string(name) == "Win" ? 12 * 3 : 0)
                << "the rows in view, three texts each";
            std::vector<Engine::UI::UiRect> placed;
            for (const Engine::UI::Button* button : buttons) {
                const auto* rect = button->Owner().GetComponent<Engine::UI::RectTransform>();
                ASSERT_NE(rect, nullptr) << button->Owner().Name();
                const Engine::UI::UiRect r = rect->ScreenRect();
                if (r.Width <= 0.0f || r.Height <= 0.0f) {
                    continue; // folded away (the settings panel's entries while it is closed)
                }
                EXPECT_TRUE(Inside(r, safe)) << button->Owner().Name();
                EXPECT_GE(r.Height, 7.0f * mm) << button->Owner().Name();
                // Comparing only with the buttons already placed checks each pair once.
                for (const Engine::UI::UiRect& other : placed) {
                    EXPECT_FALSE(Overlap(r, other)) << button->Owner().Name();
                }
                placed.push_back(r);
            }
            root->SetActive(wasActive);
        }
    }
}

} // namespace

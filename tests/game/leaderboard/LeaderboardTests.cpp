// The leaderboard over a real canvas, tween engine and update system: the stored place, the rows
// generated round the player, the climb, and the shipped template.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "game/core/Hub.h"
#include "game/leaderboard/LeaderboardConfig.h"
#include "game/leaderboard/LeaderboardItem.h"
#include "game/leaderboard/LeaderboardUI.h"
#include "game/leaderboard/PlayersNames.h"
#include "game/leaderboard/RandomIdGenerator.h"
#include "game/leaderboard/Registration.h"
#include "game/levels/StatsTracker.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempAssetRoot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Profile::PlayerProfile;
using UI::Leaderboard::LeaderboardItem;
using UI::Leaderboard::LeaderboardUI;

// Anchors and pivot sit at the bottom centre, so a row's anchored y is its height above the bottom
// of its parent. The paths are relative to the template's root, and "." is the root itself.
constexpr const char* Row = R"({"root": {"name": "Row", "components": [
    {"type": "RectTransform", "_anchorMin": [0.5, 0], "_anchorMax": [0.5, 0], "_pivot": [0.5, 0], "_sizeDelta": [900, 50]},
    {"type": "LeaderboardItem", "_placeText": "Place", "_nameText": "Name", "_scoreText": "Score",
     "_normalState": "Normal", "_highlightState": "Highlight", "_rectTransform": "."}],
  "children": [
    {"name": "Normal", "components": [{"type": "RectTransform"}]},
    {"name": "Highlight", "components": [{"type": "RectTransform"}]},
    {"name": "Place", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Score", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})";

// A row as the eye reads it.
struct Shown {
    // Anchored y, which grows upwards: the larger value is the higher row.
    float Y;
    int Place;
    int Score;
    std::string Name;
    bool Player;
};

class Leaderboard : public testing::Test {
protected:
    Leaderboard() : _root("leaderboard_tests") {}
    // The reset comes first, so that the tween service and the types are put into a fresh game,
    // and the types must be known before a scene or template names them. Tests that loop over
    // cases reset the game and the profile themselves, since this runs once per test.
    void SetUp() override {
        TestHarness::ResetGame();
        TestHarness::InstallService(Engine::Tween::Install);
        Engine::UI::RegisterTypes();
        Engine::Tween::RegisterTypes();
        UI::Leaderboard::RegisterTypes();
        Engine::Data::Registry::RegisterComponent<Player::StatsTracker>("StatsTracker");
        Engine::Platform::Screen::SetSize(1080, 1920);
        Engine::Data::AssetDatabase::SetRoot(_root.Path().string());
        // Saved profiles go into the temporary folder, so a test can't read or overwrite a real
        // one.
        Engine::Application::SetPersistentDataPath((_root.Path() / "data").string());
        PlayerProfile::ResetForTests();
        // A fixed seed makes the random draws repeat from run to run.
        Engine::Random::SetSeed(7);
        _root.Write("templates/Row.json", Row);
        _root.Write("lb/Names.json", R"({"type": "PlayersNames", "_names": ["Ash", "Nova"]})");
    }
    void TearDown() override {
        TestHarness::ResetWorld();
        PlayerProfile::ResetForTests();
    }

    // A board whose every boost draw is `boost`, after a level that took the kills from `before` to
    // `after`.
    LeaderboardUI* Board(int boost, int before, int after, const std::string& names = "lb/Names.json") {
        // The upper limit is exclusive, so a range of boost to boost + 1 holds the single value
        // boost. Equal limits would hold none and are refused at load.
        _root.Write("lb/Config.json", R"({"type": "LeaderboardConfig", "_minPlayerBoost": )" +
                                          std::to_string(boost) + R"(, "_maxPlayerBoost": )" +
                                          std::to_string(boost + 1) + "}");
        // The order makes the level's kills: `before` is in the profile when the scene with its
        // StatsTracker loads, and `after` is set once it is running. Setting both ahead of the
        // load would leave no rise to climb by.
        PlayerProfile::SetKillings(before);
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Stats", "components": [{"type": "StatsTracker"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
              {"name": "Board", "components": [{"type": "RectTransform"},
                 {"type": "LeaderboardUI", "_config": "lb/Config.json", "_playersNames": ")" +
                                                          names + R"(",
                  "_itemsParent": "Canvas/Board/Items", "_itemPrefab": "templates/Row.json",
                  "_bottomPoint": "Canvas/Board/Items/Bottom"}],
               "children": [{"name": "Items", "components": [{"type": "RectTransform"}], "children": [
                 {"name": "Bottom", "components": [{"type": "RectTransform", "_anchoredPosition": [0, 100]}]}]}]}]}]})");
        PlayerProfile::SetKillings(after);
        // A scene that failed to load or a missing board gives null, so the tests check the
        // pointer before using it.
        Engine::GameObject* board = scene != nullptr ? scene->Find("Canvas/Board") : nullptr;
        return board != nullptr ? board->GetComponent<LeaderboardUI>() : nullptr;
    }

    // The active rows as the eye reads them, top to bottom.
    static std::vector<Shown> Read(const LeaderboardUI& ui) {
        std::vector<Shown> rows;
        for (int i = 0; i < ui.ItemCount(); ++i) {
            const LeaderboardItem* item = ui.Item(i);
            // Rows with a place above the top are inactive; the eye doesn't see them, so they're
            // left out.
            if (item != nullptr && item->Owner().ActiveSelf()) {
                rows.push_back({item->RectTransform()->AnchoredPosition().y, item->Place(), item->Score(),
                                item->Nickname(), i == ui.PlayerItemId()});
            }
        }
        // The climb moves rows to new slots, so an item's index no longer tells where it stands.
        // The height does, and the highest row comes first.
        std::sort(rows.begin(), rows.end(), [](const Shown& a, const Shown& b) { return a.Y > b.Y; });
        return rows;
    }

    Testing::TempAssetRoot _root;
};

// The board is a ranking: places one apart, scores never rising down the board, the player among them.
void ExpectRanked(const std::vector<Shown>& rows, const char* when) {
    // Equal scores are allowed, equal places are not. With fewer than two rows there is no pair to
    // compare.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Place, rows[i - 1].Place + 1) << when << ", row " << i;
        EXPECT_LE(rows[i].Score, rows[i - 1].Score) << when << ", row " << i;
    }
}

TEST_F(Leaderboard, ShowScoresMovesTheStoredPlaceOnceByTheClampedBoost) {
    // The expected boost is the smallest of the configured boost, the kills gained and the places
    // left above the player, and not below 0. Stored place 2 with boost 7 and 5 kills gives 1, as
    // there is one place left. A stored place of 0 starts at 1500, and a stored place of 1 draws a
    // new start.
    struct Case {
        const char* name;
        int stored, boost, before, after;
        int startPlace, finalPlace; // 0: drawn in [26, 99], final = start - expected boost
        int expectedBoost;
    };
    const Case cases[] = {
        {"first show: 1500, boost clamped to 3 kills", 0, 7, 10, 13, 1500, 1497, 3},
        {"place 2 climbs only to the top", 2, 7, 0, 5, 2, 1, 1},
        {"no kills: no climb", 300, 5, 40, 40, 300, 300, 0},
        {"one kill: one place", 300, 5, 40, 41, 300, 299, 1},
        {"full boost", 300, 5, 40, 60, 300, 295, 5},
        {"the top starts again lower down", 1, 4, 0, 20, 0, 0, 4},
        {"fewer kills than at the level's start: no climb", 300, 5, 40, 30, 300, 300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHarness::ResetGame();
        PlayerProfile::ResetForTests();
        // Set ahead of ShowScores, which takes the start place from the profile and writes the
        // final one back.
        PlayerProfile::SetPlaceInLeaderboard(c.stored);
        LeaderboardUI* ui = Board(c.boost, c.before, c.after);
        ASSERT_NE(ui, nullptr);
        ui->ShowScores();
        EXPECT_EQ(ui->CurrentPlayerBoost(), c.expectedBoost);
        if (c.startPlace == 0) {
            EXPECT_GE(ui->StartPlace(), 26);
            EXPECT_LE(ui->StartPlace(), 99);
        } else {
            EXPECT_EQ(ui->StartPlace(), c.startPlace);
        }
        EXPECT_EQ(ui->FinalPlace(), ui->StartPlace() - c.expectedBoost);
        if (c.finalPlace != 0) {
            EXPECT_EQ(ui->FinalPlace(), c.finalPlace);
        }
        EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), ui->FinalPlace()) << "stored once per show";
        // If the kills fell, the board starts at the lower number: from 40 to 30 it shows 30
        // throughout and has nothing to count up.
        const int startScore = std::min(c.before, c.after);
        EXPECT_EQ(ui->StartScore(), startScore);
        EXPECT_EQ(ui->FinalScore(), c.after);
        EXPECT_EQ(ui->AnimSequence().IsActive(), c.before < c.after);

        // Before the climb the board reads in order round the player at the old place, except that
        // the first row below shares the player's place until the climb pushes it down.
        ASSERT_EQ(ui->ItemCount(), 25);
        // Rows run from top to bottom by index, with 22 above the player and 2 below. For place
        // 300, item 0 has 278, item 21 has 299, the player and item 23 both have 300, and item 24
        // has 301.
        EXPECT_EQ(ui->PlayerItemId(), 22);
        const LeaderboardItem* player = ui->Item(22);
        EXPECT_EQ(player->Place(), ui->StartPlace());
        EXPECT_EQ(player->Nickname(), "Player");
        EXPECT_EQ(player->Score(), startScore);
        EXPECT_EQ(ui->Item(23)->Place(), ui->StartPlace());
        EXPECT_EQ(ui->Item(24)->Place(), ui->StartPlace() + 1);
        if (c.expectedBoost > 0) {
            // The overtaken rows must score between the old kills and the new ones. Going from 40
            // to 60 with boost 5, items 21 to 17 are overtaken: item 21 has 41, item 17 stays
            // below 60, and item 16 has more than 60. After a single kill, 40 to 41, the one
            // overtaken row already has 41, so the bound is raised to before + 2 to admit it.
            EXPECT_EQ(ui->Item(21)->Score(), c.before + 1) << "the nearest overtaken row";
            EXPECT_LT(ui->Item(22 - c.expectedBoost)->Score(), std::max(c.after, c.before + 2));
            EXPECT_GT(ui->Item(21 - c.expectedBoost)->Score(), c.after) << "the first row not overtaken";
        }
        // The last pass compares item 21 with the player, so the order is checked right down to
        // the player's own row.
        for (int i = 0; i < 22; ++i) {
            EXPECT_EQ(ui->Item(i)->Place(), ui->StartPlace() - 22 + i) << "row " << i;
            EXPECT_GE(ui->Item(i)->Score(), ui->Item(i + 1)->Score()) << "row " << i;
        }
        EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), ui->FinalPlace());
        TestHarness::ResetWorld();
    }
}

TEST_F(Leaderboard, TheNewPlaceIsSavedWithTheProfile) {
    PlayerProfile::Init();
    PlayerProfile::SetPlaceInLeaderboard(300);
    LeaderboardUI* ui = Board(5, 10, 20);
    ASSERT_NE(ui, nullptr);
    ui->ShowScores();
    // Runs two frames so that the change can reach the disk.
    TestHarness::Step(2);
    // Throws away the profile in memory; after Init the 295 can only have come from the saved
    // data.
    PlayerProfile::ResetForTests();
    PlayerProfile::Init();
    EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), 295);
}

TEST_F(Leaderboard, TheClimbEndsWithThePlayerOnItsNewPlaceAmongRankedRows) {
    // All four boosts are below the 30 kills gained and far from the top, so none is cut short:
    // the final places are 399, 397, 391 and 388.
    for (int boost : {1, 3, 9, 12}) {
        SCOPED_TRACE(boost);
        TestHarness::ResetGame();
        PlayerProfile::ResetForTests();
        PlayerProfile::SetPlaceInLeaderboard(400);
        LeaderboardUI* ui = Board(boost, 100, 130);
        ASSERT_NE(ui, nullptr);
        ui->ShowScores();
        // Noted before the climb, because the others move past the player while the player's own
        // row keeps its height.
        const float playerY = ui->Item(22)->RectTransform()->AnchoredPosition().y;
        TestHarness::StepSeconds(4.0f);
        EXPECT_FALSE(ui->AnimSequence().IsActive());

        const LeaderboardItem* player = ui->Item(22);
        EXPECT_EQ(player->Place(), 400 - boost);
        EXPECT_EQ(player->Score(), 130);
        EXPECT_FALSE(player->IsCounting());
        EXPECT_FLOAT_EQ(player->Owner().GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(player->RectTransform()->AnchoredPosition().y, playerY)
            << "the player's row stays put";

        // Read by where the rows now stand, the board is ranked, with the player in the old slot.
        const std::vector<Shown> rows = Read(*ui);
        ExpectRanked(rows, "after the climb");
        // The row above is read as me - 1, which needs the player not to be first. With places
        // this far from the top, the rows over the player are active and listed.
        const auto me = std::find_if(rows.begin(), rows.end(), [](const Shown& r) { return r.Player; });
        ASSERT_NE(me, rows.end());
        ASSERT_NE(me + 1, rows.end());
        EXPECT_EQ((me + 1)->Place, 400 - boost + 1) << "an overtaken row right below";
        EXPECT_FLOAT_EQ(playerY - (me + 1)->Y, ui->RowStep()) << "one row step below, no gap or overlap";
        // Negative because y grows upwards: the row above has the larger value.
        EXPECT_FLOAT_EQ(me->Y - (me - 1)->Y, -ui->RowStep());
        // The rows pushed out under the board came back at the top: the board is full, one row per
        // slot from the bottom point up.
        ASSERT_EQ(rows.size(), 25u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Row 0 is the highest at 100 + 24 steps, row 24 stands on the bottom point at 100. A
            // gap or two rows in one slot would break the even spacing.
            EXPECT_FLOAT_EQ(rows[i].Y, 100.0f + static_cast<float>(24 - i) * ui->RowStep()) << "slot " << i;
        }
        TestHarness::ResetWorld();
    }
}

TEST_F(Leaderboard, HidingTheBoardMidClimbSettlesItAndTheNextShowStartsFromTheStoredPlace) {
    PlayerProfile::SetPlaceInLeaderboard(400);
    LeaderboardUI* ui = Board(4, 100, 120);
    ASSERT_NE(ui, nullptr);
    ui->ShowScores();
    // Must fall inside the phase in which the score counts up, which the assertion below confirms.
    // If the timing of the climb changes, this moment has to move with it.
    TestHarness::StepSeconds(1.7f); // the player's row is counting
    ASSERT_TRUE(ui->Item(22)->IsCounting());
    // Switching the board off has to finish the climb at once: no frame runs between this line and
    // the checks, so the final place, score and scale must be set during the call.
    ui->Owner().SetActive(false);
    EXPECT_FALSE(ui->AnimSequence().IsActive());
    const LeaderboardItem* player = ui->Item(22);
    EXPECT_EQ(player->Place(), 396);
    EXPECT_EQ(player->Score(), 120);
    EXPECT_FLOAT_EQ(player->Owner().GetTransform().LocalScale().x, 1.0f);
    ExpectRanked(Read(*ui), "settled");

    // Shown again for the same level: the same rows at the stored place, the kills don't climb twice.
    ui->Owner().SetActive(true);
    // No level has started since the first show, so these kills are already used up and the place
    // stays at 396.
    ui->ShowScores();
    EXPECT_FALSE(ui->AnimSequence().IsActive());
    EXPECT_EQ(ui->ItemCount(), 25);
    EXPECT_EQ(ui->Item(22)->Place(), 396);
    EXPECT_EQ(ui->Item(22)->Score(), 120);
    EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), 396);

    // The next level's kills climb again, from the stored place.
    Data::Hub::LevelStarted.Publish();
    // Kills have to rise after the level has started, because the start sets the new baseline of
    // 120. Five more kills allow the full boost of 4, from 396 to 392.
    PlayerProfile::SetKillings(125);
    ui->ShowScores();
    EXPECT_EQ(ui->StartPlace(), 396);
    EXPECT_EQ(ui->FinalPlace(), 392);
    EXPECT_EQ(ui->StartScore(), 120);
    TestHarness::StepSeconds(4.0f);
    EXPECT_EQ(ui->Item(22)->Place(), 392);
    EXPECT_EQ(PlayerProfile::PlaceInLeaderboard(), 392);
}

TEST_F(Leaderboard, RowsAboveTheTopAreHiddenAndStayPut) {
    PlayerProfile::SetPlaceInLeaderboard(5);
    LeaderboardUI* ui = Board(3, 10, 20);
    ASSERT_NE(ui, nullptr);
    ui->ShowScores();
    std::vector<float> hiddenY;
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(ui->Item(i)->Owner().ActiveSelf(), ui->Item(i)->Place() > 0) << "row " << i;
        if (!ui->Item(i)->Owner().ActiveSelf()) {
            hiddenY.push_back(ui->Item(i)->RectTransform()->AnchoredPosition().y);
        }
    }
    // Item i has place i - 17 here, as the player at index 22 has place 5. Items 0 to 17 therefore
    // fall on places -17 to 0, and item 18 is the first real one.
    EXPECT_EQ(hiddenY.size(), 18u) << "places 0 to -17";
    TestHarness::StepSeconds(4.0f);
    // Hidden rows must not take part in the recycling. If they moved down with the others, they
    // would leave their noted heights.
    for (int i = 0; i < 18; ++i) {
        EXPECT_FLOAT_EQ(ui->Item(i)->RectTransform()->AnchoredPosition().y,
                        hiddenY[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(ui->Item(22)->Place(), 2);
    const std::vector<Shown> rows = Read(*ui);
    ASSERT_FALSE(rows.empty());
    // The player climbed from 5 to 2, so exactly one place is left above, and the list must begin
    // there and not at a hidden row.
    EXPECT_EQ(rows.front().Place, 1);
    ExpectRanked(rows, "near the top");
}

TEST_F(Leaderboard, NamesComeFromTheListOrArePlayerWhenItIsEmpty) {
    _root.Write("lb/Empty.json", R"({"type": "PlayersNames"})");
    for (const char* list : {"lb/Names.json", "lb/Empty.json"}) {
        SCOPED_TRACE(list);
        TestHarness::ResetGame();
        LeaderboardUI* ui = Board(3, 0, 5, list);
        ASSERT_NE(ui, nullptr);
        ui->ShowScores();
        // Compared as a string, since two char pointers would compare addresses and not text.
        const bool empty = std::string(list) == "lb/Empty.json";
        for (int i = 0; i < 25; ++i) {
            const std::string& name = ui->Item(i)->Nickname();
            if (i == 22 || empty) {
                EXPECT_EQ(name, "Player") << "row " << i;
            } else {
                EXPECT_TRUE(name == "Ash" || name == "Nova") << "row " << i << ": " << name;
            }
        }
        TestHarness::ResetWorld();
    }
}

TEST_F(Leaderboard, RandomIdsAreLettersAndDigitsOfTheAskedLength) {
    EXPECT_EQ(UI::Leaderboard::RandomIdGenerator::Generate(0), "");
    // A negative length counts as nothing to generate, the same as 0.
    EXPECT_EQ(UI::Leaderboard::RandomIdGenerator::Generate(-3), "");
    const std::string id = UI::Leaderboard::RandomIdGenerator::Generate(64);
    ASSERT_EQ(id.size(), 64u);
    EXPECT_TRUE(std::all_of(id.begin(), id.end(),
                            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }));
    // Drawn evenly from 36 characters, 64 in a row without a digit would turn up about once in a
    // billion tries.
    EXPECT_NE(id.find_first_of("0123456789"), std::string::npos);
}

TEST_F(Leaderboard, BadConfigurationFailsItsLoadNamingTheField) {
    // The range from 5 up to but not including 5 holds no value to draw, so the config must be
    // refused and the message must name the upper field.
    _root.Write("lb/Bad.json",
                R"({"type": "LeaderboardConfig", "_minPlayerBoost": 5, "_maxPlayerBoost": 5})");
    const auto result = Engine::Data::AssetDatabase::Load<UI::Leaderboard::LeaderboardConfig>("lb/Bad.json");
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("_maxPlayerBoost"), std::string::npos) << result.Error();
}

TEST_F(Leaderboard, ShippedTemplateShowsAWindowOfReadableRowsOnPhonesAndTablets) {
    // Replaces the temporary root from SetUp, so this test reads the real templates. The saved
    // data stays in the temporary folder.
    Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{1080, 1920}, Screen{1080, 2340}, Screen{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        TestHarness::ResetGame();
        PlayerProfile::ResetForTests();
        // The screen size is set ahead of the load, so the canvas is laid out for this screen from
        // the start.
        Engine::Platform::Screen::SetSize(screen.width, screen.height);
        PlayerProfile::SetKillings(10);
        // The board as tall as on the win screen of a 3:4 tablet, the shortest it gets there.
        Engine::Scene* scene = TestHarness::LoadSceneJson(R"({"objects": [
            {"name": "Stats", "components": [{"type": "StatsTracker"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
             "children": [{"template": "templates/ui/Leaderboard.json", "name": "Leaderboard", "overrides": [
               {"path": ".", "type": "RectTransform", "_anchorMin": [0.03, 0.5], "_anchorMax": [0.97, 0.5],
                "_sizeDelta": [0, 850]}]}]}]})");
        ASSERT_NE(scene, nullptr);
        // Four kills since the load cap the boost at 4 places.
        PlayerProfile::SetKillings(14);
        Engine::GameObject* board = scene->Find("Canvas/Leaderboard");
        LeaderboardUI* ui = board != nullptr ? board->GetComponent<LeaderboardUI>() : nullptr;
        ASSERT_NE(ui, nullptr);
        const auto* canvas = scene->Find("Canvas")->GetComponent<Engine::UI::Canvas>();
        ASSERT_NE(canvas, nullptr);
        ui->ShowScores();
        const auto* boardRect = board->GetComponent<Engine::UI::RectTransform>();
        const Engine::UI::UiRect area = boardRect->ScreenRect();
        // Nothing clips the board: a row out of it, under it or over it, must be faded out.
        for (int frame = 0; frame < 240; ++frame) {
            TestHarness::Step();
            for (int i = 0; i < ui->ItemCount(); ++i) {
                const LeaderboardItem* item = ui->Item(i);
                const Engine::UI::UiRect r = item->RectTransform()->ScreenRect();
                // Counts a row as out when it lies wholly below or wholly above the board. One
                // that crosses an edge during the climb is still let through here; the checks
                // after the climb are stricter.
                const bool out = r.Y + r.Height < area.Y || r.Y > area.Y + area.Height;
                if (item->Owner().ActiveSelf() && out) {
                    EXPECT_LT(item->Owner().GetComponent<Engine::UI::CanvasGroup>()->Alpha(), 0.05f)
                        << "row " << i << " at frame " << frame;
                }
            }
        }
        ASSERT_EQ(ui->ItemCount(), 25);
        // The reset profile has no stored place, so the board starts at 1500, and the boost is
        // taken off that.
        EXPECT_EQ(ui->Item(22)->Place(), 1500 - ui->CurrentPlayerBoost());
        EXPECT_GE(ui->CurrentPlayerBoost(), 3);

        // After the climb the player's row and the rows round it are in full view, the rest faded.
        int shown = 0;
        // Starts far above the board and the next one at its bottom edge, so the first row found
        // replaces either value in the minimum and the maximum below.
        float lowestHiddenY = area.Y + area.Height * 4.0f;
        float highestShownTop = area.Y;
        for (int i = 0; i < 25; ++i) {
            SCOPED_TRACE(i);
            const LeaderboardItem* item = ui->Item(i);
            const Engine::Transform& row = item->Owner().GetTransform();
            EXPECT_EQ(row.Find("Highlight")->Owner().ActiveSelf(), i == 22);
            EXPECT_EQ(row.Find("Normal")->Owner().ActiveSelf(), i != 22);
            // Places near 1500 leave no row above the top, so the rows outside the window are
            // active and hidden by their alpha alone.
            EXPECT_TRUE(item->Owner().ActiveSelf());
            const float alpha = item->Owner().GetComponent<Engine::UI::CanvasGroup>()->Alpha();
            const Engine::UI::UiRect r = item->RectTransform()->ScreenRect();
            // Faded rows skip the layout checks, as they may lie outside the board. What remains
            // must be fully opaque: a row left half faded after the climb fails the next check.
            if (alpha < 0.05f) {
                lowestHiddenY = std::min(lowestHiddenY, r.Y);
                continue;
            }
            EXPECT_FLOAT_EQ(alpha, 1.0f);
            ++shown;
            highestShownTop = std::max(highestShownTop, r.Y + r.Height);
            // Inside the board on screen, with type that reads on a phone: 40 units of the
            // 1080x1920 reference are 2.5 mm there.
            EXPECT_GE(r.Y, area.Y - 0.5f);
            EXPECT_LE(r.Y + r.Height, area.Y + area.Height + 0.5f);
            EXPECT_GE(r.X, area.X - 0.5f);
            EXPECT_LE(r.X + r.Width, area.X + area.Width + 0.5f);
            // The row's height in pixels over its height in units gives its real scale on screen.
            // A row of 50 units drawn 75 pixels high has 1.5 pixels per unit, so a font size of 40
            // comes out at 60 pixels. With a canvas scale of 1.5 the limit is also 60, and the row
            // just passes.
            const float pixelsPerUnit = r.Height / item->RectTransform()->SizeDelta().y;
            const float fontPixels =
                row.Find("Name")->Owner().GetComponent<Engine::UI::Text>()->FontSize() * pixelsPerUnit;
            EXPECT_GE(fontPixels, 40.0f * canvas->ScaleFactor());
        }
        EXPECT_EQ(shown, 12);
        // The lowest bottom edge of a faded row may not lie under the highest top edge of a shown
        // one, so no faded row can sit between the shown rows or beneath them. Half a pixel allows
        // for rounding.
        EXPECT_GE(lowestHiddenY, highestShownTop - 0.5f) << "the faded rows are the ones above the window";
        EXPECT_GE(area.Y, 0.0f);
        EXPECT_LE(area.Y + area.Height, static_cast<float>(screen.height));
        TestHarness::ResetWorld();
    }
}

} // namespace

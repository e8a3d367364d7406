// The loader fuzzers' seeds and every input fuzzing once broke a loader with go through the same
// checks as under the fuzzer (fuzz/scene, fuzz/levels): each loads, or is refused with one line
// naming its file; the sanitizers catch anything worse.
#include "app/Wiring.h"
#include "engine/core/Application.h"
#include "engine/data/AssetDatabase.h"
#include "fuzz/levels/LevelListInput.h"
#include "fuzz/scene/SceneInput.h"
#include "fuzz/support/ScratchAssets.h"
#include "game/profile/PlayerProfile.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Skips a folder that doesn't exist instead of letting directory_iterator throw, so a missing
// corpus shows up as too few files in the callers' minimum counts. Subfolders aren't descended
// into, and the order of the files is unspecified.
std::vector<std::filesystem::path> Inputs(std::initializer_list<const char*> folders) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : folders) {
        if (std::filesystem::is_directory(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

// Binary mode hands the loaders the bytes as stored, with no translation of line ends; an empty
// file gives an empty string.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LoaderCorpus : public testing::Test {
protected:
    void SetUp() override {
        _folder = Testing::ProcessTempPath("loader_corpus");
        // Leftovers of an earlier run under the same path would otherwise mix with this test's
        // data.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder / "data");
        Engine::Application::SetPersistentDataPath((_folder / "data").string());
        // Set before each test, so a root chosen by the previous one doesn't carry over.
        Engine::Data::AssetDatabase::SetRoot(SH_GAME_ASSETS);
        App::RegisterTypes();
    }
    void TearDown() override {
        TestHarness::ResetGame();
        Engine::Startup::ResetRun();
        Profile::PlayerProfile::ResetForTests();
        std::filesystem::remove_all(_folder);
    }
    std::filesystem::path _folder;
};

TEST_F(LoaderCorpus, ScenesAndTemplatesLoadOrAreRefusedInOneLine) {
    TestHarness::InstallService(App::InstallServices);
    Engine::Startup::ResetRun();
    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);
    const auto files = Inputs({SH_SCENE_CORPUS, SH_SCENE_REGRESSIONS});
    // Without a minimum the loop below would pass on an empty list, for instance when the folders
    // can't be found.
    EXPECT_GE(files.size(), 10u);
    for (const auto& file : files) {
        // An empty string stands for a good outcome, other text tells what went wrong; EXPECT lets
        // the remaining files run after a failure.
        EXPECT_EQ(Fuzz::LoadSceneInput(Read(file)), "") << file;
    }
}

TEST_F(LoaderCorpus, LevelListsLoadOrAreRefusedInOneLine) {
    Fuzz::UseScratchAssetRoot(_folder / "assets", SH_GAME_ASSETS);
    const auto files = Inputs({SH_LEVELS_CORPUS, SH_LEVELS_REGRESSIONS});
    EXPECT_GE(files.size(), 4u);
    for (const auto& file : files) {
        EXPECT_EQ(Fuzz::LoadLevelListInput(Read(file)), "") << file;
    }
}

} // namespace

// The game binary: reads the command line, wires the game and runs the frame loop.
#include "app/CommandLine.h"
#include "app/Wiring.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The main scene until the game's own exists.
constexpr const char* DefaultScene = "demo_core";

} // namespace

int main(int argc, char** argv) {
    const App::ParseResult parsed = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "soulhands: %s\n%s", parsed.Error.c_str(), App::Usage().c_str());
        return 2;
    }
    const App::Options& options = parsed.Value;
    if (options.Help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }
    if (!options.LogFile.empty() && !Engine::Log::SetFile(options.LogFile)) {
        return 1;
    }
    if (options.Seed) {
        Engine::Random::SetSeed(*options.Seed);
    }
    Engine::Data::AssetDatabase::SetRoot(options.AssetDir.empty() ? std::string(SH_ASSET_ROOT)
                                                                  : options.AssetDir);
    if (!options.DataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.DataDir, ec);
        Engine::Application::SetPersistentDataPath(options.DataDir);
    }

    App::RegisterTypes();
    App::InstallServices();

    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    const std::string sceneName = options.Scene.empty() ? DefaultScene : options.Scene;
    if (Engine::SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Single) == nullptr) {
        return 1; // the scene manager logged why
    }
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);

    const int frames = options.Frames >= 0 ? options.Frames : 300;
    for (int i = 0; i < frames && !Engine::Application::QuitRequested(); ++i) {
        Engine::World::Step(options.FrameDelta);
    }
    Engine::Log::Info("soulhands: ran {} frames of '{}', {:.2f} s of game time, {} live objects",
                      Engine::Time::FrameCount(), sceneName, Engine::Time::GameTime(),
                      Engine::Object::LiveCount());
    // Closing is a pause followed by quitting: listeners (the profile) save on the pause.
    Engine::Application::PauseChanged().Publish(true);
    Engine::World::Reset();
    return 0;
}

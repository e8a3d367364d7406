// The game binary: reads the command line, wires the game and runs the frame loop.
#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Phases.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"

#include <cstdio>
#include <string>
#include <vector>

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

    UpdateSys::UpdateSystem::Init();
    UpdateSys::TickUpdateSystem::Init();

    const int frames = options.Frames >= 0 ? options.Frames : 300;
    Engine::FrameDriver driver;
    for (int i = 0; i < frames; ++i) {
        driver.Step(options.FrameDelta);
    }
    Engine::Log::Info("soulhands: ran {} frames, {:.2f} s of game time", Engine::Time::FrameCount(),
                      Engine::Time::GameTime());
    return 0;
}

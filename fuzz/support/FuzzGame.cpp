/*
 * Sets up the state a fuzzing process shares between inputs: log, asset root, data folder,
 * registered types and, on request, the running services. StartGame is meant to run once, before
 * the first input.
 */
#include "fuzz/support/FuzzGame.h"

#include "app/Wiring.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/AppIdentity.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Fuzz {
namespace {

void RemoveScratch() {
    // The error_code overload doesn't throw on a failed removal; an exception leaving an exit
    // handler would terminate the process.
    std::error_code ec;
    std::filesystem::remove_all(ScratchFolder(), ec);
}

} // namespace

const std::filesystem::path& ScratchFolder() {
    // The process id keeps fuzzers running side by side out of each other's files.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("soulhands-fuzz-" + std::to_string(::getpid()));
    return folder;
}

void StartGame(bool services) {
    Engine::Log::SetConsoleEnabled(std::getenv("SH_FUZZ_LOG") != nullptr);
    Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
    std::filesystem::create_directories(ScratchFolder() / "data");
    // Registered after ScratchFolder() has built its static path, so at exit the handler runs
    // before that path is destroyed.
    std::atexit(RemoveScratch);
    if (!Engine::Platform::ResolveDataPath("SoulHands", "SoulHandsFuzz",
                                           (ScratchFolder() / "data").string())) {
        std::abort();
    }
    App::RegisterTypes();
    if (!services) {
        return;
    }
    static Engine::DisposableGroup lifetime; // the services run for the whole process
    App::InstallServices(lifetime);
    Engine::Startup::Run(Engine::Startup::When::BeforeFirstScene);
    Engine::Startup::Run(Engine::Startup::When::AfterFirstScene);
}

void Check(const std::string& problem) {
    if (!problem.empty()) {
        std::fprintf(stderr, "fuzz: %s\n", problem.c_str());
        std::abort();
    }
}

} // namespace Fuzz

/*
 * Quiets the console to warnings before running every benchmark registered in this program.
 */
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    Engine::Log::SetConsoleLevel(Engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

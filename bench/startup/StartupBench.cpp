// Cold start to the lobby's first frame: each iteration starts the game binary offscreen for one
// frame with --timings and measures the whole process from outside; the split it prints (process
// start, assets, main scene, first frame) becomes counters. Run with --benchmark_repetitions and
// read the medians: other builds on the machine make single runs noisy. The data folder is made
// once per repetition, so the navigation mesh comes from its cached file as on a player's second
// start.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// "timings: <stage> <ms> ms" lines from one run, keyed by stage; empty when the run failed.
std::map<std::string, double> RunOnce(const std::string& dataDir) {
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null '") +
                                SH_GAME_BINARY + "' --offscreen --frames 1 --timings --data-dir '" + dataDir +
                                "' 2>/dev/null";
    std::map<std::string, double> stages;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return stages;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        const std::string text(line);
        constexpr std::string_view prefix = "timings: ";
        const std::size_t msAt = text.rfind(" ms");
        if (text.rfind(prefix, 0) != 0 || msAt == std::string::npos) {
            continue;
        }
        const std::size_t valueAt = text.rfind(' ', msAt - 1);
        if (valueAt == std::string::npos || valueAt < prefix.size()) {
            continue;
        }
        stages[text.substr(prefix.size(), valueAt - prefix.size())] =
            std::strtod(text.c_str() + valueAt + 1, nullptr);
    }
    const int status = ::pclose(pipe);
    if (status != 0) {
        stages.clear();
    }
    return stages;
}

void BM_ColdStartToLobby(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("sh_bench_startup_" + std::to_string(::getpid()));
    if (!std::filesystem::exists(data) && RunOnce(data.string()).empty()) { // bakes the navigation mesh
        state.SkipWithError("the game did not start");
        std::filesystem::remove_all(data);
        return;
    }
    std::map<std::string, double> sums;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::map<std::string, double> stages = RunOnce(data.string());
        const auto end = std::chrono::steady_clock::now();
        if (stages.empty()) {
            state.SkipWithError("the game did not start or printed no timings");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (const auto& [stage, ms] : stages) {
            sums[stage] += ms;
        }
    }
    for (const auto& [stage, ms] : sums) {
        std::string name = stage;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        state.counters[name + "_ms"] = ms / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ColdStartToLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

// Save and load of the player profile: the in-memory format alone, and the whole save (temporary
// file, fsync, rename, directory fsync) and load from a real file.
#include "bench/AllocationCounter.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/profile/PlayerDataFormat.h"
#include "game/profile/PlayerProfile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// One fixed record shared by the write and read benchmarks, so both work on the same data.
Profile::PlayerData SampleRecord() {
    Profile::PlayerData d;
    d.Version = 1;
    d.VisualLevelIndex = 120;
    d.ActualLevelIndex = 17;
    d.MaxActualLevelIndex = 29;
    d.SoftCurrency = 987654;
    d.Killings = 4321;
    d.RateUsData.RateUsLevels = 3;
    d.RateUsData.LastCancelTime = 1712345678;
    return d;
}

void BM_FormatWrite(benchmark::State& state) {
    const Profile::PlayerData data = SampleRecord();
    // Kept outside the loop so that its storage can be reused from one write to the next.
    std::vector<std::uint8_t> buffer;
    for (auto _ : state) {
        Profile::PlayerDataFormat::Write(data, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_FormatWrite)->Unit(benchmark::kMicrosecond);

void BM_FormatRead(benchmark::State& state) {
    // Encoded once before timing, so the loop measures reading alone.
    const auto bytes = Profile::PlayerDataFormat::Write(SampleRecord());
    for (auto _ : state) {
        auto result = Profile::PlayerDataFormat::Read(bytes);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_FormatRead)->Unit(benchmark::kMicrosecond);

// Gives a benchmark its own empty save directory and a freshly reset profile, and removes both on
// scope exit. Declare it before touching the profile, since the constructor sets the path that
// saves go to.
struct DataDir {
    DataDir() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            // Stopping here keeps the benchmark from saving to whatever data path was set before.
            std::abort();
        }
        Path = pattern;
        Engine::Application::SetPersistentDataPath(Path);
        Profile::PlayerProfile::ResetForTests();
    }
    ~DataDir() {
        Profile::PlayerProfile::ResetForTests();
        // The error_code overload reports a failed removal through ec, where the plain one would
        // throw out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

// One save per frame, as on focus loss; the counter reports heap allocations per save.
void BM_ProfileSave(benchmark::State& state) {
    DataDir dir;
    Profile::PlayerProfile::Init();
    Profile::PlayerProfile::SetKillings(10);
    Engine::Time::BeginFrame(0.016f);
    Profile::PlayerProfile::SaveData(); // creates the directory and sizes the buffer
    // Read after the first save, so setup costs stay out of the per-save figure.
    const std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        // Starting a frame is part of each timed iteration, as every save belongs to a frame of
        // its own.
        Engine::Time::BeginFrame(0.016f);
        Profile::PlayerProfile::SaveData();
    }
    state.counters["allocs/save"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
    DataDir dir;
    Profile::PlayerProfile::Init();
    Profile::PlayerProfile::SetSoftCurrency(5000);
    Engine::Time::BeginFrame(0.016f);
    // Writes the file that the loop then loads again on each iteration.
    Profile::PlayerProfile::SaveData();
    for (auto _ : state) {
        Profile::PlayerProfile::LoadData();
    }
    if (Profile::PlayerProfile::SoftCurrency() != 5000) {
        state.SkipWithError("the profile did not load");
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // A hand-written main, in place of the library's macro, turns console logging off before any
    // benchmark runs.
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

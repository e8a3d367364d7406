// Steady play of the audio system: a frame with many sources starting, fading and finishing.
// Reports allocations per frame, which must stay 0.
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {
using namespace Engine::Audio;

void BM_AudioFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    AudioSystemDef def;
    // Far fewer voices than the 64 sources below, so the system has to choose among them.
    def.MaxVoices = 16;
    AudioSystem audio(def);
    // 4,410 samples at 44,100 per second last 0.1 seconds, about six frames, so clips run out
    // during the benchmark.
    const std::vector<std::int16_t> samples(4410, 1000);
    const ClipHandle clip = audio.CreateClip("blip", samples, 1, 44100).Value();
    std::vector<SourceHandle> sources;
    for (int i = 0; i < 64; ++i) {
        sources.push_back(audio.CreateSource());
        audio.SetClip(sources.back(), clip);
        // Gives every source its own priority, from 0 to 252 in steps of four.
        audio.SetPriority(sources.back(), i * 4);
    }
    int frame = 0;
    const auto run = [&] {
        for (int i = 0; i < 8; ++i) {
            // Starts eight sources a frame in turn: frame 0 takes 0 to 7, frame 7 takes 56 to 63
            // and frame 8 begins again at 0.
            audio.Play(sources[static_cast<std::size_t>((frame * 8 + i) % 64)]);
        }
        for (const SourceHandle s : sources) {
            audio.SetVolume(s, 0.5f + 0.5f * static_cast<float>(frame % 10) / 10.0f);
        }
        audio.Update(1.0f / 60.0f);
        ++frame;
    };
    // Fifteen full rounds over the sources before allocations are counted.
    for (int i = 0; i < 120; ++i) { // warm-up
        run();
    }
    const std::uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        run();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    // Shows whether the figures were taken with an output device open.
    state.counters["device"] = audio.HasDevice() ? 1.0 : 0.0;
}
BENCHMARK(BM_AudioFrame);

} // namespace

BENCHMARK_MAIN();

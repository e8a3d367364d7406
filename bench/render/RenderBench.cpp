// A busy frame: 300 mesh renderers, 20 particle systems and 10 lines, drawn offscreen.
// Reports draw calls, CPU time of the frame's render work and heap allocations per frame.
#include "app/demos/content/RenderShowcase.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/internal/GlRenderer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

using namespace Engine::Render;

namespace {

// Scene content shared by both benchmarks. The constructor creates everything in World and keeps
// the handles, and Update then changes values through those handles without adding objects, so the
// load stays comparable from frame to frame.
struct BusyScene {
    RenderWorld World;
    CameraView View;
    std::vector<DrawItem> Items;
    std::vector<PropertyBlockHandle> Blocks;
    std::vector<LineHandle> Lines;

    BusyScene() {
        View.ViewportSize = {540, 960};
        View.Position = {0, 8, 22};
        // Aims the camera from its position at the origin, with y up; Position must be set before
        // this line reads it.
        View.Rotation =
            glm::quatLookAt(glm::normalize(glm::vec3(0, 0, 0) - View.Position), glm::vec3(0, 1, 0));
        World.Settings().Sky = World.CreateMaterial(Demos::ShowcaseSkyMaterial());
        const MeshHandle meshes[] = {World.CreateMesh(Shapes::Box()), World.CreateMesh(Shapes::Sphere()),
                                     World.CreateMesh(Shapes::Capsule()),
                                     World.CreateMesh(Shapes::Cylinder()), World.CreateMesh(Shapes::Cone())};
        const MaterialHandle materials[] = {
            World.CreateMaterial(MakeMaterial(ShaderKind::Lit, Demos::Palette::Fire)),
            World.CreateMaterial(MakeMaterial(ShaderKind::Lit, Demos::Palette::Water)),
            World.CreateMaterial(MakeMaterial(ShaderKind::Lit, {0.9f, 0.9f, 0.85f, 1})),
            World.CreateMaterial(MakeMaterial(ShaderKind::Dissolve, Demos::Palette::Dark)),
            World.CreateMaterial(MakeMaterial(ShaderKind::Transparent, {0.1f, 0.5f, 1, 0.5f})),
            World.CreateMaterial(MakeMaterial(ShaderKind::Additive, Demos::Palette::Electricity))};
        // Fills a grid of 15 columns and 20 rows. For i = 37 the column is 7 and the row 2, so x =
        // 7 * 1.4 - 10 = -0.2 and z = 2 * -1.6 + 6 = 2.8.
        for (int i = 0; i < 300; ++i) {
            const float x = static_cast<float>(i % 15) * 1.4f - 10.0f;
            const float z = static_cast<float>(i / 15) * -1.6f + 6.0f;
            DrawItem item;
            // The mesh changes with each item and the material after every five, so 30 consecutive
            // items cover all 5 * 6 pairs and each pair occurs ten times in the 300.
            item.Mesh = meshes[i % 5];
            item.Material = materials[(i / 5) % 6];
            // Translation times scale: the mesh shrinks about its own origin first, so the grid
            // position itself is not scaled.
            item.World = glm::scale(glm::translate(glm::mat4(1.0f), {x, 0.5f, z}), glm::vec3(0.6f));
            // Every tenth renderer has its own block, as dissolving enemies do.
            if (i % 10 == 0) {
                item.Block = World.CreatePropertyBlock();
                // Kept separately so that Update can reach the blocks without walking all the
                // items.
                Blocks.push_back(item.Block);
            }
            Items.push_back(item);
        }
        const TextureHandle dot = World.CreateTexture(SoftDotTexture());
        Material flame = MakeMaterial(ShaderKind::Additive, Demos::Palette::Fire);
        flame.Properties.SetTexture(Prop::MainTex(), dot);
        const MaterialHandle flameMaterial = World.CreateMaterial(flame);
        for (int i = 0; i < 20; ++i) {
            ParticleSettings s;
            // With 30 particles a second living 0.5 to 1 second, an emitter holds roughly 15 to 30
            // at a time, well below its cap of 64, so the cap does not limit the load.
            s.RateOverTime = 30.0f;
            s.StartLifetime = MinMax::Range(0.5f, 1.0f);
            s.StartSpeed = MinMax::Range(1.0f, 2.0f);
            s.StartSize = MinMax::Constant(0.3f);
            s.MaxParticles = 64;
            // Seeds run from 1 to 20: different for each emitter, yet the same in every run.
            s.Seed = static_cast<std::uint32_t>(i + 1);
            const ParticleEmitterHandle h = World.CreateParticleEmitter(s, flameMaterial);
            // Five emitters to a row, 4 apart in x and 6 in z: i = 7 lands at (0, 1, -6). The
            // quaternion takes w first, so (1, 0, 0, 0) means no rotation.
            World.GetParticleEmitter(h)->SetTransform(
                {static_cast<float>(i % 5) * 4.0f - 8.0f, 1.0f, -static_cast<float>(i / 5) * 6.0f},
                glm::quat(1, 0, 0, 0));
            World.GetParticleEmitter(h)->Play();
        }
        const MaterialHandle laser =
            World.CreateMaterial(MakeMaterial(ShaderKind::ScrollingLine, Demos::Palette::Laser));
        for (int i = 0; i < 10; ++i) {
            Line line;
            line.Points = {{-8, 1, -static_cast<float>(i)}, {8, 2, -static_cast<float>(i)}};
            line.Material = laser;
            Lines.push_back(World.CreateLine(line));
        }
    }

    // What a game frame changes: dissolve amounts, ray ends, particles.
    void Update(float time) {
        // Each block runs 0.1 ahead of the one before and wraps below 1: at time 2.35, block 3
        // gets fmod(2.65, 1) = 0.65.
        for (std::size_t b = 0; b < Blocks.size(); ++b) {
            if (PropertyBlock* block = World.GetPropertyBlock(Blocks[b])) {
                block->Properties.SetFloat(Prop::DissolveAmount(),
                                           std::fmod(time + static_cast<float>(b) * 0.1f, 1.0f));
            }
        }
        for (std::size_t l = 0; l < Lines.size(); ++l) {
            if (Line* line = World.GetLine(Lines[l])) {
                // Moves the second point only, its x swinging between 8 and -8. At time 0 this
                // equals the position the constructor gave it.
                line->SetPosition(1, {8.0f * std::cos(time), 2.0f, -static_cast<float>(l)});
            }
        }
        // The fixed step matches the 1/60 that the benchmark loops add to time.
        World.Simulate(1.0f / 60.0f);
    }
};

void BM_RenderBusyFrameOffscreen(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Platform::WindowSettings settings;
    settings.Mode = Engine::Platform::DisplayMode::Offscreen;
    settings.VSync = false;
    // The window comes first because the renderer needs its GL context. Locals are destroyed in
    // reverse order, so the scene and the renderer go before the window does.
    auto created = Engine::Platform::Window::Create(settings);
    if (!created.Created) {
        state.SkipWithError(created.Error.c_str());
        return;
    }
    std::string error;
    auto renderer = GlRenderer::Create(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    BusyScene scene;
    float time = 0.0f;
    FrameStats stats;
    // Warm-up: meshes uploaded, particle counts at their steady level, buffers at full size.
    for (int i = 0; i < 180; ++i) {
        // 180 frames are 3 simulated seconds, three times the longest particle lifetime, so births
        // and deaths have evened out by the end.
        scene.Update(time += 1.0f / 60.0f);
        stats = renderer->Render(scene.World, scene.View, scene.Items, time);
        // Waits for the GL work to complete, so that no warm-up rendering runs on into the first
        // measured frame.
        glFinish();
    }
    // Only our own work is counted: the GL driver (llvmpipe builds shader variants with LLVM,
    // which is C++) allocates on its own schedule.
    std::uint64_t allocations = 0;
    std::uint64_t driverAllocations = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        // The clock and the allocation snapshot cover Update and Render alone. The library's own
        // time column covers the whole loop body, glFinish included, so it can be well above
        // cpu_ms_per_frame.
        const auto start = std::chrono::steady_clock::now();
        const auto before = Bench::AllocationCount();
        scene.Update(time += 1.0f / 60.0f);
        stats = renderer->Render(scene.World, scene.View, scene.Items, time);
        allocations += Bench::AllocationCount() - before;
        cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto beforeFinish = Bench::AllocationCount();
        glFinish(); // llvmpipe rasterises here; kept out of the CPU figure above
        driverAllocations += Bench::AllocationCount() - beforeFinish;
    }
    const double frames = static_cast<double>(state.iterations());
    // These four counts come from the last rendered frame and are not averages, unlike the
    // per-frame figures below.
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["material_binds"] = stats.MaterialBinds;
    state.counters["drawn_items"] = stats.DrawnItems;
    state.counters["particles"] = stats.Particles;
    // Seconds to milliseconds per frame: 0.6 s over 300 frames gives 2 ms.
    state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["driver_allocs_in_finish"] = static_cast<double>(driverAllocations) / frames;
}
// A fixed iteration count means each run measures the same 5 simulated seconds after warm-up,
// whatever the speed of the machine.
BENCHMARK(BM_RenderBusyFrameOffscreen)->Unit(benchmark::kMillisecond)->Iterations(300);

// Creates no window or renderer, so it measures only Update: property writes, line ends and the
// particle simulation.
void BM_SimulateBusySceneHeadless(benchmark::State& state) {
    BusyScene scene;
    float time = 0.0f;
    scene.Update(time); // first values in each block
    // Taken after the scene is built and updated once, so set-up allocations stay out of the
    // result.
    const auto allocationsBefore = Bench::AllocationCount();
    for (auto _ : state) {
        scene.Update(time += 1.0f / 60.0f);
    }
    state.counters["allocs_per_frame"] = static_cast<double>(Bench::AllocationCount() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulateBusySceneHeadless)->Unit(benchmark::kMicrosecond);

} // namespace

// Expands to main(), so this benchmark is built as a program of its own.
BENCHMARK_MAIN();

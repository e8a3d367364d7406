// Wet, shocked and dissolving enemies headless: 8 enemies leave puddles from the pool on flat
// ground, blink their electric shells and dissolve their bodies, every frame. Puddles live 3 s, so
// after the warm-up the pool hands out returned ones and the frame should allocate nothing.
#include "bench/components/ComponentRigs.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderScene.h"
#include "game/enemies/Registration.h"
#include "game/enemies/fx/DissolveEnemyFX.h"
#include "game/enemies/fx/ElectricityEnemyFX.h"
#include "game/enemies/fx/WaterEnemyFX.h"
#include "game/fx/Registration.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingExt.h"

#include <string>
#include <vector>

namespace {

using namespace ComponentBench;

// Shares its name with the game's Enemies namespace. Lookup of a name before :: ignores variables,
// so Enemies::RegisterTypes still finds the namespace.
constexpr int Enemies = 8;

// Returns comma-separated scene objects without the enclosing array, as LoadScene expects. The
// ground box is 1 high and centred at -0.5, so its top lies at height 0, under the enemies.
std::string EnemyObjects() {
    std::string objects =
        R"({"name": "Pools", "components": [{"type": "GenericPooler"}, {"type": "DynamicObjectsHandler"}]},
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "_size": [40, 1, 40]}]})";
    for (int i = 0; i < Enemies; ++i) {
        // The name is also the start of the renderer paths below, such as "Enemy3/Shock/Shell",
        // and the benchmark finds the objects by it, so all of these must change together.
        const std::string name = "Enemy" + std::to_string(i);
        // Places the enemies 2 apart along x: i * 2 - 8 runs from -8 to 6, well inside the 40-wide
        // ground. The leading comma is right even for the first enemy, because two objects come
        // before it.
        objects += R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(i * 2 - Enemies) +
                   R"(, 0.5, 0], "components": [
            {"type": "MeshRenderer", "_mesh": "capsule", "_material": "materials/demo/lit_red.json"},
            {"type": "DissolveEnemyFX", "_renderer": ")" +
                   name + R"(", "_dissolveMaterial": "materials/demo/dissolve_dark.json", "_duration": 30}],
          "children": [
            {"name": "Wet", "components": [{"type": "WaterEnemyFX", "_waterPoolFX": "templates/fx/WaterPuddle.json"}]},
            {"name": "Shock", "components": [{"type": "ElectricityEnemyFX", "_renderer": ")" +
                   name + R"(/Shock/Shell"}],
             "children": [{"name": "Shell", "components": [{"type": "MeshRenderer", "_mesh": "capsule",
                           "_material": "materials/demo/glow_electric.json"}]}]}]})";
    }
    return objects;
}

void BM_EnemyEffectsFrame(benchmark::State& state) {
    ResetWorld();
    // The scene text names these game types, so they are registered after the world reset and
    // before LoadScene reads it.
    FX::RegisterTypes();
    Levels::DynamicObjectsHandler::RegisterType();
    Enemies::RegisterTypes();
    Engine::DisposableGroup services;
    Engine::Physics::PhysicsScene::Install(services, Engine::Physics::PhysicsSettings{});
    Engine::Render::RenderScene::Install(services);
    Engine::Scene* scene = LoadScene(EnemyObjects());
    if (scene == nullptr) {
        state.SkipWithError("the enemy effects scene did not load");
        return;
    }
    Engine::World::Step(FrameDt); // colliders in the world
    // As a level pre-warms its pools: more puddles than live at once (8 enemies x 3 s / 0.3 s).
    const auto puddle =
        Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/fx/WaterPuddle.json");
    // Returning here, before the timed loop, is what the library requires after SkipWithError.
    if (!puddle) {
        state.SkipWithError(puddle.Error().c_str());
        return;
    }
    // At most about 80 puddles live at once, so 100 leaves some 20 spare. The template path must
    // match _waterPoolFX in the scene text, or the warmed pool is not the one the effects draw
    // from.
    Pooling::PoolingExt::SustainPool(puddle.Value(), 100, glm::vec3(0.0f, -50.0f, 0.0f));
    for (int i = 0; i < Enemies; ++i) {
        const std::string name = "Enemy" + std::to_string(i);
        // The results of Find and GetComponent are used unchecked, so every path and component
        // here must exist in EnemyObjects.
        scene->Find(name + "/Wet")->GetComponent<Enemies::FX::WaterEnemyFX>()->Play();
        scene->Find(name + "/Shock")->GetComponent<Enemies::FX::ElectricityEnemyFX>()->Play();
        scene->Find(name)->GetComponent<Enemies::FX::DissolveEnemyFX>()->Play();
    }
    // The frame number is ignored because the effects run by themselves once played. The warm-up
    // of 600 frames at 1/60 s lasts 10 s, over three puddle lifetimes, so reuse has begun before
    // timing starts.
    MeasureFrames(state, [](int) { Engine::World::Step(FrameDt); });
    // Read before the world is reset, while the scene's handler still exists. Without an instance
    // the counter reports 0.
    const Levels::DynamicObjectsHandler* level = Levels::DynamicObjectsHandler::Instance();
    state.counters["puddles_made"] = level != nullptr ? level->Count() : 0;
    Engine::World::Reset();
}
BENCHMARK(BM_EnemyEffectsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

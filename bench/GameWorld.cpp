/*
 * Builds the game's service set for a benchmark, with no window opened here and no sound device.
 * The asset roots and types come first, then the update systems, then the services, which join the
 * caller's group and depend on it staying alive. The physics layers are loaded last and applied to
 * the installed physics scene.
 */
#include "bench/GameWorld.h"

#include "app/Wiring.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/audio/AudioScene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/physics/PhysicsLayerSettings.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/render/RenderScene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasSystem.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"

namespace Bench {

bool StartGameWorld(Engine::DisposableGroup& services) {
    Engine::Data::AssetDatabase::SetRoot(SH_ASSET_ROOT);
    Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
    App::RegisterTypes();
    // Both systems are reset before either is initialised, so Init doesn't build on what an
    // earlier call in the process left.
    UpdateSys::UpdateSystem::Reset();
    UpdateSys::TickUpdateSystem::Reset();
    UpdateSys::UpdateSystem::Init();
    UpdateSys::TickUpdateSystem::Init();
    Engine::Physics::PhysicsScene::Install(services);
    Engine::Navigation::NavigationScene::Install(services);
    Engine::Render::RenderScene::Install(services);
    Engine::Tween::Install(services);
    Engine::Animation::AnimationStage::Install(services);
    Engine::Ragdoll::RagdollStage::Install(services);
    Engine::UI::CanvasSystem::Install(services);
    Engine::Audio::AudioSceneSettings audio;
    audio.OpenDevice = false;
    Engine::Audio::AudioScene::Install(services, audio);
    const auto layers =
        Engine::Data::AssetDatabase::Load<Engine::Physics::PhysicsLayerSettings>("physics/Layers.json");
    // False when the layer file doesn't load or can't be applied; the services installed above
    // stay in the group either way.
    return layers && layers.Value()->Apply(Engine::Physics::PhysicsScene::Layers());
}

} // namespace Bench

/*
 * Connects the game's modules to the engine in two steps: one function makes their types known,
 * the other puts the services in place and queues the work that has to wait. What InstallServices
 * sets up directly happens during the call; what it hands to Engine::Startup runs before or after
 * the first scene, depending on the When value. Services that are given the lifetime group belong
 * to it, so the caller's group decides how long they run. The debug panel joins them when
 * SH_DEBUG_PANEL is set at build time.
 */
#include "app/Wiring.h"

#include "app/demos/AudioDemo.h"
#include "app/demos/CharactersDemo.h"
#include "app/demos/CoreDemo.h"
#include "app/demos/EnemiesDemo.h"
#include "app/demos/ModelsDemo.h"
#include "app/demos/PhysicsDemo.h"
#include "app/demos/RenderDemo.h"
#include "app/demos/RigDemo.h"
#include "app/demos/UiDemo.h"
#include "engine/animation/AnimationStage.h"
#include "engine/animation/Registration.h"
#include "engine/animation/ragdoll/RagdollStage.h"
#include "engine/animation/ragdoll/Registration.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/Registration.h"
#include "engine/camerarig/Registration.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/navigation/NavigationScene.h"
#include "engine/navigation/Registration.h"
#include "engine/physics/PhysicsLayerSettings.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Registration.h"
#include "engine/render/Registration.h"
#include "engine/render/RenderScene.h"
#include "engine/spline/Registration.h"
#include "engine/tween/Registration.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Registration.h"
#include "game/analytics/Registration.h"
#include "game/analytics/SocialSdkIntegration.h"
#include "game/audio/Registration.h"
#include "game/core/TickUpdateSystem.h"
#if SH_DEBUG_PANEL
#include "engine/debugpanel/DebugPanel.h"
#include "game/debug/DebugPanelEntries.h"
#endif
#include "game/core/UpdateSystem.h"
#include "game/data/Registration.h"
#include "game/enemies/Registration.h"
#include "game/environment/Registration.h"
#include "game/fx/Registration.h"
#include "game/hands/Registration.h"
#include "game/leaderboard/Registration.h"
#include "game/levels/Registration.h"
#include "game/player/Registration.h"
#include "game/player/camera/Registration.h"
#include "game/pooling/Registration.h"
#include "game/profile/PlayerProfile.h"
#include "game/screens/Registration.h"
#include "game/tutorials/Registration.h"
#include "game/ui/Registration.h"
#include "game/ui/ResolutionDetector.h"
#include "game/ui/rateus/Registration.h"
#include "game/ui/settings/Registration.h"
#include "game/utility/MaterialBlockLookup.h"
#include "game/utility/Registration.h"

namespace App {

namespace {
// The name under which InstallServices asks the asset database for the physics layer settings.
constexpr const char* LayersAsset = "physics/Layers.json";
} // namespace

// Calls each module's registration by name, since nothing here finds modules by itself: a new
// module with component or asset types needs its own line. The demo components are registered in
// every build, with no switch around them.
void RegisterTypes() {
    // Engine modules.
    Engine::Physics::RegisterTypes();
    Engine::Navigation::RegisterTypes();
    Engine::Render::RegisterTypes();
    Engine::Animation::RegisterTypes();
    Engine::Ragdoll::RegisterTypes();
    Engine::Spline::RegisterTypes();
    Engine::CameraRig::RegisterTypes();
    Engine::UI::RegisterTypes();
    Engine::Tween::RegisterTypes();
    Engine::Audio::RegisterTypes();
    // Game areas.
    Utility::RegisterTypes();
    Pooling::RegisterTypes();
    Data::RegisterTypes();
    Enemies::RegisterTypes();
    Envirnoment::RegisterTypes();
    FX::RegisterTypes();
    Audio::RegisterTypes();
    UI::RegisterTypes();
    // The settings types, like the player's camera types further down, have a function of their
    // own beside their namespace's RegisterTypes, so both calls are needed.
    UI::RegisterSettingsTypes();
    UI::RateUs::RegisterTypes();
    UI::Screens::RegisterTypes();
    Levels::RegisterTypes();
    Player::RegisterTypes();
    Player::RegisterCameraTypes();
    Hands::RegisterTypes();
    Tutorials::RegisterTypes();
    UI::Leaderboard::RegisterTypes();
    Analytics::RegisterTypes();
    // The demo scenes' own components.
    Demos::RegisterCoreDemo();
    Demos::RegisterRenderDemo();
    Demos::RegisterPhysicsDemo();
    Demos::RegisterRigDemo();
    Demos::RegisterAudioDemo();
    Demos::RegisterUiDemo();
    Demos::RegisterCharactersDemo();
    Demos::RegisterModelsDemo();
    Demos::RegisterEnemiesDemo();
}

// The group passed in must outlive the start-up hooks: the audio hook keeps a reference to it and
// uses it after this function has returned.
void InstallServices(Engine::DisposableGroup& lifetime) {
    using Engine::Startup::When;
    // What the build generates (the sound set) is read from the build folder, after the asset root.
    Engine::Data::AssetDatabase::SetGeneratedRoot(SH_GENERATED_ASSETS_DIR);
    // Each service has its own frame stage (engine/core/FrameStage.h), so their order here is free.
    Engine::Physics::PhysicsScene::Install(lifetime);
    // Enemies' ragdolls and armour pieces leave each other alone: the crowd keeps enemies apart,
    // and a character's own limbs pushing on each other only shake it (and cost the most).
    if (const auto layers =
            Engine::Data::AssetDatabase::Load<Engine::Physics::PhysicsLayerSettings>(LayersAsset)) {
        layers.Value()->Apply(Engine::Physics::PhysicsScene::Layers());
    } else {
        // A layer file that can't be loaded doesn't stop the start-up. The game goes on with the
        // physics layers as they were, without the exceptions described above, and this log line
        // is the sign of it.
        Engine::Log::Error("Physics layers not set: {}", layers.Error());
    }
    Engine::Navigation::NavigationScene::Install(lifetime);
    Engine::Tween::Install(lifetime);
    Engine::Ragdoll::RagdollStage::Install(lifetime);
    Engine::Animation::AnimationStage::Install(lifetime);
    Engine::Render::RenderScene::Install(lifetime);
    Engine::UI::CanvasSystem::Install(lifetime);
#if SH_DEBUG_PANEL
    // The headers for these two calls are included under the same switch at the top; keep both
    // conditions alike or the build breaks.
    Engine::DebugPanel::Panel::Install(lifetime);
    Debug::RegisterPanelEntries(lifetime);
#endif
    // The audio device opens once the display mode is known (headless runs stay silent).
    Engine::Startup::Add(When::BeforeFirstScene, "AudioScene", [&lifetime] {
        // The scene is installed in headless runs too; OpenDevice is the one setting that differs,
        // so code that uses the audio scene finds it in either mode.
        Engine::Audio::AudioSceneSettings settings;
        settings.OpenDevice = !Engine::Audio::AudioScene::RunsHeadless();
        Engine::Audio::AudioScene::Install(lifetime, settings);
    });
    // These hooks wait for the first scene to be there. They capture nothing, so unlike the audio
    // hook they don't depend on the group.
    Engine::Startup::Add(When::AfterFirstScene, "UpdateSystem", [] { UpdateSys::UpdateSystem::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "TickUpdateSystem",
                         [] { UpdateSys::TickUpdateSystem::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "ResolutionDetector", [] { UI::ResolutionDetector::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "MaterialBlockLookup",
                         [] { Utility::MaterialBlockLookup::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "SocialSdk",
                         [] { Integration::SocialSdkIntegration::Initialize(); });
    Profile::PlayerProfile::Install(); // loads before the first scene, saves on focus loss and pause
    // Neither the profile nor the scene source is given the group, so unlike the services above
    // they aren't owned by it.
    Engine::Data::InstallSceneSource();
}

} // namespace App

#include "app/Wiring.h"

#include "app/demos/AudioDemo.h"
#include "app/demos/CharactersDemo.h"
#include "app/demos/CoreDemo.h"
#include "app/demos/PhysicsDemo.h"
#include "app/demos/RenderDemo.h"
#include "app/demos/RigDemo.h"
#include "app/demos/UiDemo.h"
#include "engine/animation/AnimationRegistration.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/core/Application.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/RenderTypes.h"
#include "engine/spline/PathFollower.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/fx/FxTypes.h"
#include "game/levels/DynamicObjectsHandler.h"
#include "game/pooling/PoolingTypes.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ResolutionDetector.h"
#include "game/utility/MaterialBlockLookup.h"
#include "game/utility/UtilityTypes.h"

namespace App {

void RegisterTypes() {
    Engine::Animation::RegisterTypes();
    Engine::Spline::RegisterTypes();
    Engine::CameraRig::RegisterTypes();
    Utility::RegisterTypes();
    Pooling::RegisterTypes();
    FX::RegisterTypes();
    Levels::DynamicObjectsHandler::RegisterType();
    Demos::RegisterCoreDemo();
    Demos::RegisterUiDemo(); // the canvas components, the interface widgets and the demo_ui scene's parts
    Demos::RegisterAudioDemo();
    Demos::RegisterPhysicsDemo();
    Engine::Render::RegisterTypes();
    Demos::RegisterRenderDemo();
    Demos::RegisterCharactersDemo();
    Demos::RegisterRigDemo();
}

void InstallServices() {
    using Engine::Startup::When;
    Engine::Startup::Add(When::AfterFirstScene, "UpdateSystem", [] { UpdateSys::UpdateSystem::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "TickUpdateSystem",
                         [] { UpdateSys::TickUpdateSystem::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "ResolutionDetector", [] { UI::ResolutionDetector::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "MaterialBlockLookup",
                         [] { Utility::MaterialBlockLookup::Init(); });
    Profile::PlayerProfile::Install(); // loads before the first scene, saves on focus loss and pause
    Engine::Data::InstallSceneSource();
}

} // namespace App

#include "app/Wiring.h"

#include "app/demos/CoreDemo.h"
#include "engine/camerarig/CameraBrain.h"
#include "engine/core/Application.h"
#include "engine/data/SceneLoader.h"
#include "engine/spline/PathFollower.h"
#include "game/core/TickUpdateSystem.h"
#include "game/core/UpdateSystem.h"
#include "game/profile/PlayerProfile.h"
#include "game/ui/ResolutionDetector.h"

namespace App {

void RegisterTypes() {
    Demos::RegisterCoreDemo();
}

void InstallServices() {
    using Engine::Startup::When;
    Engine::Startup::Add(When::AfterFirstScene, "UpdateSystem", [] { UpdateSys::UpdateSystem::Init(); });
    Engine::Startup::Add(When::AfterFirstScene, "TickUpdateSystem",
                         [] { UpdateSys::TickUpdateSystem::Init(); });
    Profile::PlayerProfile::Install(); // loads before the first scene, saves on focus loss and pause
    Engine::Data::InstallSceneSource();
}

} // namespace App

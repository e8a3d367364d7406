#pragma once

namespace Engine::CameraRig {

// Registers VirtualCamera, TargetGroup and CameraBrain with the data registry.
void RegisterTypes();

} // namespace Engine::CameraRig

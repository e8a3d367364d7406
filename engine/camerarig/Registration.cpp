/*
 * Makes the camera components known to the data registry by name, and supplies the names of the
 * OffsetSpace values.
 */
#include "engine/camerarig/Registration.h"

#include "engine/camerarig/CameraBrain.h"
#include "engine/camerarig/TargetGroup.h"
#include "engine/camerarig/VirtualCamera.h"
#include "engine/data/Registry.h"
#include "engine/tween/EaseData.h"

#include <array>
#include <string_view>

template <>
struct Engine::Data::EnumNames<Engine::CameraRig::OffsetSpace> {
    // Listed in enumerator order, World = 0 and Target = 1; a new enumerator needs its name at the
    // matching position.
    static constexpr std::array<std::string_view, 2> Names{"World", "Target"};
};

namespace Engine::CameraRig {

void RegisterTypes() {
    Data::Registry::RegisterComponent<VirtualCamera>("VirtualCamera");
    Data::Registry::RegisterComponent<TargetGroup>("TargetGroup");
    Data::Registry::RegisterComponent<CameraBrain>("CameraBrain");
}

} // namespace Engine::CameraRig

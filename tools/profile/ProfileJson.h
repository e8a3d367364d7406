#pragma once
// PlayerData as JSON for testers and support: every field under its stored name, in file order.
#include "engine/core/Result.h"
#include "game/profile/PlayerData.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ProfileTool {

nlohmann::ordered_json ToJson(const Profile::PlayerData& data);

// A failure is one line.
using FromJsonResult = Engine::Result<Profile::PlayerData>;

// Fields not given keep their new-record values; unknown fields and wrong types are errors.
FromJsonResult FromJson(const nlohmann::json& json);

} // namespace ProfileTool

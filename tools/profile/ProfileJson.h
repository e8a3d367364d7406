#pragma once
// PlayerData as JSON for testers and support: every field under its stored name, in file order.
#include "game/profile/PlayerData.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ProfileTool {

nlohmann::ordered_json ToJson(const Profile::PlayerData& data);

struct FromJsonResult {
    std::optional<Profile::PlayerData> Value;
    std::string Error; // one line, set when Value is empty
};

// Fields not given keep their new-record values; unknown fields and wrong types are errors.
FromJsonResult FromJson(const nlohmann::json& json);

} // namespace ProfileTool

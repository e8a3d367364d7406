#pragma once
#include <string>
#include <typeinfo>

namespace Engine {

// The unqualified name of a type ("LevelManager" for Levels::LevelManager), as log lines show it.
const std::string& ShortTypeName(const std::type_info& type);

} // namespace Engine

#pragma once
// The application identifier (the store id, "com.company.game") and where lasting files live.
#include "engine/core/Result.h"

#include <string>
#include <string_view>

namespace Engine::Platform {

// Letters, digits, '.' and '_' only, and not empty.
bool IsValidIdentifier(std::string_view identifier);
// Sets Application::Identifier when valid; otherwise logs an error, keeps the old one and
// returns false.
bool ApplyIdentifier(std::string_view identifier);

// The persistent data path, ending with a '/': `overrideDir` (the --data-dir option) when given,
// created if missing; otherwise SDL's preference path for organisation and application. Sets
// Application::PersistentDataPath on success.
Result<std::string> ResolveDataPath(std::string_view organisation, std::string_view application,
                                    std::string_view overrideDir = {});

} // namespace Engine::Platform

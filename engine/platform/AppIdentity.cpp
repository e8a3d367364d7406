/*
 * Checks and sets the application identifier, and settles the directory for lasting files. Both
 * setters change Application only after their checks pass, so a failure leaves the earlier value
 * in place.
 */
#include "engine/platform/AppIdentity.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Engine::Platform {

bool IsValidIdentifier(std::string_view id) {
    // Explicit ASCII ranges keep the answer independent of the locale; "com.my-game" fails on its
    // hyphen.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_';
    });
}

bool ApplyIdentifier(std::string_view id) {
    if (!IsValidIdentifier(id)) {
        Log::Error(
            "Application identifier '{}' is not valid: use letters, digits, '.' and '_' only; keeping '{}'",
            id, Application::Identifier());
        return false;
    }
    Application::SetIdentifier(std::string(id));
    return true;
}

Result<std::string> ResolveDataPath(std::string_view organisation, std::string_view application,
                                    std::string_view overrideDir) {
    using R = Result<std::string>;
    std::string path;
    if (!overrideDir.empty()) {
        std::error_code ec;
        const std::filesystem::path dir(overrideDir);
        std::filesystem::create_directories(dir, ec);
        // An existing directory is no error for create_directories, so repeated runs pass. The
        // second test catches a path that exists as something else, where `ec` may be unset.
        if (ec || !std::filesystem::is_directory(dir)) {
            return R::Failure("data directory '" + std::string(overrideDir) +
                              "' cannot be used: " + (ec ? ec.message() : std::string("not a directory")));
        }
        path = std::string(overrideDir);
    } else {
        char* pref = SDL_GetPrefPath(std::string(organisation).c_str(), std::string(application).c_str());
        if (pref == nullptr) {
            return R::Failure(std::string("no preference path from SDL: ") + SDL_GetError());
        }
        path = pref;
        // SDL allocated the string; it is freed only after `path` holds a copy.
        SDL_free(pref);
    }
    if (path.back() != '/') {
        path += '/';
    }
    // Must come before the return, which moves `path` away.
    Application::SetPersistentDataPath(path);
    return R::Success(std::move(path));
}

} // namespace Engine::Platform

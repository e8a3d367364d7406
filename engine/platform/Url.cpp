/*
 * OpenUrl checks the link's scheme first, then hands it to the replacement opener or, without one,
 * to SDL. The result tells a refused link from one the opener failed on.
 */
#include "engine/platform/Url.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

namespace Engine::Platform {
namespace {

UrlOpener g_opener = nullptr;

bool SdlOpen(const char* url) {
    if (SDL_OpenURL(url) != 0) {
        Log::Warning("OpenUrl: the system could not open '{}': {}", url, SDL_GetError());
        return false;
    }
    return true;
}

bool StartsWithScheme(std::string_view url, std::string_view scheme) {
    // std::equal reads as many characters from url as the scheme has, so a shorter url must stop
    // here.
    if (url.size() < scheme.size()) {
        return false;
    }
    // Schemes compare without regard to case ("HTTPS:" is https).
    return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

bool IsAllowedUrl(std::string_view url) {
    // The opener gets a C string, which would end at an embedded null and differ from the text
    // checked here.
    if (url.find('\0') != std::string_view::npos) {
        return false;
    }
    return StartsWithScheme(url, "market:") || StartsWithScheme(url, "https:");
}

OpenUrlResult OpenUrl(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("OpenUrl: refused '{}': only market: and https: links are opened", url);
        return OpenUrlResult::Refused;
    }
    // A string_view need not end in a null, so the opener gets a terminated copy.
    const std::string text(url);
    const bool opened = g_opener != nullptr ? g_opener(text.c_str()) : SdlOpen(text.c_str());
    return opened ? OpenUrlResult::Opened : OpenUrlResult::Failed;
}

void SetUrlOpener(UrlOpener opener) {
    g_opener = opener;
}

} // namespace Engine::Platform

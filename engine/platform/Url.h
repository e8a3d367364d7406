#pragma once
// Opening links. Only the schemes the game uses are opened: "market:" (the store page) and
// "https:". Anything else is refused with a warning and never reaches the system, so a link from
// data can't start a file or another program.
#include <string>
#include <string_view>

namespace Engine::Platform {

enum class OpenUrlResult { Opened, Refused, Failed };

bool IsAllowedUrl(std::string_view url);
OpenUrlResult OpenUrl(std::string_view url);

// Replaces the system opener (SDL_OpenURL); tests count calls with it. Null restores SDL.
// Returns true when the link was opened.
using UrlOpener = bool (*)(const char* url);
void SetUrlOpener(UrlOpener opener);

} // namespace Engine::Platform

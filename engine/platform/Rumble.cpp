/*
 * Start brings up SDL's controller and haptic subsystems, looks for a device and gives Haptics the
 * Play callback; from then on pulses arrive at Play. Stop undoes this in reverse. The device
 * pointers are owned here and stay open between the two calls.
 */
#include "engine/platform/Rumble.h"

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

#include <SDL.h>
#include <algorithm>

namespace Engine::Platform::Rumble {
namespace {

SDL_GameController* g_controller = nullptr;
SDL_Haptic* g_haptic = nullptr;
bool g_started = false;

// Strength is clamped to 0..1 and a negative duration becomes 0, since the cast to unsigned would
// turn it into a huge one. A controller takes a 16-bit level for both motors: 0.5 gives 32767.
void Play(float strength, int milliseconds) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    const auto duration = static_cast<Uint32>(std::max(milliseconds, 0));
    if (g_controller != nullptr) {
        const auto level = static_cast<Uint16>(s * 65535.0f);
        SDL_GameControllerRumble(g_controller, level, level, duration);
    } else if (g_haptic != nullptr) {
        SDL_HapticRumblePlay(g_haptic, s, duration);
    }
}

} // namespace

bool Start() {
    // The flag keeps repeated calls from initialising the subsystems twice. It stays set when no
    // device is found, so a later Start only searches again.
    if (!g_started) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
            Log::Info("no rumble: {}", SDL_GetError());
            return false;
        }
        g_started = true;
    }
    for (int i = 0; i < SDL_NumJoysticks() && g_controller == nullptr; ++i) {
        if (SDL_IsGameController(i) == SDL_FALSE) {
            continue;
        }
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c != nullptr && SDL_GameControllerHasRumble(c) == SDL_TRUE) {
            g_controller = c;
        } else if (c != nullptr) {
            // Opened only to ask about rumble, so it is closed before trying the next.
            SDL_GameControllerClose(c);
        }
    }
    if (g_controller == nullptr) {
        for (int i = 0; i < SDL_NumHaptics() && g_haptic == nullptr; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // SDL needs a successful rumble init before SDL_HapticRumblePlay works, so a device
            // failing it is passed over.
            if (h != nullptr && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                g_haptic = h;
            } else if (h != nullptr) {
                SDL_HapticClose(h);
            }
        }
    }
    if (!HasDevice()) {
        return false;
    }
    Haptics::SetRumble(&Play);
    return true;
}

void Stop() {
    // The callback goes first, so no pulse is sent to a device that is being closed.
    Haptics::SetRumble(nullptr);
    if (g_controller != nullptr) {
        SDL_GameControllerClose(g_controller);
        g_controller = nullptr;
    }
    if (g_haptic != nullptr) {
        SDL_HapticClose(g_haptic);
        g_haptic = nullptr;
    }
    // Devices are closed before their subsystems quit.
    if (g_started) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
        g_started = false;
    }
}

bool HasDevice() {
    return g_controller != nullptr || g_haptic != nullptr;
}

} // namespace Engine::Platform::Rumble

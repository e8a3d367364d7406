/*
 * Keeps one shared state behind free functions: each pulse checks the disabled flag, then counts,
 * then calls the rumble callback if one is set.
 */
#include "engine/platform/Haptics.h"

namespace Engine::Haptics {
namespace {
struct State {
    bool Disabled = false;
    int Pulses = 0;
    RumbleFn Rumble = nullptr;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void SetDisabled(bool disabled) {
    S().Disabled = disabled;
}
bool IsDisabled() {
    return S().Disabled;
}

void MediumPulse() {
    if (S().Disabled) {
        return;
    }
    // Counted before the callback check, so the count rises with or without a device.
    ++S().Pulses;
    if (S().Rumble != nullptr) {
        S().Rumble(0.5f, 40);
    }
}

int PulseCount() {
    return S().Pulses;
}
void ResetCount() {
    S().Pulses = 0;
}
void SetRumble(RumbleFn rumble) {
    S().Rumble = rumble;
}

} // namespace Engine::Haptics

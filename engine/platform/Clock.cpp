/*
 * Returns the Unix time from a replaceable function, or from the system clock while that function
 * is null.
 */
#include "engine/platform/Clock.h"

#include <chrono>

namespace Engine::Platform {
namespace {
UnixClock g_clock = nullptr;
} // namespace

std::int64_t UnixTimeSeconds() {
    if (g_clock != nullptr) {
        return g_clock();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast drops the fraction: 12.9 s gives 12.
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

void SetUnixClock(UnixClock clock) {
    g_clock = clock;
}

} // namespace Engine::Platform

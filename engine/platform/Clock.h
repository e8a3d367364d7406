#pragma once
// Wall-clock time for what must survive a restart (a cancel's time kept in the profile), unlike
// game time, which starts at zero every run.
#include <cstdint>

namespace Engine::Platform {

// Now, in whole seconds since the Unix epoch (UTC).
std::int64_t UnixTimeSeconds();

// Replaces the system clock; tests set the time with it. Null restores the system clock.
using UnixClock = std::int64_t (*)();
void SetUnixClock(UnixClock clock);

} // namespace Engine::Platform

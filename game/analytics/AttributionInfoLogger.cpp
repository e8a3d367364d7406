/*
 * Reports whether an app token is set, then the version constant; it only writes to the log.
 */
#include "game/analytics/AttributionInfoLogger.h"

#include "engine/core/Log.h"

namespace Integration {

void AttributionInfoLogger::Start() {
    Engine::Log::Info("[{} Info] Enabled: {}", SdkName, SdkEnabled() ? "True" : "False");
    Engine::Log::Info("[{} Info] Version: {}", SdkName, SdkVersion);
}

} // namespace Integration

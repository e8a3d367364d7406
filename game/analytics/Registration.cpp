/*
 * Makes the analytics components known to the data registry, each under a fixed text name.
 */
#include "game/analytics/Registration.h"

#include "engine/data/Registry.h"
#include "game/analytics/AnalyticsServiceIntegration.h"
#include "game/analytics/AnalyticsTracker.h"
#include "game/analytics/AttributionInfoLogger.h"
#include "game/analytics/JsonLinesAnalyticsSender.h"
#include "game/analytics/LogAnalyticsSender.h"

namespace Analytics {

void RegisterTypes() {
    using Engine::Data::Registry;
    // The name is spelled out separately from the C++ type, so renaming a class leaves its
    // registered name as it was.
    Registry::RegisterComponent<AnalyticsTracker>("AnalyticsTracker");
    Registry::RegisterComponent<JsonLinesAnalyticsSender>("JsonLinesAnalyticsSender");
    Registry::RegisterComponent<LogAnalyticsSender>("LogAnalyticsSender");
    // Registered without the Integration namespace in its name.
    Registry::RegisterComponent<Integration::AnalyticsServiceIntegration>("AnalyticsServiceIntegration");
    Registry::RegisterComponent<Integration::AttributionInfoLogger>("AttributionInfoLogger");
}

} // namespace Analytics

/*
 * Marks the service as initialised on the first Awake of the process and logs that once. The flag
 * is shared by all instances, so later ones return without a log line.
 */
#include "game/analytics/AnalyticsServiceIntegration.h"

#include "engine/core/Log.h"
#include "game/utility/EngineExt.h"

namespace Integration {

namespace {
bool initialized = false;
} // namespace

bool AnalyticsServiceIntegration::ServiceInitialized() {
    return initialized;
}

void AnalyticsServiceIntegration::ResetForTests() {
    initialized = false;
}

void AnalyticsServiceIntegration::Awake() {
    if (initialized) {
        return;
    }
    initialized = true;
    // Both keys are needed: one alone is logged as no keys set.
    const bool keyed = !_gameKey.empty() && !_secretKey.empty();
    Engine::Log::Info("{}game analytics service initialised ({})", Utility::EngineExt::ComponentName(*this),
                      keyed ? "keys set" : "no keys set: events stay with the game's own senders");
}

} // namespace Integration

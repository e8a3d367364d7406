/*
 * Keeps a process-wide flag so that the start-up step takes effect, and is logged, only once until
 * the flag is reset.
 */
#include "game/analytics/SocialSdkIntegration.h"

#include "engine/core/Log.h"

namespace Integration {

namespace {
bool initialized = false;
} // namespace

void SocialSdkIntegration::Initialize() {
    if (initialized) {
        return;
    }
    initialized = true;
    Engine::Log::Info("SocialSdkIntegration:: social platform initialised with default settings");
}

bool SocialSdkIntegration::Initialized() {
    return initialized;
}

void SocialSdkIntegration::ResetForTests() {
    initialized = false;
}

} // namespace Integration

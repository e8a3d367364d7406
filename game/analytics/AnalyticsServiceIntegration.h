#pragma once
// Starts the game-analytics service when created: its one initialisation, once per process (a
// second integration, or a scene reload, finds it started). The service's keys are settings of
// this component; the log says whether they are set, never what they are.
#include "engine/core/Component.h"

#include <string>

namespace Integration {

class AnalyticsServiceIntegration : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_gameKey", &AnalyticsServiceIntegration::_gameKey)
            .Field("_secretKey", &AnalyticsServiceIntegration::_secretKey);
    }

    static bool ServiceInitialized();
    // For tests: as if the process had just started.
    static void ResetForTests();

private:
    void Awake() override;

    std::string _gameKey;
    std::string _secretKey;
};

} // namespace Integration

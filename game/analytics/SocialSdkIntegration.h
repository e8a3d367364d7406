#pragma once
// Starts the social platform with its default settings and no callbacks, once, after the first
// scene has loaded (a start-up hook the app's wiring registers; no game code calls it).
namespace Integration {

class SocialSdkIntegration {
public:
    // A second call does nothing.
    static void Initialize();
    static bool Initialized();
    // For tests: as if the process had just started.
    static void ResetForTests();
};

} // namespace Integration

#pragma once
// Engine test harness: a fresh world, scenes from files or JSON text, frames with a chosen delta.
#include "engine/core/Scene.h"
#include "engine/core/Subscription.h"
#include "engine/core/World.h"

#include <functional>
#include <string>

namespace TestHarness {

// Frees every scene, object and routine, resets time and the asset database, and installs the
// test's services (InstallService) afresh.
void ResetWorld();
// Installs a service for the running test (`TestHarness::InstallService(Engine::Tween::Install)`):
// now, and again after every ResetWorld(), so each world starts with fresh services. The harness
// owns what it installs and ends it when the test ends: no test's frame hooks run in another's.
void InstallService(std::function<void(Engine::DisposableGroup&)> install);
// The same for an Install(lifetime, settings...) function, with the settings it is given each time:
// `InstallService(PhysicsScene::Install, PhysicsSettings{})`.
template <typename... Params, typename... Args>
void InstallService(void (*install)(Engine::DisposableGroup&, Params...), Args... args) {
    InstallService(std::function<void(Engine::DisposableGroup&)>(
        [install, args...](Engine::DisposableGroup& lifetime) { install(lifetime, args...); }));
}
// Ends the test's services and forgets their installers; the test runner calls it after each test.
void EndServices();
// Builds a scene from JSON text and activates it; fails the test (and returns null) on bad data.
Engine::Scene* LoadSceneJson(const std::string& json, const std::string& name = "Test",
                             Engine::LoadSceneMode mode = Engine::LoadSceneMode::Additive);
// Loads a scene file through the scene manager (scenes/<name>.json under the asset root).
Engine::Scene* LoadSceneFile(const std::string& name,
                             Engine::LoadSceneMode mode = Engine::LoadSceneMode::Additive);
// Runs `frames` frames of `delta` seconds each.
void Step(int frames = 1, float delta = 1.0f / 60.0f);
// Runs frames until `seconds` of game time have passed.
void StepSeconds(float seconds, float delta = 1.0f / 60.0f);

} // namespace TestHarness

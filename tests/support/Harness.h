#pragma once
// Engine test harness: a fresh world, scenes from files or JSON text, frames with a chosen delta.
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <string>

namespace TestHarness {

// Frees every scene, object, routine and hook, and resets time and the asset database.
void ResetWorld();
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

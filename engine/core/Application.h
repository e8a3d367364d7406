#pragma once
// Process-wide application services: focus and pause streams, the persistent data path, the
// application identifier, and start-up hooks run around the first scene load.
#include "engine/core/Stream.h"

#include <functional>
#include <string>

namespace Engine::Application {

// true when the application gains focus, false when it loses it.
Stream<bool>& FocusChanged();
// true when the application is paused (backgrounded, minimised, closing), false when resumed.
Stream<bool>& PauseChanged();

// Where the profile and other lasting files live. The platform sets it at start-up.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);

const std::string& Identifier();
void SetIdentifier(std::string identifier);

// Quitting is requested by the platform (window closed) or by the game; the loop ends the frame.
void RequestQuit();
bool QuitRequested();
void ResetQuit();

} // namespace Engine::Application

namespace Engine::Startup {

enum class When { BeforeFirstScene, AfterFirstScene };

// Registers a hook. Register from the app's wiring, not from static objects: a static library
// drops object files nothing refers to, and their hooks with them.
// Hooks of one stage run in ascending `order`, then in registration order.
void Add(When when, std::string name, std::function<void()> hook, int order = 0);
// Runs the stage's hooks once; a second call does nothing.
void Run(When when);
bool HasRun(When when);
// Forgets which stages ran (hooks stay registered); for tests and restarts.
void ResetRun();

struct Hook {
    Hook(When when, std::string name, std::function<void()> hook, int order = 0) {
        Add(when, std::move(name), std::move(hook), order);
    }
};

} // namespace Engine::Startup

/*
 * Gives tests a fresh engine world, loads scenes into it and advances it frame by frame.
 * Installers are remembered in one function-local static, next to the group that owns what they
 * installed, so a world reset can clear that group and run the same installers again. Both scene
 * loaders go through the scene manager's source, which a JSON load replaces for its own duration.
 */
#include "tests/support/Harness.h"

#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>
#include <vector>

namespace TestHarness {

namespace {

struct TestServices {
    std::vector<std::function<void(Engine::DisposableGroup&)>> Installers;
    Engine::DisposableGroup Installed;
};

TestServices& Services() {
    static TestServices services;
    return services;
}

} // namespace

void ResetWorld() {
    // Services end before the world they were installed into, and the installers run last, in
    // registration order, against the new world and database.
    Services().Installed.Clear();
    Engine::World::Reset();
    Engine::Data::AssetDatabase::Reset();
    for (const auto& install : Services().Installers) {
        install(Services().Installed);
    }
}

void InstallService(std::function<void(Engine::DisposableGroup&)> install) {
    // Must come before the move on the next line, which empties the function.
    install(Services().Installed);
    Services().Installers.push_back(std::move(install));
}

void EndServices() {
    Services().Installed.Clear();
    Services().Installers.clear();
}

Engine::Scene* LoadSceneJson(const std::string& json, const std::string& name, Engine::LoadSceneMode mode) {
    Engine::Data::InstallSceneSource();
    const std::string text = json;
    Engine::SceneManager::SetSceneSource([text, name](const std::string& requested, Engine::Scene& scene) {
        if (requested != name) {
            return Engine::Result<void>::Failure("only '" + name + "' is known to this test");
        }
        return Engine::Data::LoadSceneText(text, name + ".json", scene);
    });
    Engine::Scene* scene = Engine::SceneManager::LoadScene(name, mode);
    // The JSON source answers to a single name, so the standard one goes back before any later
    // load.
    Engine::Data::InstallSceneSource();
    EXPECT_NE(scene, nullptr) << "scene '" << name << "' did not load";
    return scene;
}

Engine::Scene* LoadSceneFile(const std::string& name, Engine::LoadSceneMode mode) {
    Engine::Data::InstallSceneSource();
    Engine::Scene* scene = Engine::SceneManager::LoadScene(name, mode);
    EXPECT_NE(scene, nullptr) << "scene '" << name << "' did not load";
    return scene;
}

void Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) {
        Engine::World::Step(delta);
    }
}

void StepSeconds(float seconds, float delta) {
    // The small slack absorbs rounding in the summed frame times: 1 second at 1/60 ends after 60
    // frames even if the sum lands a hair below 1. The loop ends only if game time advances, so
    // delta must be above zero.
    const double end = Engine::Time::GameTime() + seconds - 1e-6;
    while (Engine::Time::GameTime() < end) {
        Engine::World::Step(delta);
    }
}

} // namespace TestHarness

/*
 * Loads one text into a fresh scene, as a template or as a scene file, steps the world two frames
 * and returns the first broken rule, or an empty string. Load errors of both kinds pass through
 * CheckRefusal. The final Reset runs on every path, so no scene carries over to the next input.
 */
#include "fuzz/scene/SceneInput.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Node.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/internal/TemplateBuilder.h"

namespace Fuzz {
namespace {

constexpr float FrameDelta = 1.0f / 60.0f;

std::string CheckRefusal(const std::string& error, const std::string& file) {
    if (error.empty()) {
        return "a refusal without a message";
    }
    if (error.find('\n') != std::string::npos) {
        return "a refusal of more than one line: " + error;
    }
    if (error.find(file) == std::string::npos) {
        return "a refusal that does not name " + file + ": " + error;
    }
    return {};
}

// Built without the asset database's cache, so each input is built, used and freed.
std::string LoadTemplate(const std::string& text, Engine::Scene& scene) {
    const std::string file = "templates/Fuzz.json";
    const Engine::Result<Engine::Data::Node> parsed = Engine::Data::ParseJson(text);
    const Engine::Data::Node* root = parsed ? parsed.Value().Get("root") : nullptr;
    // Text that doesn't parse, or has no object under "root", never reaches the builder and counts
    // as no problem.
    if (root == nullptr || !root->IsObject()) {
        return {};
    }
    auto built = Engine::Data::TemplateBuilder::Build(file, *root);
    if (!built) {
        return CheckRefusal(built.Error(), file);
    }
    const Engine::Data::Template& prototype = *built.Value();
    Engine::Data::Instantiate(prototype, nullptr, &scene);
    Engine::Data::Instantiate(prototype, nullptr, &scene);
    Engine::World::Step(FrameDelta);
    Engine::World::Step(FrameDelta);
    // `built` dies when this function returns, before the caller's own Reset, so leaving the
    // unloading to the caller would let the instances outlive the prototype.
    Engine::SceneManager::Reset(); // the instances go before their template
    return {};
}

std::string LoadScene(const std::string& text, Engine::Scene& scene) {
    const std::string file = "scenes/Fuzz.json";
    const Engine::Result<void> loaded = Engine::Data::LoadSceneText(text, file, scene);
    if (!loaded) {
        // Tested before the message, so leftover objects are reported even when the message is
        // malformed as well.
        if (scene.ObjectCount() != 0) {
            return "a refused scene left objects behind: " + loaded.Error();
        }
        return CheckRefusal(loaded.Error(), file);
    }
    Engine::World::Step(FrameDelta);
    Engine::World::Step(FrameDelta);
    return {};
}

} // namespace

std::string LoadSceneInput(const std::string& text) {
    Engine::Scene* scene = Engine::SceneManager::CreateScene("Fuzz");
    // A plain text search: a "root" nested deeper also selects the template path, where the lookup
    // at the top level finds nothing and the input ends without a problem.
    const std::string problem =
        text.find("\"root\"") != std::string::npos ? LoadTemplate(text, *scene) : LoadScene(text, *scene);
    Engine::SceneManager::Reset();
    return problem;
}

} // namespace Fuzz

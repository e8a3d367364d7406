/*
 * Holds the one mesh, its crowd and the list of enabled agents in a single static state, and
 * drives them from two hooks. Loading a scene bakes its surfaces, which install their mesh through
 * SetMesh; each navigation frame stage then runs Step over the registered agents. Replacing the
 * mesh rebuilds the crowd and raises the epoch, which makes agents treat their old handles as
 * void.
 */
#include "engine/navigation/NavigationScene.h"

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"

#include <filesystem>
#include <vector>

namespace Engine::Navigation {

namespace {

constexpr int MaxAgents = 128;
constexpr float MaxAgentRadius = 2.0f;

struct State {
    // The crowd refers to the mesh: it is declared after it so it goes first.
    std::unique_ptr<NavMesh> Mesh;
    std::unique_ptr<Crowd> AgentCrowd;
    ObjectId Owner;
    int Epoch = 0;
    // Not owned, and in no fixed order; each agent stores its own index here for quick removal.
    std::vector<NavMeshAgent*> Agents;
    // Scratch list for BakeSurfacesOf, refilled on each call; its pointers are not for use
    // afterwards.
    std::vector<NavMeshSurface*> Surfaces;
};

State& S() {
    static State state;
    return state;
}

// Each successful bake replaces the previous mesh, so with several enabled surfaces the last
// success wins.
void BakeSurfacesOf(Scene& scene) {
    auto& surfaces = S().Surfaces;
    surfaces.clear();
    for (GameObject* root : scene.RootObjects()) {
        root->GetComponentsInChildren(surfaces);
    }
    for (NavMeshSurface* surface : surfaces) {
        if (surface->IsActiveAndEnabled()) {
            surface->Bake();
        }
    }
}

} // namespace

void NavigationScene::Install(DisposableGroup& lifetime) {
    lifetime.Own(World::AddFrameHook(FrameStage::Navigation, [] { Step(Time::FixedDeltaTime()); }));
    lifetime.Own(SceneManager::SceneLoaded().Subscribe([](const SceneLoadedEvent& e) {
        if (e.LoadedScene != nullptr) {
            BakeSurfacesOf(*e.LoadedScene);
        }
    }));
}

NavMesh* NavigationScene::Mesh() {
    return S().Mesh.get();
}

Crowd* NavigationScene::AgentCrowd() {
    return S().AgentCrowd.get();
}

int NavigationScene::MeshEpoch() {
    return S().Epoch;
}

void NavigationScene::SetMesh(std::unique_ptr<NavMesh> mesh, ObjectId owner) {
    State& s = S();
    // The crowd refers to the old mesh, so it must go before the assignment below frees that mesh.
    s.AgentCrowd.reset();
    s.Mesh = std::move(mesh);
    s.Owner = owner;
    // Raised for a null mesh too, so handles into the dropped crowd stop matching.
    ++s.Epoch;
    if (s.Mesh != nullptr) {
        s.AgentCrowd = std::make_unique<Crowd>(*s.Mesh, MaxAgents, MaxAgentRadius);
    }
}

// The owner check matters when scenes change: a surface destroyed after another has installed its
// mesh must leave the newer one alone.
void NavigationScene::ClearMesh(ObjectId owner) {
    if (S().Owner == owner && S().Mesh != nullptr) {
        SetMesh(nullptr, {});
    }
}

std::string NavigationScene::CachePath(const std::string& sceneName) {
    const std::string& data = Application::PersistentDataPath();
    if (data.empty()) {
        return {};
    }
    // The scene name becomes a file name: nothing in it may climb out of the folder.
    std::string file(sceneName.empty() ? std::size_t{1} : sceneName.size(), '_');
    // The name starts as all underscores and only accepted characters are copied in, so "Level
    // 1/b" becomes "Level_1_b" and an empty name "_".
    for (std::size_t i = 0; i < sceneName.size(); ++i) {
        const char c = sceneName[i];
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        if (safe) {
            file[i] = c;
        }
    }
    std::filesystem::path path = std::filesystem::path(data) / "navmesh" / file;
    // Dots were replaced above, so this appends and never cuts a name: "v1.2" gives
    // "v1_2.navmesh".
    path.replace_extension(".navmesh");
    return path.string();
}

// Every agent joins or warps before the single update, so the crowd moves them all from current
// positions, and results are read only afterwards.
void NavigationScene::Step(float dt) {
    State& s = S();
    if (s.AgentCrowd == nullptr) {
        return;
    }
    Crowd& crowd = *s.AgentCrowd;
    for (NavMeshAgent* agent : s.Agents) {
        agent->BeforeCrowdStep(crowd);
    }
    crowd.Update(dt);
    for (NavMeshAgent* agent : s.Agents) {
        agent->AfterCrowdStep(crowd, dt);
    }
}

void NavigationScene::Register(NavMeshAgent& agent) {
    if (agent._registered) {
        return;
    }
    agent._registered = true;
    agent._sceneIndex = static_cast<int>(S().Agents.size());
    S().Agents.push_back(&agent);
}

void NavigationScene::Unregister(NavMeshAgent& agent) {
    if (!agent._registered) {
        return;
    }
    auto& agents = S().Agents;
    const auto index = static_cast<std::size_t>(agent._sceneIndex);
    // The last agent fills the gap, so removal needs no shifting: taking A from [A, B, C] leaves
    // [C, B] with C at index 0.
    agents[index] = agents.back();
    agents[index]->_sceneIndex = static_cast<int>(index);
    agents.pop_back();
    agent._registered = false;
    // Must follow the index write above, which hits this same agent when it is the last one.
    agent._sceneIndex = -1;
}

} // namespace Engine::Navigation

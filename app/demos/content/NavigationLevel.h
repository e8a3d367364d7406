#pragma once
// A navigation level built in code: a level-sized floor with crate obstacles and agents walking
// across it and back. Tests and benchmarks share it.
#include "engine/navigation/Crowd.h"

#include <vector>

namespace Demos {

struct NavigationLevelDef {
    float Size = 60.0f;
    // Obstacles on a grid, every Spacing units, each Obstacle units wide and tall.
    float Spacing = 8.0f;
    float Obstacle = 2.0f;
};

// Triangle soup of the floor and the obstacle boxes.
struct TriangleSoup {
    std::vector<glm::vec3> Vertices;
    std::vector<std::uint32_t> Indices;
    Engine::Navigation::BakeInput Input() const { return {Vertices, Indices}; }
};

TriangleSoup BuildNavigationLevel(const NavigationLevelDef& def = {});
// Adds an axis-aligned box (all six faces) to the soup.
void AddBox(TriangleSoup& soup, glm::vec3 center, glm::vec3 half);

struct Walkers {
    std::vector<Engine::Navigation::AgentHandle> Agents;
    std::vector<glm::vec3> Ends;
    std::vector<glm::vec3> Starts;
};

// Agents lined up along one side, each sent to the opposite side.
Walkers StartWalkers(Engine::Navigation::Crowd& crowd, int count, float levelSize);
// Sends agents that arrived back to where they came from. Allocates nothing.
void KeepWalking(Engine::Navigation::Crowd& crowd, Walkers& walkers);

} // namespace Demos

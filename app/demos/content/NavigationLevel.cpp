/*
 * Builds walkable test geometry and a crowd that crosses it endlessly. BuildNavigationLevel makes
 * a floor centred on the origin and adds boxes to the same soup; StartWalkers places agents near
 * one edge, and KeepWalking, called repeatedly, turns round those that have stopped.
 */
#include "app/demos/content/NavigationLevel.h"

#include <utility>

namespace Demos {
using namespace Engine::Navigation;

void AddBox(TriangleSoup& soup, glm::vec3 c, glm::vec3 h) {
    // Taken before the corners are added, so the face indices, which count from 0, point at this
    // box's own vertices.
    const auto base = static_cast<std::uint32_t>(soup.Vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 6 is (-x, +y, +z).
        soup.Vertices.push_back(c +
                                glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Counter-clockwise seen from outside (y up): top face is walkable.
    const std::uint32_t faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                        {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) {
        for (std::uint32_t v : f) {
            soup.Indices.push_back(base + v);
        }
    }
}

TriangleSoup BuildNavigationLevel(const NavigationLevelDef& def) {
    TriangleSoup soup;
    const float half = def.Size * 0.5f;
    soup.Vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    soup.Indices = {0, 2, 1, 0, 3, 2};
    // Spacing must be positive or the loops never end. The defaults give x = -22, -14 and so on to
    // 26, seven per axis and 49 boxes.
    for (float x = -half + def.Spacing; x < half - 1.0f; x += def.Spacing) {
        for (float z = -half + def.Spacing; z < half - 1.0f; z += def.Spacing) {
            AddBox(soup, {x, def.Obstacle * 0.5f, z}, glm::vec3(def.Obstacle * 0.5f));
        }
    }
    return soup;
}

Walkers StartWalkers(Crowd& crowd, int count, float levelSize) {
    Walkers walkers;
    const float edge = levelSize * 0.5f - 3.0f;
    for (int i = 0; i < count; ++i) {
        // Centres each agent in an equal slot: with 4 agents and size 60, edge is 27 and along
        // runs from -20.25 to 20.25.
        const float along = -edge + 2.0f * edge * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        AgentDef def;
        def.Position = {along, 0, -edge};
        def.StoppingDistance = 0.5f;
        const AgentHandle agent = crowd.CreateAgent(def);
        // Crossing diagonally, so the lines meet in the middle and have to avoid each other.
        const glm::vec3 end{-along, 0, edge};
        crowd.SetDestination(agent, end);
        walkers.Agents.push_back(agent);
        walkers.Starts.push_back(def.Position);
        walkers.Ends.push_back(end);
    }
    return walkers;
}

void KeepWalking(Crowd& crowd, Walkers& walkers) {
    for (std::size_t i = 0; i < walkers.Agents.size(); ++i) {
        const AgentHandle agent = walkers.Agents[i];
        if (crowd.IsValid(agent) && crowd.IsStopped(agent)) {
            // After the swap Ends again holds the current target and Starts the place just left.
            std::swap(walkers.Starts[i], walkers.Ends[i]);
            crowd.SetDestination(agent, walkers.Ends[i]);
        }
    }
}

} // namespace Demos

#pragma once
// A line drawn through world-space points as a camera-facing ribbon. The texture runs once from
// the first point to the last (u 0 .. 1); "_MainTex_ST" in the material or the line's property
// block tiles and scrolls it.
#include "engine/render/Handles.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine::Render {

struct Line {
    std::vector<glm::vec3> Points; // world space; keep the capacity, set with SetPosition
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    glm::vec4 StartColor{1.0f};
    glm::vec4 EndColor{1.0f};
    MaterialHandle Material;
    PropertyBlockHandle Block;
    bool Enabled = true;
    int Layer = 0;

    void SetPositionCount(int count) { Points.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
    int PositionCount() const { return static_cast<int>(Points.size()); }
    // Ignores an index outside the point list.
    void SetPosition(int index, glm::vec3 point) {
        if (index >= 0 && static_cast<std::size_t>(index) < Points.size()) {
            Points[static_cast<std::size_t>(index)] = point;
        }
    }
};

} // namespace Engine::Render

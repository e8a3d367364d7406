/*
 * Collects triangles in one vertex list and cuts it into batches. A batch ends only when the
 * texture changes, so submission order, and with it what is painted over what, is kept: textures
 * 1, 1, 2, 1 give three batches.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace Engine::UI {

void UiMesh::Begin(int texture) {
    if (_batches.empty() || _batches.back().Texture != texture) {
        _batches.push_back({texture, static_cast<int>(_vertices.size()), 0});
    }
}

void UiMesh::AddTriangle(int texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    Begin(texture);
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _batches.back().VertexCount += 3;
}

void UiMesh::AddQuad(int texture, const UiVertex& ll, const UiVertex& lr, const UiVertex& ur,
                     const UiVertex& ul) {
    AddTriangle(texture, ll, lr, ur);
    AddTriangle(texture, ll, ur, ul);
}

// Half the cross product of two edges is a triangle's area; the absolute value makes winding
// irrelevant. Overlapping triangles each count in full.
float CoveredArea(const UiMesh& mesh) {
    float area = 0.0f;
    const auto& v = mesh.Vertices();
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const glm::vec2 ab = v[i + 1].Position - v[i].Position;
        const glm::vec2 ac = v[i + 2].Position - v[i].Position;
        area += std::abs(ab.x * ac.y - ab.y * ac.x) * 0.5f;
    }
    return area;
}

} // namespace Engine::UI

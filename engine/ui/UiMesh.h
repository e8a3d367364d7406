#pragma once
// The triangles of one canvas frame, grouped into runs of one texture. Cleared each frame with its
// capacity kept, so a steady frame allocates nothing.
#include "engine/ui/UiTypes.h"

#include <vector>

namespace Engine::UI {

class UiMesh {
public:
    void Clear() {
        _vertices.clear();
        _batches.clear();
    }
    void AddTriangle(int texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // Corners in order lower-left, lower-right, upper-right, upper-left.
    void AddQuad(int texture, const UiVertex& ll, const UiVertex& lr, const UiVertex& ur, const UiVertex& ul);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<UiBatch>& Batches() const { return _batches; }

private:
    void Begin(int texture);
    std::vector<UiVertex> _vertices;
    std::vector<UiBatch> _batches;
};

// Area in square screen pixels covered by a mesh's triangles (for checks and tools).
float CoveredArea(const UiMesh& mesh);

} // namespace Engine::UI

/*
 * Gathers the mesh renderers under an object and folds their world boxes into one.
 */
#include "engine/render/CombinedBounds.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/common.hpp>

namespace Engine::Render {

bool CombinedBounds(const GameObject& root, Bounds& out, std::vector<MeshRenderer*>& scratch) {
    scratch.clear();
    root.GetComponentsInChildren(scratch);
    bool any = false;
    Bounds total;
    for (MeshRenderer* renderer : scratch) {
        if (!renderer->IsActiveAndEnabled() || !renderer->Mesh()) {
            continue;
        }
        const Bounds b = renderer->WorldBounds();
        // The first box is taken whole; joining it to the zeroed total would pull the world origin
        // into the result.
        total = any ? Bounds{glm::min(total.Min, b.Min), glm::max(total.Max, b.Max)} : b;
        any = true;
    }
    if (any) {
        out = total;
    }
    // Leaves no renderer pointers behind to dangle.
    scratch.clear();
    return any;
}

} // namespace Engine::Render

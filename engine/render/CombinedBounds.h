#pragma once
// The render bounds of a whole object: the union of the world bounds of the enabled mesh
// renderers on it and below it (a character built from body-part meshes, a prop with pieces).
#include "engine/render/Bounds.h"

#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::Render {

class MeshRenderer;

// False (and `out` untouched) when nothing below `root` draws. `scratch` is reused between calls
// so per-frame callers allocate nothing once it has grown.
bool CombinedBounds(const GameObject& root, Bounds& out, std::vector<MeshRenderer*>& scratch);

} // namespace Engine::Render

#pragma once
// One input of the scene and template loader, with every game type registered and the services
// running. A top-level "root" makes it a template (built as the asset database builds a template
// file, then instanced twice); anything else is read as a scene file. What loads runs two frames,
// then every scene is unloaded.
#include <string>

namespace Fuzz {

// Empty when the loader kept its promises: a refusal is one line naming the file, and a refused
// scene leaves no object behind. Otherwise, what went wrong.
std::string LoadSceneInput(const std::string& text);

} // namespace Fuzz

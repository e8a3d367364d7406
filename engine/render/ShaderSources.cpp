/*
 * Finds an embedded shader text by exact name, scanning the list from the front.
 */
#include "engine/render/ShaderSources.h"

namespace Engine::Render {

std::string_view FindShaderSource(std::string_view name) {
    for (const ShaderSource& s : EmbeddedShaders()) {
        if (s.Name == name) {
            return s.Text;
        }
    }
    return {};
}

} // namespace Engine::Render

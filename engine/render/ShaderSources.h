#pragma once
// The shader texts of assets/shaders, built into the binary.
#include <span>
#include <string_view>

namespace Engine::Render {

struct ShaderSource {
    std::string_view Name; // file name, e.g. "lit.frag"
    std::string_view Text;
};

std::span<const ShaderSource> EmbeddedShaders();
// Empty when there is no such file.
std::string_view FindShaderSource(std::string_view name);

} // namespace Engine::Render

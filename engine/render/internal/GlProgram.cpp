/*
 * Builds a program from the embedded shader sources and records where its uniforms live: a fixed
 * array for the engine's own, a list for the material ones. Build may run again on a live object
 * and replaces the old program after a successful link. The object owns its GL name, and a move
 * hands that over.
 */
#include "engine/render/internal/GlProgram.h"

#include "engine/render/ShaderSources.h"
#include "engine/render/internal/GlSetup.h"

#include <fmt/core.h>
#include <utility>

namespace Engine::Render {
namespace {

// Build and Builtin index by BuiltinUniform value, so the order must follow the enum; the
// assertion below checks the length, not the order.
constexpr const char* BuiltinNames[] = {"u_ViewProj", "u_InvViewProj", "u_CameraPos",     "u_SunDir",
                                        "u_SunColor", "u_AmbientSky",  "u_AmbientGround", "u_FogColor",
                                        "u_FogRange", "u_Time",        "u_Bones"};
static_assert(std::size(BuiltinNames) == static_cast<std::size_t>(BuiltinUniform::Count));

std::string Assemble(bool gles, std::initializer_list<std::string_view> parts) {
    std::string text = GlslVersionLine(gles);
    // ES fragment shaders have no default float precision, so it is declared ahead of the parts,
    // whose code may use floats at once.
    text += gles ? "precision highp float;\nprecision highp int;\n" : "precision highp float;\n";
    for (std::string_view part : parts) {
        text += part;
        text += '\n';
    }
    return text;
}

} // namespace

GlProgram::GlProgram(GlProgram&& other) noexcept {
    *this = std::move(other);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_program != 0) {
            glDeleteProgram(_program);
        }
        // Zeroing the source leaves its destructor nothing to delete, so the name keeps a single
        // owner.
        _program = std::exchange(other._program, 0u);
        std::copy(std::begin(other._builtins), std::end(other._builtins), std::begin(_builtins));
        _material = std::move(other._material);
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

bool GlProgram::Build(std::string_view label, std::string_view vertex, std::string_view fragment,
                      bool surface, bool gles, std::string& error) {
    const std::string_view common = FindShaderSource("common.glsl");
    const std::string_view vs = FindShaderSource(vertex);
    const std::string_view fs = FindShaderSource(fragment);
    if (common.empty() || vs.empty() || fs.empty()) {
        error = fmt::format("{}: missing shader source '{}' or '{}'", label, vertex, fragment);
        return false;
    }
    const std::string vsText = Assemble(gles, {common, vs});
    const std::string fsText = surface ? Assemble(gles, {common, FindShaderSource("surface.glsl"), fs})
                                       : Assemble(gles, {common, fs});
    const GLuint program = BuildGlProgram(label, vsText, fsText, error);
    if (program == 0) {
        return false;
    }
    if (_program != 0) {
        glDeleteProgram(_program);
    }
    _program = program;
    for (int i = 0; i < static_cast<int>(BuiltinUniform::Count); ++i) {
        // A builtin the linked program does not use gets -1, which glUniform calls ignore, so
        // callers can set the whole group without checks.
        _builtins[i] = glGetUniformLocation(program, BuiltinNames[i]);
    }
    _material.clear();
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        // The prefix sorts the two groups: u_Time is already in _builtins, a name such as _Color
        // is listed here.
        if (name[0] != '_') {
            continue;
        }
        _material.push_back(MaterialUniform{PropertyToId(name), type, glGetUniformLocation(program, name)});
    }
    return true;
}

} // namespace Engine::Render

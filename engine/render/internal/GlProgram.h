#pragma once
// One linked GL program and what it reads: the engine's own uniforms (u_*) by fixed slot and the
// material properties (_*) found by asking GL, so any property a shader declares can be set from
// materials and blocks without a table to keep in sync. Internal to the renderer.
#include "engine/render/Properties.h"

#include <epoxy/gl.h>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Render {

enum class BuiltinUniform {
    ViewProj,
    InvViewProj,
    CameraPos,
    SunDir,
    SunColor,
    AmbientSky,
    AmbientGround,
    FogColor,
    FogRange,
    Time,
    Bones, // skinned meshes: three rows per joint
    Count
};

struct MaterialUniform {
    PropertyId Id = -1;
    GLenum Type = GL_FLOAT;
    GLint Location = -1;
};

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    ~GlProgram();

    // Builds from the embedded sources; `vertex` and `fragment` name files, `surface` adds the
    // shared surface inputs to the fragment stage. Returns false with the GL log in `error`.
    bool Build(std::string_view label, std::string_view vertex, std::string_view fragment, bool surface,
               bool gles, std::string& error);

    GLuint Id() const { return _program; }
    GLint Builtin(BuiltinUniform u) const { return _builtins[static_cast<int>(u)]; }
    const std::vector<MaterialUniform>& MaterialUniforms() const { return _material; }

private:
    GLuint _program = 0;
    GLint _builtins[static_cast<int>(BuiltinUniform::Count)] = {};
    std::vector<MaterialUniform> _material;
};

} // namespace Engine::Render

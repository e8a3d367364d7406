/*
 * Builds the overlay shader pair and switches GL into and out of the overlay pass. Build has to
 * succeed before Begin, which sets viewport, state and uniforms; the caller then draws and calls
 * End. End restores the depth state, while blending stays on and culling off until the next pass
 * sets them.
 */
#include "engine/render/internal/GlOverlay.h"

#include "engine/render/internal/GlSetup.h"

namespace Engine::Render {
namespace {

// Flipping y for a top-left origin negates the bottom-left mapping, which is exact in floats.
constexpr const char* VertexBody = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4((a_position / u_screen * 2.0 - 1.0) * c_axes, 0.0, 1.0);
}
)";

// ES fragment shaders have no default float precision, so the statement is required there; desktop
// GLSL accepts it without effect.
constexpr const char* FragmentBody = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

} // namespace

GlOverlayProgram::~GlOverlayProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

bool GlOverlayProgram::Build(std::string_view label, OverlayOrigin origin, std::string& error) {
    const std::string version = GlslVersionLine(!epoxy_is_desktop_gl());
    // Spliced in after the version line, which must come first. With TopLeft, y = 0 maps to (0 -
    // 1) * -1 = 1, the top edge.
    const char* axes = origin == OverlayOrigin::TopLeft ? "const vec2 c_axes = vec2(1.0, -1.0);\n"
                                                        : "const vec2 c_axes = vec2(1.0, 1.0);\n";
    const GLuint program = BuildGlProgram(label, version + axes + VertexBody, version + FragmentBody, error);
    if (program == 0) {
        return false;
    }
    // The old program goes once its replacement has linked, so a failed rebuild leaves the
    // previous one usable.
    if (_program != 0) {
        glDeleteProgram(_program);
    }
    _program = program;
    _screenLocation = glGetUniformLocation(_program, "u_screen");
    _textureLocation = glGetUniformLocation(_program, "u_texture");
    return true;
}

void GlOverlayProgram::Begin(float width, float height) const {
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Separate alpha factors keep an opaque target opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, not
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_screenLocation, width, height);
    glUniform1i(_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
}

void GlOverlayProgram::End() {
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace Engine::Render

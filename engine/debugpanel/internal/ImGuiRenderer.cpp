#include "engine/debugpanel/internal/ImGuiRenderer.h"

#include <cstddef>
#include <cstdint>
#include <imgui.h>

namespace Engine::DebugPanel {

namespace {

// Written for GLES 3.0 and desktop GL 3.3 alike; only the version line differs. ImGui places
// vertices in pixels from the top-left corner.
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
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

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

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        error = std::string("debug panel shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes); // GL's buffer offsets travel as pointers
}

void Reserve(GLenum target, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
}

} // namespace

std::unique_ptr<ImGuiRenderer> ImGuiRenderer::Create(std::string& error) {
    auto renderer = std::unique_ptr<ImGuiRenderer>(new ImGuiRenderer());
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

bool ImGuiRenderer::Init(std::string& error) {
    const std::string version = epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, version + VertexBody, error);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, version + FragmentBody, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof(log), nullptr, log);
        error = std::string("debug panel program: ") + log;
        return false;
    }
    _screenLocation = glGetUniformLocation(_program, "u_screen");
    _textureLocation = glGetUniformLocation(_program, "u_texture");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices); // part of the vertex array's state
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    UploadFonts();
    return true;
}

ImGuiRenderer::~ImGuiRenderer() {
    if (_font != 0) {
        glDeleteTextures(1, &_font);
        ImGui::GetIO().Fonts->SetTexID(nullptr);
    }
    if (_vertices != 0) {
        glDeleteBuffers(1, &_vertices);
    }
    if (_indices != 0) {
        glDeleteBuffers(1, &_indices);
    }
    if (_vao != 0) {
        glDeleteVertexArrays(1, &_vao);
    }
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

void ImGuiRenderer::Abandon() {
    _font = 0;
    _vertices = 0;
    _indices = 0;
    _vao = 0;
    _program = 0;
}

void ImGuiRenderer::UploadFonts() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    if (_font == 0) {
        glGenTextures(1, &_font);
    }
    glBindTexture(GL_TEXTURE_2D, _font);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(_font)));
}

int ImGuiRenderer::Draw(const ImDrawData& data) {
    const ImVec2 size = data.DisplaySize;
    if (data.CmdListsCount == 0 || size.x <= 0.0f || size.y <= 0.0f) {
        return 0;
    }
    const auto framebufferHeight = static_cast<GLint>(size.y);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(_program);
    glUniform2f(_screenLocation, size.x, size.y);
    glUniform1i(_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);

    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    int calls = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const auto vertexBytes = static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        const auto indexBytes = static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
        Reserve(GL_ARRAY_BUFFER, vertexBytes, _vertexCapacity);
        Reserve(GL_ELEMENT_ARRAY_BUFFER, indexBytes, _indexCapacity);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.VtxBuffer.Data);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), list.IdxBuffer.Data);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) {
                continue; // the panel adds no callbacks
            }
            const ImVec4 clip = cmd.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) {
                continue;
            }
            glScissor(static_cast<GLint>(clip.x), framebufferHeight - static_cast<GLint>(clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // GLES 3.0 has no base-vertex draws: every list starts at vertex 0 of the buffer instead.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           Offset(cmd.IdxOffset * sizeof(ImDrawIdx)));
            ++calls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return calls;
}

} // namespace Engine::DebugPanel

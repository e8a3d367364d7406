/*
 * Turns shader text into linked programs, describes vertex layouts to GL and moves bytes into
 * buffers and textures. Nothing is kept here between calls: results go back as GL names, and a
 * stream buffer's size lives in the caller's variable. Failures travel as a 0 name with the reason
 * in the error string. The vertex and streaming helpers act on whatever is bound, so the caller
 * binds first.
 */
#include "engine/render/internal/GlSetup.h"

#include <fmt/core.h>

namespace Engine::Render {
namespace {

GLuint Compile(GLenum stage, const std::string& text, std::string_view label, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The log is cut to what fits in the array. The shader is deleted here, so a 0 result leaves
    // the caller nothing to release.
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error =
            fmt::format("{} {} shader: {}", label, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

const char* GlslVersionLine(bool gles) {
    return gles ? "#version 300 es\n" : "#version 330 core\n";
}

GLuint BuildGlProgram(std::string_view label, const std::string& vertex, const std::string& fragment,
                      std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vertex, label, error);
    if (v == 0) {
        return 0;
    }
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, label, error);
    if (f == 0) {
        glDeleteShader(v);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // An attached shader is only marked for deletion and goes with its program, so dropping both
    // before the status check leaves the failure path one object to delete.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = fmt::format("{} link: {}", label, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

const void* BufferOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void SetVertexAttributes(GLsizei stride, std::span<const VertexAttribute> attributes) {
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.Location);
        // The pointer call also records the buffer now bound to GL_ARRAY_BUFFER, so that binding
        // must be right before this loop.
        glVertexAttribPointer(a.Location, a.Components, a.Type, a.Normalized, stride, BufferOffset(a.Offset));
    }
}

GLuint CreateVertexArray(GLuint vertices, GLuint indices, GLsizei stride,
                         std::span<const VertexAttribute> attributes) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    if (indices != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    }
    SetVertexAttributes(stride, attributes);
    glBindVertexArray(0);
    return vao;
}

void StreamToBuffer(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) {
        // From capacity 0, a 300-byte write allocates 600, and a later 500-byte one fits. Growing
        // discards the old contents.
        capacity = bytes * 2;
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

void UploadRgbaTexture(GLuint& texture, int width, int height, const void* pixels, GLint filter, GLint wrap,
                       bool mipmaps) {
    if (texture == 0) {
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint minify = filter;
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Only minification can use mipmaps, so the magnifying filter stays as given.
        minify = filter == GL_LINEAR ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace Engine::Render

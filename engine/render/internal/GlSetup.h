#pragma once
// The GL set-up steps the scene renderer, the canvas renderer and the debug panel's renderer share:
// building a program, laying out vertex attributes, streaming into a buffer that only grows and
// uploading an RGBA texture. For the internal/ code of engine modules only: it speaks GL and needs a
// current context.
#include <cstddef>
#include <epoxy/gl.h>
#include <span>
#include <string>
#include <string_view>

namespace Engine::Render {

// The first line of every shader: they are written for desktop GL 3.3 and GLES 3.0 alike.
const char* GlslVersionLine(bool gles);

// Compiles both stages and links them. On failure returns 0, deletes what it made and leaves
// "<label> vertex shader: <log>", "<label> fragment shader: <log>" or "<label> link: <log>" in `error`.
GLuint BuildGlProgram(std::string_view label, const std::string& vertex, const std::string& fragment,
                      std::string& error);

// GL's buffer offsets travel as pointers.
const void* BufferOffset(std::size_t bytes);

struct VertexAttribute {
    GLuint Location = 0;
    GLint Components = 4;
    GLenum Type = GL_FLOAT;
    GLboolean Normalized = GL_FALSE; // integer types read as 0..1
    std::size_t Offset = 0;
};

// Enables each attribute of the bound vertex array and points it into the buffer bound to
// GL_ARRAY_BUFFER.
void SetVertexAttributes(GLsizei stride, std::span<const VertexAttribute> attributes);

// A new vertex array reading `attributes` from `vertices`, and its indices from `indices` unless 0
// (the element buffer is part of the vertex array's state). Leaves both buffers bound, no vertex array.
GLuint CreateVertexArray(GLuint vertices, GLuint indices, GLsizei stride,
                         std::span<const VertexAttribute> attributes);

// Writes `bytes` at the start of the buffer bound to `target`. A buffer holding less (its size kept
// in `capacity`) first grows to twice what is asked, so steady frames reallocate nothing.
void StreamToBuffer(GLenum target, const void* data, std::size_t bytes, std::size_t& capacity);

// Uploads tightly packed RGBA8 pixels into `texture` (generated when 0) and sets its filter and wrap
// on both axes. With `mipmaps` a chain is built and a linear filter minifies through it. Leaves the
// texture bound to GL_TEXTURE_2D.
void UploadRgbaTexture(GLuint& texture, int width, int height, const void* pixels, GLint filter, GLint wrap,
                       bool mipmaps = false);

} // namespace Engine::Render

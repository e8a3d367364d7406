#pragma once
// The pass that draws screen-space triangles over the frame, as the canvas and the debug panel do:
// textured and vertex-coloured, straight-alpha blended, without depth or culling. Vertices are
// pixels; a vertex reads its position (location 0), uv (1) and colour (2).
// For the internal/ code of engine modules only; needs a current GL context for its whole life.
#include <epoxy/gl.h>
#include <string>
#include <string_view>

namespace Engine::Render {

// Where pixel (0, 0) is: the canvas counts from the bottom-left corner as GL does, ImGui from the
// top-left.
enum class OverlayOrigin { BottomLeft, TopLeft };

class GlOverlayProgram {
public:
    GlOverlayProgram() = default;
    GlOverlayProgram(const GlOverlayProgram&) = delete;
    GlOverlayProgram& operator=(const GlOverlayProgram&) = delete;
    ~GlOverlayProgram();

    // Returns false with the GL log, named by `label`, in `error`.
    bool Build(std::string_view label, OverlayOrigin origin, std::string& error);

    // Sets the pass state for a framebuffer of `width` x `height` pixels and binds the program, which
    // samples texture unit 0; the caller binds its vertex array and each draw's texture.
    void Begin(float width, float height) const;
    // Unbinds the vertex array and turns depth testing and writing back on, as the scene expects.
    static void End();

    // Forgets the program without deleting it, for when the context is already gone.
    void Abandon() { _program = 0; }

private:
    GLuint _program = 0;
    GLint _screenLocation = -1;
    GLint _textureLocation = -1;
};

} // namespace Engine::Render

#pragma once
// Draws the canvas triangles over whatever is in the framebuffer: no depth, straight-alpha
// blending, one draw call per texture run. Needs a current GL context for its whole life.
// Textures of the canvas table are uploaded on first use; buffers only grow.
#include "engine/render/internal/GlOverlay.h"
#include "engine/ui/UiMesh.h"

#include <epoxy/gl.h>
#include <memory>
#include <string>
#include <vector>

namespace Engine::UI {

class CanvasSystem;

class UiRenderer {
public:
    static std::unique_ptr<UiRenderer> Create(std::string& error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `screen` is the framebuffer size in pixels. Returns the number of draw calls.
    int Draw(const UiMesh& mesh, const CanvasSystem& textures, glm::vec2 screen);

    // Forgets the GL objects without deleting them, for when the context is already gone.
    void Abandon();

private:
    UiRenderer() = default;
    bool Init(std::string& error);
    GLuint TextureFor(const CanvasSystem& textures, int slot);

    Render::GlOverlayProgram _program;
    GLuint _vao = 0;
    GLuint _buffer = 0;
    std::size_t _capacity = 0;
    std::vector<GLuint> _textures; // by slot; 0 until uploaded
};

} // namespace Engine::UI

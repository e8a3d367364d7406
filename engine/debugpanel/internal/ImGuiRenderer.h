#pragma once
// Draws Dear ImGui's draw data over the framebuffer: no depth, straight-alpha blending, scissored
// per command. Holds the font atlas texture. Needs a current GL context for its whole life.
#include "engine/render/internal/GlOverlay.h"

#include <epoxy/gl.h>
#include <memory>
#include <string>

struct ImDrawData;

namespace Engine::DebugPanel {

class ImGuiRenderer {
public:
    static std::unique_ptr<ImGuiRenderer> Create(std::string& error);
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // (Re)uploads the current font atlas and gives ImGui its texture id.
    void UploadFonts();
    // Returns the number of draw calls.
    int Draw(const ImDrawData& data);
    // Forgets the GL objects without deleting them, for when the context is already gone.
    void Abandon();

private:
    ImGuiRenderer() = default;
    bool Init(std::string& error);

    Render::GlOverlayProgram _program;
    GLuint _vao = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    std::size_t _vertexCapacity = 0;
    std::size_t _indexCapacity = 0;
    GLuint _font = 0;
};

} // namespace Engine::DebugPanel

/*
 * Streams each ImGui command list through one shared pair of GL buffers and issues an indexed draw
 * for each visible command. Create must succeed first: it builds the shader program, the vertex
 * layout and the font texture that Draw relies on. The font's GL name travels through ImGui as a
 * texture id and comes back with the draw commands. Destruction deletes the GL objects, unless
 * Abandon has zeroed their names.
 */
#include "engine/debugpanel/internal/ImGuiRenderer.h"

#include "engine/render/internal/GlSetup.h"

#include <cstddef>
#include <cstdint>
#include <imgui.h>

namespace Engine::DebugPanel {

// A failed Init lets the destructor run on names still at zero, so nothing unowned gets deleted.
std::unique_ptr<ImGuiRenderer> ImGuiRenderer::Create(std::string& error) {
    auto renderer = std::unique_ptr<ImGuiRenderer>(new ImGuiRenderer());
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

bool ImGuiRenderer::Init(std::string& error) {
    if (!_program.Build("debug panel", Render::OverlayOrigin::TopLeft, error)) {
        return false;
    }
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    // GL_TRUE normalises the four colour bytes, so 255 reaches the shader as 1.0.
    constexpr Render::VertexAttribute attributes[] = {
        {0, 2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, pos)},
        {1, 2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, uv)},
        {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ImDrawVert, col)},
    };
    _vao = Render::CreateVertexArray(_vertices, _indices, sizeof(ImDrawVert), attributes);
    UploadFonts();
    return true;
}

ImGuiRenderer::~ImGuiRenderer() {
    if (_font != 0) {
        glDeleteTextures(1, &_font);
        // Clears the atlas's copy of the deleted name; this needs the ImGui context to be still
        // alive.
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
}

void ImGuiRenderer::Abandon() {
    _font = 0;
    _vertices = 0;
    _indices = 0;
    _vao = 0;
    _program.Abandon();
}

void ImGuiRenderer::UploadFonts() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    Render::UploadRgbaTexture(_font, width, height, pixels, GL_LINEAR, GL_CLAMP_TO_EDGE);
    // Draw undoes this cast when it binds a command's texture.
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(_font)));
}

int ImGuiRenderer::Draw(const ImDrawData& data) {
    const ImVec2 size = data.DisplaySize;
    if (data.CmdListsCount == 0 || size.x <= 0.0f || size.y <= 0.0f) {
        return 0;
    }
    const auto framebufferHeight = static_cast<GLint>(size.y);
    _program.Begin(size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);

    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    int calls = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const auto vertexBytes = static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        const auto indexBytes = static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
        // Each list goes to the same two buffers, so its draws are issued before the next list is
        // uploaded.
        Render::StreamToBuffer(GL_ARRAY_BUFFER, list.VtxBuffer.Data, vertexBytes, _vertexCapacity);
        Render::StreamToBuffer(GL_ELEMENT_ARRAY_BUFFER, list.IdxBuffer.Data, indexBytes, _indexCapacity);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0) {
                continue; // the panel adds no callbacks
            }
            const ImVec4 clip = cmd.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) {
                continue;
            }
            // ImGui measures y from the top, GL from the bottom. At height 720, a clip from y 100
            // to 300 gets its lower edge at 720 - 300 = 420 and a height of 200.
            glScissor(static_cast<GLint>(clip.x), framebufferHeight - static_cast<GLint>(clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // GLES 3.0 has no base-vertex draws: every list starts at vertex 0 of the buffer instead.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           Render::BufferOffset(cmd.IdxOffset * sizeof(ImDrawIdx)));
            ++calls;
        }
    }
    // Left on, the last command's clip would cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    _program.End();
    return calls;
}

} // namespace Engine::DebugPanel

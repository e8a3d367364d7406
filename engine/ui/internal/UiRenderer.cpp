/*
 * Draws a canvas mesh with OpenGL, using one vertex buffer refilled on each draw and one draw call
 * per batch. Create hands out a renderer only when Init succeeds. Draw asks TextureFor for each
 * batch's texture, which uploads a table slot when it is first needed and then reuses its GL name.
 */
#include "engine/ui/internal/UiRenderer.h"

#include "engine/render/internal/GlSetup.h"
#include "engine/ui/CanvasSystem.h"

#include <cstddef>

namespace Engine::UI {

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
    auto renderer = std::unique_ptr<UiRenderer>(new UiRenderer());
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

bool UiRenderer::Init(std::string& error) {
    if (!_program.Build("canvas", Render::OverlayOrigin::BottomLeft, error)) {
        return false;
    }
    glGenBuffers(1, &_buffer);
    // Offsets and component counts mirror UiVertex, so a change to its fields must be made here
    // too.
    constexpr Render::VertexAttribute attributes[] = {
        {0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Position)},
        {1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Uv)},
        {2, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, Color)},
    };
    _vao = Render::CreateVertexArray(_buffer, 0, sizeof(UiVertex), attributes);
    return true;
}

UiRenderer::~UiRenderer() {
    for (GLuint t : _textures) {
        if (t != 0) {
            glDeleteTextures(1, &t);
        }
    }
    if (_buffer != 0) {
        glDeleteBuffers(1, &_buffer);
    }
    if (_vao != 0) {
        glDeleteVertexArrays(1, &_vao);
    }
}

void UiRenderer::Abandon() {
    // With the names forgotten, the destructor has nothing left to delete here.
    _textures.clear();
    _buffer = 0;
    _vao = 0;
    _program.Abandon();
}

GLuint UiRenderer::TextureFor(const CanvasSystem& textures, int slot) {
    // A slot outside the table, such as -1, draws with the white texture, leaving the plain vertex
    // colour.
    if (slot < 0 || slot >= textures.TextureCount()) {
        slot = CanvasSystem::WhiteTexture;
    }
    const auto index = static_cast<std::size_t>(slot);
    if (_textures.size() <= index) {
        // Grows to the table's present size, as slots can be added between draws; 0 marks a slot
        // not uploaded yet.
        _textures.resize(static_cast<std::size_t>(textures.TextureCount()), 0);
    }
    if (_textures[index] != 0) {
        return _textures[index];
    }
    const Render::TextureData* data = textures.TextureAt(slot);
    Render::UploadRgbaTexture(_textures[index], data->Width, data->Height, data->Pixels.data(),
                              data->Filter == Render::TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR,
                              data->Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    return _textures[index];
}

int UiRenderer::Draw(const UiMesh& mesh, const CanvasSystem& textures, glm::vec2 screen) {
    const auto& vertices = mesh.Vertices();
    if (vertices.empty() || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 0;
    }
    _program.Begin(screen.x, screen.y);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // The whole mesh goes up at once because each batch's FirstVertex counts from the start of the
    // shared array.
    Render::StreamToBuffer(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(UiVertex), _capacity);
    int calls = 0;
    for (const UiBatch& batch : mesh.Batches()) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(textures, batch.Texture));
        glDrawArrays(GL_TRIANGLES, batch.FirstVertex, batch.VertexCount);
        ++calls;
    }
    _program.End();
    return calls;
}

} // namespace Engine::UI

/*
 * Turns a canvas mesh into GL draw calls with one program, one vertex array and one growing vertex
 * buffer. Create builds these through Init and yields a renderer only if both shaders compile and
 * link. Each Draw uploads the whole vertex list, then walks the batches in order, with TextureFor
 * supplying each one's GL texture and uploading it the first time its slot is seen. The destructor
 * deletes what is still held, unless Abandon has dropped the ids first.
 */
#include "engine/ui/internal/UiRenderer.h"

#include "engine/ui/CanvasSystem.h"

#include <cstddef>
#include <cstdint>

namespace Engine::UI {

namespace {

// Written for GLES 3.0 and desktop GL 3.3 alike; only the version line differs.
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
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// GLES has no default float precision in fragment shaders, so the precision line is required
// there; desktop GL accepts it without effect.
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

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted;
// otherwise the caller owns the shader.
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
        error = std::string("canvas shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void* Offset(std::size_t bytes) {
    return reinterpret_cast<void*>(bytes); // GL's buffer offsets travel as pointers
}

} // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string& error) {
    auto renderer = std::unique_ptr<UiRenderer>(new UiRenderer());
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

bool UiRenderer::Init(std::string& error) {
    // The version directive has to come first in a shader's source, so it is joined on ahead of
    // the shared body.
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
    // An attached shader is only marked for deletion and goes away with the program, so both can
    // be released here whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof(log), nullptr, log);
        error = std::string("canvas program: ") + log;
        // The program id stays in _program; Create drops the renderer and its destructor deletes
        // the program.
        return false;
    }
    _screenLocation = glGetUniformLocation(_program, "u_screen");
    _textureLocation = glGetUniformLocation(_program, "u_texture");

    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    // The buffer must be bound before the attribute pointers are set, as each pointer records the
    // buffer bound at that moment in the vertex array. Draw then gets the whole layout back by
    // binding _vao alone.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, Color)));
    glBindVertexArray(0);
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
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

// With the ids cleared the destructor finds nothing to delete, so it makes no GL call without a
// context.
void UiRenderer::Abandon() {
    _textures.clear();
    _buffer = 0;
    _vao = 0;
    _program = 0;
}

// Returns the GL texture of a table slot, uploading it on first use; a slot outside the table
// falls back to the white texture, which leaves the vertex colours as they are.
GLuint UiRenderer::TextureFor(const CanvasSystem& textures, int slot) {
    if (slot < 0 || slot >= textures.TextureCount()) {
        slot = CanvasSystem::WhiteTexture;
    }
    const auto index = static_cast<std::size_t>(slot);
    // Sized to the whole table at once; the table may have grown since the last call, and new
    // entries start at 0, meaning not uploaded.
    if (_textures.size() <= index) {
        _textures.resize(static_cast<std::size_t>(textures.TextureCount()), 0);
    }
    if (_textures[index] != 0) {
        return _textures[index];
    }
    const Render::TextureData* data = textures.TextureAt(slot);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->Width, data->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 data->Pixels.data());
    const GLint filter = data->Filter == Render::TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = data->Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // No mipmaps are uploaded, so the minifying filter must be set to one that needs none; GL's
    // default would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    _textures[index] = id;
    return id;
}

int UiRenderer::Draw(const UiMesh& mesh, const CanvasSystem& textures, glm::vec2 screen) {
    const auto& vertices = mesh.Vertices();
    // Besides skipping empty work, this keeps the vertex shader from dividing by a zero screen
    // size.
    if (vertices.empty() || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 0;
    }
    glViewport(0, 0, static_cast<GLsizei>(screen.x), static_cast<GLsizei>(screen.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, while alpha uses a factor of one so that coverage
    // accumulates: alpha 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    // The vertex shader maps pixels to clip space with this: on a screen 1280 wide, x = 960
    // becomes 960 / 1280 * 2 - 1 = 0.5.
    glUniform2f(_screenLocation, screen.x, screen.y);
    glUniform1i(_textureLocation, 0);
    // Unit 0 matches the sampler uniform and must be active before the loop, since glBindTexture
    // acts on the active unit.
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    // Reserving twice the need spares reallocation while a mesh grows slowly: 3200 bytes reserve
    // 6400, which serves until a mesh exceeds that. The old contents are lost, but the upload
    // below rewrites everything drawn.
    if (bytes > _capacity) {
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    int calls = 0;
    for (const UiBatch& batch : mesh.Batches()) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(textures, batch.Texture));
        glDrawArrays(GL_TRIANGLES, batch.FirstVertex, batch.VertexCount);
        ++calls;
    }
    glBindVertexArray(0);
    // Depth writes and the depth test are switched back on for what is drawn next; blending stays
    // on and culling off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    return calls;
}

} // namespace Engine::UI

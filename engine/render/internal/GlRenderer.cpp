/*
 * Turns a frame's items, skinned items, lines and particles into few GL draws. Render culls items
 * and fills their instance data, sorts opaque entries by state and transparent ones back to front,
 * then has them batched, uploaded and drawn, with the sky between the two passes. The working
 * vectors are members, cleared per frame to keep their capacity. A SortEntry's Item indexes the
 * items followed by the skinned items, or _ranges when its kind is Dynamic. GPU copies of meshes
 * and textures are made on first use and checked by generation and revision. The GL context must
 * be current throughout, destruction included.
 */
#include "engine/render/internal/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/internal/GlSetup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace Engine::Render {
namespace {

// Locations 0 to 2 are position, normal and uv. SyncMesh walks InstanceLocation to
// DissolveLocation as one range of per-instance attributes, so 3 to 8 must stay contiguous and
// free of per-vertex mesh data.
constexpr GLuint InstanceLocation = 3; // four vec4 columns: 3 .. 6
constexpr GLuint ColorLocation = 7;    // per vertex for dynamic draws, per instance for meshes
constexpr GLuint DissolveLocation = 8;
constexpr GLuint JointsLocation = 9; // skinned meshes: four joint indices and their weights
constexpr GLuint WeightsLocation = 10;
constexpr GLuint VertexColorLocation = 11;

// The last fallback, when neither block nor material sets a property. Scalars fill all four
// components although readers take x. An id not listed gives zero, which is how an unset dissolve
// amount becomes 0.
glm::vec4 DefaultValue(PropertyId id) {
    if (id == Prop::Color()) {
        return glm::vec4(1.0f);
    }
    if (id == Prop::MainTexST()) {
        return glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (id == Prop::EdgeColor()) {
        return glm::vec4(1.0f, 0.45f, 0.1f, 1.0f);
    }
    if (id == Prop::EdgeWidth()) {
        return glm::vec4(0.08f);
    }
    if (id == Prop::Intensity()) {
        return glm::vec4(1.0f);
    }
    if (id == Prop::TopColor()) {
        return glm::vec4(0.22f, 0.48f, 0.92f, 1.0f);
    }
    if (id == Prop::HorizonColor()) {
        return glm::vec4(0.75f, 0.86f, 0.96f, 1.0f);
    }
    if (id == Prop::BottomColor()) {
        return glm::vec4(0.55f, 0.58f, 0.62f, 1.0f);
    }
    if (id == Prop::Exponent()) {
        return glm::vec4(0.6f);
    }
    return glm::vec4(0.0f);
}

// The six clip planes, read straight from the matrix. A point is inside when -w <= x, y, z <= w in
// clip space, so w + x >= 0 is one plane, and its coefficients are row 3 plus row 0. GLM stores
// columns, hence the transpose to reach rows. The planes are not normalised, which is fine while
// only the sign of a distance is used.
struct Frustum {
    std::array<glm::vec4, 6> Planes;

    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        Planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    }

    bool Intersects(const Bounds& b) const {
        const glm::vec3 c = b.Center();
        const glm::vec3 e = b.Extents();
        for (const glm::vec4& p : Planes) {
            const glm::vec3 n(p);
            // Adds the box's half size along the normal to its centre's distance, giving the
            // corner furthest inside. With n = (1, 0, 0), p.w = 10 and extent 3, a centre at x =
            // -12 gives 1 and stays, one at -14 gives -1 and is culled. A box just outside a
            // frustum corner can still pass all six tests, which costs a draw but loses nothing.
            if (glm::dot(n, c) + glm::dot(glm::abs(n), e) + p.w < 0.0f) {
                return false;
            }
        }
        return true;
    }
};

// Where on screen a box may show, in normalised device x/y. A box reaching behind the eye may
// cover anything.
glm::vec4 ScreenRectOf(const Bounds& b, const glm::mat4& viewProj) {
    // Starts inside out so the first corner replaces both ends. The minimum is in x/y and the
    // maximum in z/w, the layout Overlap and Union expect.
    glm::vec4 rect(1e30f, 1e30f, -1e30f, -1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose Min or Max per axis: corner 5 is binary 101,
        // so Max.x, Min.y, Max.z.
        const glm::vec4 p =
            viewProj * glm::vec4((corner & 1) != 0 ? b.Max.x : b.Min.x, (corner & 2) != 0 ? b.Max.y : b.Min.y,
                                 (corner & 4) != 0 ? b.Max.z : b.Min.z, 1.0f);
        // Dividing by a w near zero blows up and a negative w mirrors the point, so the projected
        // corners would no longer enclose the box. The huge rectangle overlaps everything and so
        // blocks reordering rather than allowing a wrong one.
        if (p.w <= 1e-5f) {
            return {-1e30f, -1e30f, 1e30f, 1e30f};
        }
        const glm::vec2 ndc = glm::vec2(p) / p.w;
        rect = glm::vec4(glm::min(glm::vec2(rect), ndc), glm::max(glm::vec2(rect.z, rect.w), ndc));
    }
    return rect;
}

// Touching counts: a pixel on the shared edge may be covered by both.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

glm::vec4 Union(const glm::vec4& a, const glm::vec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

void Grow(Bounds& bounds, const glm::vec3& p) {
    bounds.Min = glm::min(bounds.Min, p);
    bounds.Max = glm::max(bounds.Max, p);
}

// Packs three indices into one sortable number: material from bit 44 up, mesh in bits 24 to 43,
// block in bits 0 to 23. Blocks are stored plus one so that 0 means none and block 0 becomes 1.
// Generations are left out and large indices are cut, so equal keys do not prove equal state; the
// batching code compares whole handles and uses the key for order alone.
std::uint64_t GroupKey(const DrawItem& item, PropertyBlockHandle block) {
    // Material first so one material's renderers end up next to each other.
    return (static_cast<std::uint64_t>(item.Material.Index) << 44) |
           (static_cast<std::uint64_t>(item.Mesh.Index & 0xFFFFFu) << 24) |
           static_cast<std::uint64_t>(block.IsNone() ? 0u : (block.Index + 1) & 0xFFFFFFu);
}

// A value that travels with the instances or vertices: the block's, else the material's, else the
// shader default.
glm::vec4 CarriedValue(PropertyId id, const Material* material, const PropertyBlock* block) {
    // Either pointer may be null. This is the same order of precedence BindMaterial uses, so a
    // value looks the same whether it travels with the data or is bound as a uniform.
    const PropertyValue* value = block != nullptr ? block->Properties.Find(id) : nullptr;
    if (value == nullptr && material != nullptr) {
        value = material->Properties.Find(id);
    }
    return value != nullptr ? value->Vector : DefaultValue(id);
}

// The block a draw binds: none when everything the block holds travels with the draw's data. The
// colour always does; the dissolve amount only with mesh instances.
PropertyBlockHandle DrawnBlock(PropertyBlockHandle handle, const PropertyBlock* block, bool dissolveCarried) {
    if (block == nullptr) {
        return {};
    }
    // Counts the properties that need no binding. A block with a colour alone has 1 of 1 carried
    // and yields no handle, so objects that differ just in tint can share a batch. Add an edge
    // width and 2 > 1 keeps the handle, which splits the batch.
    int carried = static_cast<int>(block->Properties.Has(Prop::Color()));
    if (dissolveCarried) {
        carried += static_cast<int>(block->Properties.Has(Prop::DissolveAmount()));
    }
    return block->Properties.Count() > carried ? handle : PropertyBlockHandle{};
}

void SetBlend(BlendMode blend) {
    switch (blend) {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        // The target is kept whole and the source added by its alpha, so the result does not
        // depend on draw order. BatchTransparent relies on that when it lets additive draws pass
        // each other.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
}

// Replaces the buffer's contents with the vector's. The capacity is in bytes, belongs to this one
// buffer and must be kept by the caller between calls. The buffer stays bound to the target on
// return.
template <typename T>
void Upload(GLenum target, GLuint buffer, const std::vector<T>& data, std::size_t& capacity) {
    glBindBuffer(target, buffer);
    const std::size_t bytes = data.size() * sizeof(T);
    if (bytes > capacity) {
        // Grows to at least double so that a slowly rising load reallocates rarely: at 1000 bytes,
        // a need for 1100 gives 2000, while a need for 3000 gives 3000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
    }
}

// Names the fragment source for the mesh, dynamic and skinned variants alike. Sky ends up as unlit
// here because the real sky is drawn by _skyProgram, not through this table.
const char* FragmentOf(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit:
        return "lit.frag";
    case ShaderKind::Transparent:
        return "transparent.frag";
    case ShaderKind::Additive:
        return "additive.frag";
    case ShaderKind::Dissolve:
        return "dissolve.frag";
    case ShaderKind::ScrollingLine:
        return "line.frag";
    case ShaderKind::Unlit:
    case ShaderKind::Sky:
        break;
    }
    return "unlit.frag";
}

} // namespace

// Returns null with the reason in `error` when Init fails; the partly set up renderer is then
// destroyed on the way out.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->Init(error)) {
        return nullptr;
    }
    return renderer;
}

bool GlRenderer::Init(std::string& error) {
    _info.Gles = !epoxy_is_desktop_gl();
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on error, and building a std::string from null is undefined.
    _info.Version = version != nullptr ? version : "";
    _info.Renderer = renderer != nullptr ? renderer : "";
    // epoxy reports major * 10 + minor, so 3.3 reads as 33 and ES 3.0 as 30.
    const int glVersion = epoxy_gl_version();
    if ((_info.Gles && glVersion < 30) || (!_info.Gles && glVersion < 33)) {
        error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, the context offers " + _info.Version;
        return false;
    }

    // Compiles the mesh and dynamic variants up front, so a broken shader fails Init rather than a
    // later frame. ProgramFor picks the slot by BatchKind value, so 0 and 1 here have to agree
    // with that enum. The skinned slot is left empty for ProgramFor to fill.
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent, ShaderKind::Additive,
                            ShaderKind::Dissolve, ShaderKind::ScrollingLine}) {
        const int k = static_cast<int>(kind);
        const char* fragment = FragmentOf(kind);
        if (!_programs[k][0].Build(ToString(kind), "mesh.vert", fragment, true, _info.Gles, error) ||
            !_programs[k][1].Build(ToString(kind), "dynamic.vert", fragment, true, _info.Gles, error)) {
            return false;
        }
    }
    if (!_skyProgram.Build("Sky", "sky.vert", "sky.frag", false, _info.Gles, error)) {
        return false;
    }
    // A sky material drawn on a mesh shows as unlit.
    const int sky = static_cast<int>(ShaderKind::Sky);
    if (!_programs[sky][0].Build("Sky", "mesh.vert", "unlit.frag", true, _info.Gles, error) ||
        !_programs[sky][1].Build("Sky", "dynamic.vert", "unlit.frag", true, _info.Gles, error)) {
        return false;
    }

    // Stands in wherever a texture is unset or unusable. It samples as 1 in each channel, so
    // multiplying by it leaves a colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    UploadRgbaTexture(_whiteTexture, 1, 1, white, GL_NEAREST, GL_REPEAT);

    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_dynamicBuffer);
    // A core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes, as in DrawSky.
    glGenVertexArrays(1, &_emptyVao);
    // Lines and particles carry no normal, so location 1 stays unset. The colour uses the location
    // that meshes feed per instance, here advancing with each vertex.
    constexpr VertexAttribute dynamicAttributes[] = {
        {0, 3, GL_FLOAT, GL_FALSE, offsetof(DynamicVertex, Position)},
        {2, 2, GL_FLOAT, GL_FALSE, offsetof(DynamicVertex, Uv)},
        {ColorLocation, 4, GL_FLOAT, GL_FALSE, offsetof(DynamicVertex, Color)},
    };
    _dynamicVao = CreateVertexArray(_dynamicBuffer, 0, sizeof(DynamicVertex), dynamicAttributes);
    return true;
}

GlRenderer::~GlRenderer() {
    // Slots can be empty, because the vector is indexed by handle and grows to the highest index
    // seen; a zero vertex array marks such a slot.
    for (GpuMesh& m : _meshes) {
        if (m.Vao != 0) {
            glDeleteVertexArrays(1, &m.Vao);
            glDeleteBuffers(1, &m.Vertices);
            glDeleteBuffers(1, &m.Indices);
        }
    }
    for (GpuTexture& t : _textures) {
        if (t.Id != 0) {
            glDeleteTextures(1, &t.Id);
        }
    }
    glDeleteTextures(1, &_whiteTexture);
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_dynamicBuffer);
    glDeleteVertexArrays(1, &_emptyVao);
    glDeleteVertexArrays(1, &_dynamicVao);
}

void GlRenderer::SweepCaches(RenderWorld& world) {
    // GPU copies of destroyed meshes and textures go as soon as the frame notices.
    for (std::uint32_t i = 0; i < _meshes.size(); ++i) {
        GpuMesh& m = _meshes[i];
        // The handle is rebuilt from the slot number and the generation that was uploaded, so the
        // question is about that very mesh, not about whatever holds the slot now. The slot is
        // reset rather than erased, since erasing would shift the indices of those after it.
        if (m.Vao != 0 && world.GetMesh(MeshHandle{i, m.Generation}) == nullptr) {
            glDeleteVertexArrays(1, &m.Vao);
            glDeleteBuffers(1, &m.Vertices);
            glDeleteBuffers(1, &m.Indices);
            m = GpuMesh{};
        }
    }
    for (std::uint32_t i = 0; i < _textures.size(); ++i) {
        GpuTexture& t = _textures[i];
        if (t.Id != 0 && world.GetTexture(TextureHandle{i, t.Generation}) == nullptr) {
            glDeleteTextures(1, &t.Id);
            t = GpuTexture{};
        }
    }
}

// Returns the up-to-date GPU copy of a mesh, uploading it when it is new or changed, or null when
// the handle is dead. The pointer is into _meshes, which a later call may resize, so use it before
// syncing another mesh.
const GlRenderer::GpuMesh* GlRenderer::SyncMesh(const RenderWorld& world, MeshHandle handle) {
    const MeshEntry* entry = world.GetMesh(handle);
    if (entry == nullptr) {
        return nullptr;
    }
    if (_meshes.size() <= handle.Index) {
        _meshes.resize(handle.Index + 1);
    }
    GpuMesh& gpu = _meshes[handle.Index];
    if (gpu.Vao != 0 && gpu.Generation == handle.Generation && gpu.Revision == entry->Revision) {
        return &gpu;
    }
    // GL names are created once per slot and reused when the data changes or another mesh takes
    // the slot; the uploads below replace the contents.
    if (gpu.Vao == 0) {
        glGenVertexArrays(1, &gpu.Vao);
        glGenBuffers(1, &gpu.Vertices);
        glGenBuffers(1, &gpu.Indices);
    }
    const MeshData& data = entry->Data;
    // position, normal, uv, colour; then joints and weights when the mesh is skinned
    const std::size_t vertices = data.Positions.size();
    // Both lists must match the vertex count, otherwise the mesh is laid out as a static one. The
    // test for zero keeps an empty mesh, whose lists are equally empty, from counting as skinned.
    const bool skinned = data.Joints.size() == vertices && data.Weights.size() == vertices && vertices > 0;
    // 3 + 3 + 2 + 4 = 12 floats, or 48 bytes, per vertex; joints and weights add 8 for 20 floats,
    // or 80 bytes. The byte offsets in the attribute tables below follow this order and must
    // change with it.
    const std::size_t floats = skinned ? 20 : 12;
    std::vector<float> interleaved;
    interleaved.reserve(vertices * floats);
    for (std::size_t v = 0; v < vertices; ++v) {
        // Short or absent lists are filled per vertex with an upward normal, uv (0, 0) and white,
        // so the layout stays the same whatever the mesh supplies.
        const glm::vec3 n = v < data.Normals.size() ? data.Normals[v] : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec2 uv = v < data.Uvs.size() ? data.Uvs[v] : glm::vec2(0.0f);
        const glm::vec4 c = v < data.Colors.size() ? data.Colors[v] : glm::vec4(1.0f);
        interleaved.insert(interleaved.end(), {data.Positions[v].x, data.Positions[v].y, data.Positions[v].z,
                                               n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
        if (skinned) {
            const glm::vec4 j = data.Joints[v];
            const glm::vec4 w = data.Weights[v];
            interleaved.insert(interleaved.end(), {j.x, j.y, j.z, j.w, w.x, w.y, w.z, w.w});
        }
    }
    // Bound before the attribute setup and the index buffer, because the vertex array records
    // both.
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    constexpr VertexAttribute meshAttributes[] = {
        {0, 3, GL_FLOAT, GL_FALSE, 0},
        {1, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float)},
        {2, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float)},
        {VertexColorLocation, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float)},
    };
    constexpr VertexAttribute skinAttributes[] = {
        {JointsLocation, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float)},
        {WeightsLocation, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float)},
    };
    SetVertexAttributes(stride, meshAttributes);
    if (skinned) {
        SetVertexAttributes(stride, skinAttributes);
    } else {
        // The slot may have held a skinned mesh before. Its attributes would still be enabled and
        // read with the old stride, beyond the end of the smaller buffer.
        glDisableVertexAttribArray(JointsLocation);
        glDisableVertexAttribArray(WeightsLocation);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.Indices.size() * sizeof(std::uint32_t)), data.Indices.data(),
                 GL_STATIC_DRAW);
    // Enables the instance attributes and makes them advance once per instance. Their pointers are
    // not set here: DrawBatches aims them at each batch's part of the instance buffer before
    // drawing.
    for (GLuint location = InstanceLocation; location <= DissolveLocation; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    // Unbound so that a later index buffer binding elsewhere cannot change this mesh's vertex
    // array.
    glBindVertexArray(0);
    gpu.Generation = handle.Generation;
    gpu.Revision = entry->Revision;
    gpu.IndexCount = static_cast<GLsizei>(data.Indices.size());
    return &gpu;
}

// Returns a texture name that can be bound straight away, uploading when the generation or
// revision differs from the cached one. A dead handle, an empty size or too little pixel data
// gives the white texture and leaves the cache alone.
GLuint GlRenderer::SyncTexture(const RenderWorld& world, TextureHandle handle) {
    const TextureEntry* entry = world.GetTexture(handle);
    if (entry == nullptr || entry->Data.Width <= 0 || entry->Data.Height <= 0 ||
        entry->Data.Pixels.size() < static_cast<std::size_t>(entry->Data.Width) * entry->Data.Height * 4) {
        return _whiteTexture;
    }
    if (_textures.size() <= handle.Index) {
        _textures.resize(handle.Index + 1);
    }
    GpuTexture& gpu = _textures[handle.Index];
    if (gpu.Id != 0 && gpu.Generation == handle.Generation && gpu.Revision == entry->Revision) {
        return gpu.Id;
    }
    const TextureData& data = entry->Data;
    const bool linear = data.Filter == TextureFilter::Linear;
    UploadRgbaTexture(gpu.Id, data.Width, data.Height, data.Pixels.data(), linear ? GL_LINEAR : GL_NEAREST,
                      data.Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE, linear);
    gpu.Generation = handle.Generation;
    gpu.Revision = entry->Revision;
    return gpu.Id;
}

// Returns null when the variant has no linked program, which DrawBatches counts as skipped.
const GlProgram* GlRenderer::ProgramFor(ShaderKind shader, BatchKind kind) {
    const int k = static_cast<int>(shader);
    GlProgram& program = _programs[k][static_cast<int>(kind)];
    if (kind == BatchKind::Skinned && !_skinnedTried[k]) {
        // Built when first needed: a run without skinned meshes compiles none of them.
        _skinnedTried[k] = true;
        std::string error;
        const char* fragment = shader == ShaderKind::Sky ? "unlit.frag" : FragmentOf(shader);
        if (!program.Build(ToString(shader), "skinned.vert", fragment, true, _info.Gles, error)) {
            Log::Error("skinned meshes of shader {} are not drawn: {}", ToString(shader), error);
        }
    }
    return program.Id() != 0 ? &program : nullptr;
}

// Needs `p` to be the current program and _settings to be set, which holds only inside Render.
// Uniform values belong to a program, so DrawBatches calls this at each program switch.
void GlRenderer::BindFrameUniforms(const GlProgram& p) const {
    const WorldSettings& s = *_settings;
    glUniformMatrix4fv(p.Builtin(BuiltinUniform::ViewProj), 1, GL_FALSE, glm::value_ptr(_viewProj));
    glUniformMatrix4fv(p.Builtin(BuiltinUniform::InvViewProj), 1, GL_FALSE, glm::value_ptr(_invViewProj));
    glUniform3fv(p.Builtin(BuiltinUniform::CameraPos), 1, glm::value_ptr(_cameraPos));
    // Normalising a zero vector gives NaN, which would spread through the lighting; straight down
    // is used instead.
    const glm::vec3 sunDir =
        glm::length(s.SunDirection) > 0.0f ? glm::normalize(s.SunDirection) : glm::vec3(0, -1, 0);
    glUniform3fv(p.Builtin(BuiltinUniform::SunDir), 1, glm::value_ptr(sunDir));
    const glm::vec3 sun = s.SunColor * s.SunIntensity;
    glUniform3fv(p.Builtin(BuiltinUniform::SunColor), 1, glm::value_ptr(sun));
    glUniform3fv(p.Builtin(BuiltinUniform::AmbientSky), 1, glm::value_ptr(s.AmbientSky));
    glUniform3fv(p.Builtin(BuiltinUniform::AmbientGround), 1, glm::value_ptr(s.AmbientGround));
    glUniform3fv(p.Builtin(BuiltinUniform::FogColor), 1, glm::value_ptr(_fogColor));
    glUniform3fv(p.Builtin(BuiltinUniform::FogRange), 1, glm::value_ptr(_fogRange));
    glUniform1f(p.Builtin(BuiltinUniform::Time), _time);
}

// Sets the material properties the program declares, taking each from the block, else the
// material, else the default. Walking the program's own list rather than the material's means a
// property left unset still overwrites what the previous draw put there. `program` must be
// current.
void GlRenderer::BindMaterial(const RenderWorld& world, const GlProgram& program, const Material& material,
                              const PropertyBlock* block) {
    GLint unit = 0;
    for (const MaterialUniform& u : program.MaterialUniforms()) {
        const PropertyValue* value = block != nullptr ? block->Properties.Find(u.Id) : nullptr;
        if (value == nullptr) {
            value = material.Properties.Find(u.Id);
        }
        // Samplers take texture units in the order the program lists them: the first gets unit 0,
        // the next unit 1. Numbers do not use up a unit.
        if (u.Type == GL_SAMPLER_2D) {
            const GLuint texture = value != nullptr ? SyncTexture(world, value->Texture) : _whiteTexture;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform1i(u.Location, unit);
            ++unit;
            continue;
        }
        const glm::vec4 v = value != nullptr ? value->Vector : DefaultValue(u.Id);
        // Properties hold four components and the uniform's type decides how many are sent, so a
        // float takes x. Types not listed keep the value they had.
        switch (u.Type) {
        case GL_FLOAT:
            glUniform1f(u.Location, v.x);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.Location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.Location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.Location, v.x, v.y, v.z, v.w);
            break;
        default:
            break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Lets one index cover both spans: with 10 items and 4 skinned ones, index 12 is _frameSkinned[2].
// Valid while Render has the spans set, and not for a Dynamic entry, whose index refers to
// _ranges.
const DrawItem& GlRenderer::ItemAt(std::uint32_t index) const {
    return index < _frameItems.size() ? _frameItems[index] : _frameSkinned[index - _frameItems.size()].Item;
}

const SkinnedDrawItem* GlRenderer::SkinAt(std::uint32_t index) const {
    return index < _frameItems.size() ? nullptr : &_frameSkinned[index - _frameItems.size()];
}

// Merges runs of equal state in the sorted opaque list. Looking at the last batch is enough
// because the sort has put equal material, mesh and block next to each other. It must run before
// BatchTransparent, which appends its instances behind these.
void GlRenderer::BatchOpaque() {
    for (const SortEntry& e : _opaque) {
        const DrawItem& item = ItemAt(e.Item);
        const SkinnedDrawItem* skin = SkinAt(e.Item);
        Batch* last = _opaqueBatches.empty() ? nullptr : &_opaqueBatches.back();
        // A skinned draw starts its own batch because it has its own bones, which are uniforms and
        // hence the same for a whole draw call.
        if (!_instancing || last == nullptr || e.Kind == BatchKind::Skinned || last->Kind != e.Kind ||
            last->Mesh != item.Mesh || last->Material != item.Material || last->Block != e.Block) {
            _opaqueBatches.push_back(Batch{e.Kind, item.Mesh, item.Material, e.Block,
                                           static_cast<int>(_instances.size()), 0, false, glm::vec4(0.0f),
                                           skin != nullptr ? skin->BoneRows : nullptr,
                                           skin != nullptr ? skin->BoneCount : 0});
            last = &_opaqueBatches.back();
        }
        // Batches are filled one after another, so First and Count describe an unbroken range of
        // _instances. An object split over two batches' ranges cannot occur.
        _instances.push_back(_itemInstances[e.Item]);
        ++last->Count;
    }
}

// Groups the depth-sorted list without changing the picture. The first loop assigns entries to
// batches and counts them, the second turns counts into offsets, and the last copies instances and
// vertices into place.
void GlRenderer::BatchTransparent() {
    // How many batches back a draw looks for one to join; keeps the frame linear in the draws.
    constexpr int LookBack = 64;
    _batchOf.clear();
    _batchOf.reserve(_transparent.capacity());
    for (const SortEntry& e : _transparent) {
        Batch wanted;
        if (e.Kind != BatchKind::Dynamic) {
            const DrawItem& item = ItemAt(e.Item);
            const SkinnedDrawItem* skin = SkinAt(e.Item);
            wanted = Batch{e.Kind,
                           item.Mesh,
                           item.Material,
                           e.Block,
                           0,
                           1,
                           e.Additive,
                           e.Rect,
                           skin != nullptr ? skin->BoneRows : nullptr,
                           skin != nullptr ? skin->BoneCount : 0};
        } else {
            const DynamicRange& r = _ranges[e.Item];
            wanted = Batch{BatchKind::Dynamic, {}, r.Material, r.Block, 0, r.VertexCount, e.Additive, e.Rect};
        }
        int joined = -1;
        if (_instancing && e.Kind != BatchKind::Skinned) {
            const int last = static_cast<int>(_transparentBatches.size()) - 1;
            // Searches from the newest batch backwards, 64 at most: with 100 batches, 99 down to
            // 36. Joining batch b draws this entry ahead of the batches after b, and the loop has
            // reached b only because none of those conflicts. The match is tested before the
            // overlap, since members of one batch keep their order and may overlap.
            for (int b = last; b >= 0 && b > last - LookBack; --b) {
                const Batch& other = _transparentBatches[static_cast<std::size_t>(b)];
                if (other.Kind == wanted.Kind && other.Mesh == wanted.Mesh &&
                    other.Material == wanted.Material && other.Block == wanted.Block) {
                    joined = b;
                    break;
                }
                if (Overlap(other.Rect, e.Rect) && !(other.Additive && e.Additive)) {
                    break; // drawing ahead of this one could change the picture
                }
            }
        }
        if (joined < 0) {
            _transparentBatches.push_back(wanted);
            joined = static_cast<int>(_transparentBatches.size()) - 1;
        } else {
            Batch& batch = _transparentBatches[static_cast<std::size_t>(joined)];
            batch.Count += wanted.Count;
            // The rectangle grows with the batch, so later entries are tested against all its
            // members.
            batch.Rect = Union(batch.Rect, e.Rect);
        }
        // Remembers the batch by position in _transparent, which the placement loop below walks in
        // the same order.
        _batchOf.push_back(static_cast<std::uint32_t>(joined));
    }

    // Lay the members out in draw order: each batch's instances or vertices side by side, members
    // in their back-to-front order.
    std::size_t instance = _instances.size();
    std::size_t vertex = 0;
    // Instances continue after the opaque ones while vertices start at 0 in their own buffer. With
    // 5 opaque instances and batches of 2 meshes, 12 vertices and 1 mesh, First becomes 5, 0 and
    // 7.
    for (Batch& b : _transparentBatches) {
        std::size_t& cursor = b.Kind != BatchKind::Dynamic ? instance : vertex;
        b.First = static_cast<int>(cursor);
        cursor += static_cast<std::size_t>(b.Count);
        b.Count = 0; // counts again as the members are placed
    }
    // Capacity follows the source buffers so a new peak doesn't mean a string of exact-size growths.
    _instances.reserve(_frameItems.size() + _frameSkinned.size());
    _dynamicByBatch.reserve(_dynamic.capacity());
    _instances.resize(instance);
    _dynamicByBatch.resize(vertex);
    for (std::size_t i = 0; i < _transparent.size(); ++i) {
        const SortEntry& e = _transparent[i];
        Batch& b = _transparentBatches[_batchOf[i]];
        if (e.Kind != BatchKind::Dynamic) {
            // First + Count is the batch's next free place, because Count was reset and rises with
            // each member.
            _instances[static_cast<std::size_t>(b.First + b.Count)] = _itemInstances[e.Item];
            ++b.Count;
        } else {
            const DynamicRange& r = _ranges[e.Item];
            std::copy_n(_dynamic.begin() + r.FirstVertex, r.VertexCount,
                        _dynamicByBatch.begin() + b.First + b.Count);
            b.Count += r.VertexCount;
        }
    }
}

// Appends a camera-facing ribbon to _dynamic for each visible line, two triangles per segment, and
// one range that describes it. A line of 3 points gives 12 vertices. _dynamic must have been
// cleared for the frame, since ranges refer to it by index.
void GlRenderer::BuildLines(RenderWorld& world, const CameraView& camera, FrameStats& stats) {
    const glm::vec3 camPos = camera.Position;
    const glm::vec3 camRight = Right(camera);
    world.Lines().ForEach([&](LineHandle, Line& line) {
        // Masking the layer with 31 keeps the shift within the 32 bits, so layer 32 tests the same
        // bit as layer 0.
        if (!line.Enabled || line.Points.size() < 2 ||
            (camera.CullingMask & (1u << (line.Layer & 31))) == 0) {
            return;
        }
        // The full length is needed first, so that width, colour and uv can follow the distance
        // travelled rather than the point number.
        float total = 0.0f;
        for (std::size_t i = 1; i < line.Points.size(); ++i) {
            total += glm::distance(line.Points[i - 1], line.Points[i]);
        }
        const PropertyBlock* block = world.GetPropertyBlock(line.Block);
        const glm::vec4 tint = CarriedValue(Prop::Color(), world.GetMaterial(line.Material), block);
        const int first = static_cast<int>(_dynamic.size());
        float along = 0.0f;
        glm::vec3 center(0.0f);
        Bounds bounds{line.Points[0], line.Points[0]};
        // Finds the ribbon's two border points and colour at point i. The tangent runs from the
        // previous to the next point, which smooths bends, and uses the point itself at either
        // end. Crossing it with the direction to the eye gives a side vector at right angles to
        // both, so the ribbon faces the camera.
        auto edge = [&](std::size_t i, float t, glm::vec3 out[2], glm::vec4& color) {
            const glm::vec3 p = line.Points[i];
            const glm::vec3 prev = line.Points[i > 0 ? i - 1 : i];
            const glm::vec3 next = line.Points[i + 1 < line.Points.size() ? i + 1 : i];
            glm::vec3 tangent = next - prev;
            glm::vec3 side = glm::cross(tangent, camPos - p);
            const float length = glm::length(side);
            // The cross product vanishes when the line points at the eye or neighbouring points
            // coincide. The camera's right vector then replaces a division by zero.
            side = length > 1e-6f ? side / length : camRight;
            // Half the width goes to each side: from 1 to 3 at t = 0.5 the width is 2, so each
            // border is 1 from the line.
            const float width = line.StartWidth + (line.EndWidth - line.StartWidth) * t;
            out[0] = p - side * (width * 0.5f);
            out[1] = p + side * (width * 0.5f);
            color = glm::mix(line.StartColor, line.EndColor, t) * tint;
        };
        glm::vec3 a[2];
        glm::vec4 ca;
        edge(0, 0.0f, a, ca);
        for (std::size_t i = 1; i < line.Points.size(); ++i) {
            // When all points coincide the total is zero; the fixed 0 and 1 avoid dividing by it.
            const float ta = total > 0.0f ? along / total : 0.0f;
            along += glm::distance(line.Points[i - 1], line.Points[i]);
            const float tb = total > 0.0f ? along / total : 1.0f;
            glm::vec3 b[2];
            glm::vec4 cb;
            edge(i, tb, b, cb);
            const DynamicVertex quad[4] = {{{a[0].x, a[0].y, a[0].z}, {ta, 0.0f}, {ca.r, ca.g, ca.b, ca.a}},
                                           {{a[1].x, a[1].y, a[1].z}, {ta, 1.0f}, {ca.r, ca.g, ca.b, ca.a}},
                                           {{b[1].x, b[1].y, b[1].z}, {tb, 1.0f}, {cb.r, cb.g, cb.b, cb.a}},
                                           {{b[0].x, b[0].y, b[0].z}, {tb, 0.0f}, {cb.r, cb.g, cb.b, cb.a}}};
            // Splits the quad into triangles 0-1-2 and 0-2-3. The winding does not matter, since
            // the transparent pass draws without culling.
            for (int k : {0, 1, 2, 0, 2, 3}) {
                _dynamic.push_back(quad[k]);
            }
            for (const glm::vec3& p : {a[0], a[1], b[0], b[1]}) {
                Grow(bounds, p);
            }
            // The next segment starts from the very corners this one ended on, so the ribbon has
            // no gaps at its joints.
            a[0] = b[0];
            a[1] = b[1];
            ca = cb;
            center += line.Points[i];
        }
        center /= static_cast<float>(line.Points.size() - 1);
        // Passes false because a dynamic vertex carries a colour but no dissolve amount; a block
        // holding a dissolve amount must still be bound.
        _ranges.push_back(DynamicRange{line.Material, DrawnBlock(line.Block, block, false), first,
                                       static_cast<int>(_dynamic.size()) - first,
                                       glm::dot(center - camPos, Forward(camera)), bounds});
        ++stats.Lines;
    });
}

// Appends one camera-facing square per particle to _dynamic and one range per emitter. Particles
// keep their stored order inside the range, and the emitter is sorted as a whole.
void GlRenderer::BuildParticles(RenderWorld& world, const CameraView& camera, FrameStats& stats) {
    const glm::vec3 right = Right(camera);
    const glm::vec3 up = Up(camera);
    world.ParticleEmitters().ForEach([&](ParticleEmitterHandle, ParticleEmitter& system) {
        // An empty emitter is left out here, which also makes the front() below valid.
        if (system.ParticleCount() == 0 || (camera.CullingMask & (1u << (system.Layer & 31))) == 0) {
            return;
        }
        const glm::vec4 tint = CarriedValue(Prop::Color(), world.GetMaterial(system.Material), nullptr);
        const int first = static_cast<int>(_dynamic.size());
        const glm::vec3 start = system.WorldPosition(system.Particles().front());
        Bounds bounds{start, start};
        for (const Particle& p : system.Particles()) {
            const glm::vec3 c = system.WorldPosition(p);
            const float h = system.SizeOf(p) * 0.5f;
            // A billboard stays inside the cube around its centre whatever way it faces.
            Grow(bounds, c - glm::vec3(h * 1.5f));
            Grow(bounds, c + glm::vec3(h * 1.5f));
            const glm::vec4 color = system.ColorOf(p) * tint;
            const glm::vec3 corners[4] = {c - right * h - up * h, c + right * h - up * h,
                                          c + right * h + up * h, c - right * h + up * h};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                _dynamic.push_back(DynamicVertex{{corners[k].x, corners[k].y, corners[k].z},
                                                 {uvs[k][0], uvs[k][1]},
                                                 {color.r, color.g, color.b, color.a}});
            }
        }
        // The fourth column of the matrix is its translation, so the emitter's position decides
        // the depth of the whole range.
        const glm::vec3 origin(system.EmitterMatrix()[3]);
        _ranges.push_back(DynamicRange{system.Material,
                                       {},
                                       first,
                                       static_cast<int>(_dynamic.size()) - first,
                                       glm::dot(origin - camera.Position, Forward(camera)),
                                       bounds});
        stats.Particles += system.ParticleCount();
    });
}

// Draws batches in the given order, skipping GL calls whose state is already set. The instance and
// dynamic buffers must be uploaded first, and the caller sets depth and culling for the pass. A
// batch whose material, mesh or program is unavailable is passed over and the rest still draw.
void GlRenderer::DrawBatches(const RenderWorld& world, std::span<const Batch> batches, bool transparentPass,
                             FrameStats& stats) {
    const GlProgram* bound = nullptr;
    MaterialHandle boundMaterial;
    PropertyBlockHandle boundBlock;
    BatchKind boundKind = BatchKind::Mesh;
    for (const Batch& b : batches) {
        const Material* material = world.GetMaterial(b.Material);
        if (material == nullptr) {
            // A dynamic batch counts vertices rather than items, so it adds nothing here.
            stats.SkippedItems += b.Kind != BatchKind::Dynamic ? b.Count : 0;
            continue;
        }
        const GpuMesh* mesh = nullptr;
        if (b.Kind != BatchKind::Dynamic) {
            mesh = SyncMesh(world, b.Mesh);
            if (mesh == nullptr) {
                stats.SkippedItems += b.Count;
                continue;
            }
        }
        const GlProgram* found = ProgramFor(material->Shader, b.Kind);
        if (found == nullptr) {
            stats.SkippedItems += b.Count;
            continue;
        }
        const GlProgram& program = *found;
        if (&program != bound) {
            glUseProgram(program.Id());
            BindFrameUniforms(program);
            bound = &program;
            // Material uniforms also belong to the program, so after a switch the material has to
            // be bound again even if it is the same one.
            boundMaterial = {};
        }
        if (boundMaterial != b.Material || boundBlock != b.Block || boundKind != b.Kind) {
            BindMaterial(world, program, *material, world.GetPropertyBlock(b.Block));
            // Lines and particles reach the transparent pass whatever their material says, so an
            // opaque one has blending turned off here.
            SetBlend(transparentPass ? material->Blend : BlendMode::Opaque);
            boundMaterial = b.Material;
            boundBlock = b.Block;
            boundKind = b.Kind;
            ++stats.MaterialBinds;
        }
        if (b.Kind == BatchKind::Skinned) {
            // Three vec4 rows per bone, so 20 bones send 60 vectors. Sent for every skinned batch,
            // as two with the same material still differ in pose.
            glUniform4fv(program.Builtin(BuiltinUniform::Bones), b.BoneCount * 3,
                         glm::value_ptr(*b.BoneRows));
        }
        if (b.Kind != BatchKind::Dynamic) {
            glBindVertexArray(mesh->Vao);
            // GL 3.3 and ES 3.0 have no draw call with a first instance, so the attribute pointers
            // are moved to the batch's first instance instead. The instance buffer must be bound
            // before they are set, because each pointer captures the current array buffer. Batches
            // of one mesh share its vertex array, so this is repeated per batch.
            glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
            const std::size_t first = static_cast<std::size_t>(b.First) * sizeof(Instance);
            // A matrix attribute takes one location per column, here four vec4 columns 16 bytes
            // apart.
            for (GLuint c = 0; c < 4; ++c) {
                glVertexAttribPointer(
                    InstanceLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                    BufferOffset(first + offsetof(Instance, World) + c * sizeof(glm::vec4)));
            }
            glVertexAttribPointer(ColorLocation, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  BufferOffset(first + offsetof(Instance, Color)));
            glVertexAttribPointer(DissolveLocation, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  BufferOffset(first + offsetof(Instance, DissolveAmount)));
            glDrawElementsInstanced(GL_TRIANGLES, mesh->IndexCount, GL_UNSIGNED_INT, nullptr, b.Count);
            stats.DrawnItems += b.Count;
            stats.Triangles += mesh->IndexCount / 3 * b.Count;
        } else {
            glBindVertexArray(_dynamicVao);
            glDrawArrays(GL_TRIANGLES, b.First, b.Count);
            stats.Triangles += b.Count / 3;
        }
        ++stats.DrawCalls;
    }
    glBindVertexArray(0);
}

// Fills what the opaque pass left uncovered; drawing it after that pass spares the hidden pixels.
// Without a sky material the clear colour stays visible.
void GlRenderer::DrawSky(const RenderWorld& world, const CameraView&, FrameStats& stats) {
    const Material* sky = world.GetMaterial(world.Settings().Sky);
    if (sky == nullptr) {
        return;
    }
    glUseProgram(_skyProgram.Id());
    BindFrameUniforms(_skyProgram);
    BindMaterial(world, _skyProgram, *sky, nullptr);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Lets a fragment at exactly the cleared depth of 1 pass, which GL_LESS would reject. GL_LESS
    // is put back below for the transparent pass.
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(_emptyVao);
    // One triangle with no attributes enabled, so the vertex shader has to make up the three
    // positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthFunc(GL_LESS);
    ++stats.DrawCalls;
    ++stats.MaterialBinds;
}

// Draws one frame into the bound framebuffer and returns its counts. Both spans and the bone rows
// they point to must stay valid until it returns, since the batches keep pointers rather than
// copies.
FrameStats GlRenderer::Render(RenderWorld& world, const CameraView& camera, std::span<const DrawItem> items,
                              float time, std::span<const SkinnedDrawItem> skinned) {
    FrameStats stats;
    SweepCaches(world);
    _settings = &world.Settings();
    _time = time;
    _viewProj = ViewProjectionMatrix(camera);
    _invViewProj = glm::inverse(_viewProj);
    _cameraPos = camera.Position;
    const WorldSettings& settings = world.Settings();
    _fogColor = settings.FogColor;
    // The sky's horizon colour takes precedence over the fog setting, so distant objects fade into
    // the sky behind them. The same colour clears the frame.
    if (const Material* sky = world.GetMaterial(settings.Sky)) {
        _fogColor =
            glm::vec3(sky->Properties.GetVector(Prop::HorizonColor(), DefaultValue(Prop::HorizonColor())));
    }
    // The third component switches the fog: 1 on, 0 off.
    _fogRange = glm::vec3(settings.FogStart, settings.FogEnd, settings.Fog ? 1.0f : 0.0f);

    _opaque.clear();
    _transparent.clear();
    _opaqueBatches.clear();
    _transparentBatches.clear();
    _instances.clear();
    _dynamic.clear();
    _dynamicByBatch.clear();
    _ranges.clear();

    const Frustum frustum(_viewProj);
    const glm::vec3 forward = Forward(camera);
    // Set before the loop because ItemAt and SkinAt read these spans.
    _frameItems = items;
    _frameSkinned = skinned;
    const auto total = static_cast<std::uint32_t>(items.size() + skinned.size());
    // Indexed like the items. A culled or skipped item leaves its old entry behind, which is
    // harmless as no SortEntry refers to it.
    _itemInstances.resize(total);
    for (std::uint32_t i = 0; i < total; ++i) {
        const DrawItem& item = ItemAt(i);
        const SkinnedDrawItem* skin = SkinAt(i);
        if ((camera.CullingMask & (1u << (item.Layer & 31))) == 0) {
            ++stats.CulledItems;
            continue;
        }
        const MeshEntry* mesh = world.GetMesh(item.Mesh);
        const Material* material = world.GetMaterial(item.Material);
        if (mesh == nullptr || material == nullptr) {
            ++stats.SkippedItems;
            continue;
        }
        const bool isSkinned = skin != nullptr && skin->BoneRows != nullptr && skin->BoneCount > 0;
        // A skinned item without bones is skipped rather than drawn as a static mesh.
        if (skin != nullptr && !isSkinned) {
            ++stats.SkippedItems;
            continue;
        }
        // A pose can move vertices outside the mesh's own bounds, so a skinned item brings its
        // bounds along, already in world space.
        const Bounds bounds =
            isSkinned ? skin->WorldBounds : TransformBounds(mesh->Data.LocalBounds, item.World);
        const BatchKind kind = isSkinned ? BatchKind::Skinned : BatchKind::Mesh;
        if (!frustum.Intersects(bounds)) {
            ++stats.CulledItems;
            continue;
        }
        // Distance along the view direction, not from the eye: larger is further away, and a
        // centre behind the camera gives a negative value.
        const float depth = glm::dot(bounds.Center() - camera.Position, forward);
        const PropertyBlock* block = world.GetPropertyBlock(item.Block);
        const glm::vec4 color = CarriedValue(Prop::Color(), material, block);
        const float dissolve = CarriedValue(Prop::DissolveAmount(), material, block).x;
        _itemInstances[i] = Instance{item.World, color, dissolve};
        // Passes true because colour and dissolve amount were both put into the instance just
        // above.
        const PropertyBlockHandle drawBlock = DrawnBlock(item.Block, block, true);
        if (material->Blend == BlendMode::Opaque) {
            _opaque.push_back(SortEntry{depth, i, kind, drawBlock});
        } else {
            _transparent.push_back(SortEntry{depth, i, kind, drawBlock,
                                             material->Blend == BlendMode::Additive,
                                             ScreenRectOf(bounds, _viewProj)});
        }
    }
    // Groups by state first so that BatchOpaque finds runs, then puts nearer items first within a
    // group, which lets the depth test reject more of what lies behind.
    std::sort(_opaque.begin(), _opaque.end(), [&](const SortEntry& a, const SortEntry& b) {
        const std::uint64_t ka = GroupKey(ItemAt(a.Item), a.Block);
        const std::uint64_t kb = GroupKey(ItemAt(b.Item), b.Block);
        return ka != kb ? ka < kb : a.Depth < b.Depth;
    });

    BuildLines(world, camera, stats);
    BuildParticles(world, camera, stats);
    // Runs after both builders have finished _ranges. Item is the range number here, so the kind
    // must be checked before it is used. A missing material counts as not additive, and
    // DrawBatches later passes the range over.
    for (std::uint32_t r = 0; r < _ranges.size(); ++r) {
        const DynamicRange& range = _ranges[r];
        const Material* material = world.GetMaterial(range.Material);
        _transparent.push_back(SortEntry{range.Depth, r, BatchKind::Dynamic, range.Block,
                                         material != nullptr && material->Blend == BlendMode::Additive,
                                         ScreenRectOf(range.WorldBounds, _viewProj)});
    }
    // Draws at one depth keep a fixed order (by what they draw), so the picture does not depend on
    // how the sort happens to break ties.
    std::sort(_transparent.begin(), _transparent.end(), [&](const SortEntry& a, const SortEntry& b) {
        // Furthest first: depth 10 is drawn before depth 4, so nearer surfaces blend over it.
        if (a.Depth != b.Depth) {
            return a.Depth > b.Depth;
        }
        if (a.Kind != b.Kind) {
            return a.Kind < b.Kind;
        }
        // Both entries have the same kind by now, so their Item values mean the same thing. Mesh
        // ties go by state, which brings equal ones together for batching; skinned and dynamic
        // ties go by index, which is unique.
        return a.Kind == BatchKind::Mesh
                   ? GroupKey(ItemAt(a.Item), a.Block) < GroupKey(ItemAt(b.Item), b.Block)
                   : a.Item < b.Item;
    });

    BatchOpaque();
    BatchTransparent();
    // Uploaded after both batching steps, since each adds to _instances. The vertices come from
    // the copy in batch order, because First refers to that one and not to _dynamic.
    Upload(GL_ARRAY_BUFFER, _instanceBuffer, _instances, _instanceCapacity);
    Upload(GL_ARRAY_BUFFER, _dynamicBuffer, _dynamicByBatch, _dynamicCapacity);

    glViewport(0, 0, static_cast<GLsizei>(camera.ViewportSize.x),
               static_cast<GLsizei>(camera.ViewportSize.y));
    glClearColor(_fogColor.r, _fogColor.g, _fogColor.b, 1.0f);
    // The depth mask also applies to glClear, so with writing off the old depth values would
    // survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    DrawBatches(world, _opaqueBatches, false, stats);
    DrawSky(world, camera, stats);
    // Transparent draws are still tested against the opaque depth but do not write their own, so
    // they cannot hide each other. Culling is off because the ribbons and billboards are not built
    // with a fixed winding towards the camera.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    DrawBatches(world, _transparentBatches, true, stats);
    // Leaves depth writing on and blending off for whatever draws next. Culling stays off here and
    // is turned on again by the next call.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);
    // Drops the references to the caller's data, which may be gone after the return.
    _settings = nullptr;
    _frameItems = {};
    _frameSkinned = {};
    return stats;
}

} // namespace Engine::Render

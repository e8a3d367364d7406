#pragma once
// Internal to the render module (with its GL types); tests and benchmarks may use it directly.
// Draws a RenderWorld through OpenGL (3.3 core, or GLES 3.0; the shaders are written for both).
// Needs a current GL context for its whole life, including its destruction.
//
// Per frame: opaque meshes are grouped by material, mesh and property block and drawn instanced,
// front to back inside a group; then the sky at the far plane; then transparent meshes, lines and
// particle systems back to front. A transparent draw joins an earlier one of the same mesh, material
// and block only when nothing drawn in between could show the change: every draw it moves ahead of
// covers a separate part of the screen, or both blend additively (adding is order-free). So the
// picture is the one that single draws in strict back-to-front order give. Every buffer is reused,
// so a steady frame allocates nothing.
//
// A skinned mesh is one draw of its own, its joints' matrices in uniforms.
//
// A block's colour and dissolve amount go with each mesh instance, and the colour of lines and
// particles into their vertices, so a block holding only those splits no draw.
#include "engine/render/CameraView.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/internal/GlProgram.h"

#include <epoxy/gl.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine::Render {

class GlRenderer {
public:
    // Null with the reason in `error` when the shaders do not build on this context.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws one frame into the current framebuffer, sized by the camera's viewport.
    // `time` drives scrolling; `items` and `skinned` are only read during the call.
    FrameStats Render(RenderWorld& world, const CameraView& camera, std::span<const DrawItem> items,
                      float time, std::span<const SkinnedDrawItem> skinned = {});

    const GlInfo& Info() const { return _info; }

    // On by default. Off, every renderer, line and particle system is its own draw in sorted order:
    // the reference picture that merged draws must match.
    void SetInstancing(bool enabled) { _instancing = enabled; }

private:
    GlRenderer() = default;
    struct GpuMesh {
        std::uint32_t Generation = 0;
        std::uint32_t Revision = 0;
        GLuint Vao = 0;
        GLuint Vertices = 0;
        GLuint Indices = 0;
        GLsizei IndexCount = 0;
    };
    struct GpuTexture {
        std::uint32_t Generation = 0;
        std::uint32_t Revision = 0;
        GLuint Id = 0;
    };
    // Skinned: a mesh drawn alone with its joints' matrices.
    enum class BatchKind : std::uint8_t { Mesh, Dynamic, Skinned };
    // Normalised device x/y of what a draw may cover: min x, min y, max x, max y.
    using ScreenRect = glm::vec4;
    struct SortEntry {
        float Depth;
        std::uint32_t Item; // index into the draw items then the skinned ones, or into the dynamic ranges
        BatchKind Kind;
        PropertyBlockHandle Block; // what the draw binds: none when its values all go per instance
        bool Additive = false;     // transparent entries: blends order-free with other additive ones
        ScreenRect Rect{0.0f};
    };
    struct DynamicRange {
        MaterialHandle Material;
        PropertyBlockHandle Block;
        int FirstVertex = 0;
        int VertexCount = 0;
        float Depth = 0.0f;
        Bounds WorldBounds;
    };
    struct Batch {
        BatchKind Kind = BatchKind::Mesh;
        MeshHandle Mesh;
        MaterialHandle Material;
        PropertyBlockHandle Block;
        int First = 0; // first instance or vertex
        int Count = 0;
        bool Additive = false;
        ScreenRect Rect{0.0f};               // union of its members' rectangles
        const glm::vec4* BoneRows = nullptr; // skinned batches
        int BoneCount = 0;
    };
    // What a mesh draw reads per instance (mesh.vert, locations 3 .. 8).
    struct Instance {
        glm::mat4 World{1.0f};
        glm::vec4 Color{1.0f};
        float DissolveAmount = 0.0f;
    };
    struct DynamicVertex {
        float Position[3];
        float Uv[2];
        float Color[4];
    };

    bool Init(std::string& error);
    void SweepCaches(RenderWorld& world);
    const GpuMesh* SyncMesh(const RenderWorld& world, MeshHandle mesh);
    GLuint SyncTexture(const RenderWorld& world, TextureHandle texture);
    void BuildLines(RenderWorld& world, const CameraView& camera, FrameStats& stats);
    void BuildParticles(RenderWorld& world, const CameraView& camera, FrameStats& stats);
    void BatchOpaque();
    void BatchTransparent();
    // The frame's draw item of an index over both lists; its skinned draw, or null.
    const DrawItem& ItemAt(std::uint32_t index) const;
    const SkinnedDrawItem* SkinAt(std::uint32_t index) const;
    void DrawBatches(const RenderWorld& world, std::span<const Batch> batches, bool transparentPass,
                     FrameStats& stats);
    void DrawSky(const RenderWorld& world, const CameraView& camera, FrameStats& stats);
    // Null when the program doesn't build (skinned ones build on first use).
    const GlProgram* ProgramFor(ShaderKind shader, BatchKind kind);
    void BindFrameUniforms(const GlProgram& program) const;
    void BindMaterial(const RenderWorld& world, const GlProgram& program, const Material& material,
                      const PropertyBlock* block);

    GlInfo _info;
    // [shader kind][0 mesh, 1 dynamic, 2 skinned]
    GlProgram _programs[7][3];
    bool _skinnedTried[7] = {};
    GlProgram _skyProgram;
    GLuint _whiteTexture = 0;
    GLuint _instanceBuffer = 0;
    GLuint _dynamicBuffer = 0;
    GLuint _dynamicVao = 0;
    GLuint _emptyVao = 0;
    std::size_t _instanceCapacity = 0;
    std::size_t _dynamicCapacity = 0;

    std::vector<GpuMesh> _meshes;
    std::vector<GpuTexture> _textures;
    std::vector<SortEntry> _opaque;
    std::vector<SortEntry> _transparent;
    std::vector<Batch> _opaqueBatches;
    std::vector<Batch> _transparentBatches;
    std::span<const DrawItem> _frameItems;
    std::span<const SkinnedDrawItem> _frameSkinned;
    std::vector<Instance> _itemInstances;       // per draw item, filled as the items are gathered
    std::vector<Instance> _instances;           // in draw order
    std::vector<DynamicVertex> _dynamic;        // as the lines and particles were built
    std::vector<DynamicVertex> _dynamicByBatch; // the same, laid out in draw order
    std::vector<DynamicRange> _ranges;
    std::vector<std::uint32_t> _batchOf; // per transparent entry
    bool _instancing = true;

    // Frame values the shaders read.
    glm::mat4 _viewProj{1.0f};
    glm::mat4 _invViewProj{1.0f};
    glm::vec3 _cameraPos{0.0f};
    glm::vec3 _fogColor{0.0f};
    glm::vec3 _fogRange{0.0f};
    const WorldSettings* _settings = nullptr;
    float _time = 0.0f;
};

} // namespace Engine::Render

#pragma once
// The process-wide render scene behind the render components: it owns the RenderWorld they all
// draw into and, when there is a window, the GlRenderer.
//
// Install() adds the Render3D stage hook to the frame for as long as the lifetime it was given
// lives. Each frame the hook moves particle systems to
// their objects and simulates them, copies lines into the world, gathers the live mesh renderers
// into a reused draw list (world matrix from the transform, layer from the object) and, with a
// renderer, draws through the main camera. Headless runs have no renderer: everything but the
// drawing still happens, so bounds, particles and property blocks behave the same.
//
// Components register themselves while they are active and enabled; the lists hold them only
// between OnEnable and OnDisable, so no entry outlives its component.
#include "engine/core/Result.h"
#include "engine/core/Subscription.h"
#include "engine/render/CameraView.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderWorld.h"

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

class Camera;
class LineRenderer;
class MeshRenderer;
class SkinnedMeshRenderer;
class ModelRenderer;
class ModelAsset;
class ParticleSystem;
class RenderSettings;
class GlRenderer; // engine/render/internal/GlRenderer.h
class MaterialAsset;
class MeshAsset;
class TextureAsset;

// The built-in shapes a mesh renderer can name (sizes in Mesh.h).
enum class MeshShape { None, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

class RenderScene {
public:
    static RenderScene& Get();
    // Adds the Render3D stage hook to `lifetime`.
    static void Install(DisposableGroup& lifetime);

    RenderWorld& World() { return _world; }

    // Makes the GL renderer on the current context; false with the reason when it can't.
    bool CreateRenderer(std::string& error);
    // Must run while the context is still current.
    void DestroyRenderer();
    GlRenderer* Renderer() { return _renderer.get(); }
    // What the renderer draws through; null without one.
    const GlInfo* RendererInfo() const;

    // Shared resources, made on first use and kept for the run. An asset that fails logs one error
    // naming the file and gives none (a renderer with no mesh draws nothing; a missing material
    // falls back to DefaultMaterial()).
    MeshHandle BuiltinMesh(MeshShape shape);
    MeshHandle MeshFor(const MeshAsset& asset);
    MaterialHandle MaterialFor(const MaterialAsset& asset);
    TextureHandle TextureFor(const TextureAsset& asset);
    // A model's parts: the mesh of one primitive, and a model material (-1 or out of range: the
    // default material). Made on first use, kept for the run; a reloaded model gets new ones.
    MeshHandle ModelMeshFor(const ModelAsset& model, int mesh, int primitive);
    MaterialHandle ModelMaterialFor(const ModelAsset& model, int material);
    // Plain white lit; what a mesh renderer without a material draws with.
    MaterialHandle DefaultMaterial();

    // The Render3D stage: what the hook runs once per frame.
    void RenderFrame();
    // While off, frames are simulated and their draw lists built as ever, but nothing is drawn, as
    // in a headless run: for runs that only want a picture of a later moment. On by default.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool Drawing() const { return _drawing; }
    // Reads the frame just drawn (before the swap) into a PNG.
    Result<void> SaveScreenshot(const std::string& path);

    // The draw list of the last frame; valid until the next RenderFrame.
    std::span<const DrawItem> DrawItems() const { return _items; }
    std::span<const SkinnedDrawItem> SkinnedDrawItems() const { return _skinnedItems; }
    const FrameStats& LastFrameStats() const { return _stats; }
    bool DrewLastFrame() const { return _drew; }

    // The enabled camera flagged main, first enabled first; null when there is none.
    Camera* MainCamera() const;
    // The render settings component that applies (the one enabled last); null when none is.
    RenderSettings* ActiveSettings() const { return _settings.empty() ? nullptr : _settings.back(); }

    // Component bookkeeping (called from their OnEnable / OnDisable).
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(SkinnedMeshRenderer& renderer);
    void Remove(SkinnedMeshRenderer& renderer);
    void Add(ModelRenderer& renderer);
    void Remove(ModelRenderer& renderer);
    void Add(LineRenderer& line);
    void Remove(LineRenderer& line);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(RenderSettings& settings);
    void Remove(RenderSettings& settings);

    // False once the process-wide scene has been torn down at exit; components check it before
    // handing their world objects back.
    static bool Alive();

    ~RenderScene();

private:
    RenderScene() = default;
    template <typename T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveFrom(std::vector<T*>& list, T& item);
    void ApplySettings();

    RenderWorld _world;
    std::unique_ptr<GlRenderer> _renderer;
    std::vector<DrawItem> _items;
    std::vector<SkinnedDrawItem> _skinnedItems;
    std::vector<std::uint8_t> _screenshotScratch;
    FrameStats _stats;
    bool _drew = false;
    bool _drawing = true;
    bool _warnedNoCamera = false;
    bool _settingsApplied = false;

    std::vector<MeshRenderer*> _meshRenderers;
    std::vector<SkinnedMeshRenderer*> _skinnedRenderers;
    std::vector<ModelRenderer*> _modelRenderers;
    std::vector<LineRenderer*> _lines;
    std::vector<ParticleSystem*> _particles;
    std::vector<Camera*> _cameras;          // in enable order
    std::vector<RenderSettings*> _settings; // the last enabled one applies

    MeshHandle _builtinMeshes[8];
    MaterialHandle _defaultMaterial;
    // By asset path, with the asset the entry was made from: a reloaded asset is a new object.
    struct CachedMaterial {
        const MaterialAsset* Source = nullptr;
        MaterialHandle Handle;
    };
    struct CachedMesh {
        const MeshAsset* Source = nullptr;
        MeshHandle Handle;
    };
    std::unordered_map<std::string, CachedMaterial> _materials;
    std::unordered_map<std::string, CachedMesh> _meshes;
    struct CachedTexture {
        const TextureAsset* Source = nullptr;
        TextureHandle Handle;
    };
    std::unordered_map<std::string, CachedTexture> _textures;
    struct CachedModel {
        const ModelAsset* Source = nullptr;
        std::vector<std::vector<MeshHandle>> Meshes; // per mesh, per primitive
        std::vector<MaterialHandle> Materials;
    };
    std::unordered_map<std::string, CachedModel> _models;
    CachedModel& ModelEntry(const ModelAsset& model);
};

} // namespace Engine::Render

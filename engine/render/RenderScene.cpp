/*
 * Runs the render stage of a frame and keeps the GPU-side resources that the render components
 * share. Components add and remove themselves from per-type lists, and RenderFrame walks those
 * lists to update the world, build the draw items and draw through the main camera. Meshes,
 * materials and textures are made lazily, cached by asset path and rebuilt when a different asset
 * object turns up under the same path. The renderer is optional: without one a frame stops after
 * the draw lists and the camera are set.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/internal/GlRenderer.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace Engine::Render {
namespace {

// False before the first Get() and again after the scene's destructor. A plain bool has no
// destructor of its own, so it can still be read during exit once the scene is gone.
bool g_alive = false;

MeshData ShapeData(MeshShape shape) {
    switch (shape) {
    case MeshShape::Box:
        return Shapes::Box();
    case MeshShape::Sphere:
        return Shapes::Sphere();
    case MeshShape::Capsule:
        return Shapes::Capsule();
    case MeshShape::Cylinder:
        return Shapes::Cylinder();
    case MeshShape::Cone:
        return Shapes::Cone();
    case MeshShape::Plane:
        return Shapes::Plane(4);
    case MeshShape::Quad:
        return Shapes::Quad();
    case MeshShape::None:
        break;
    }
    return {};
}

} // namespace

RenderScene& RenderScene::Get() {
    static RenderScene scene;
    g_alive = true;
    return scene;
}

bool RenderScene::Alive() {
    return g_alive;
}

RenderScene::~RenderScene() {
    g_alive = false;
    // The context is gone by now; a renderer still held can't free its GL objects, so let it go.
    if (_renderer) {
        Log::Warning("the GL renderer outlived its context; call DestroyRenderer before the window goes");
        static_cast<void>(_renderer.release());
    }
}

// Switches drawing back on, so an earlier SetDrawing(false) doesn't carry over into this run.
void RenderScene::Install(DisposableGroup& lifetime) {
    Get().SetDrawing(true);
    lifetime.Own(Engine::World::AddFrameHook(FrameStage::Render3D, [] { Get().RenderFrame(); }));
}

// On failure `_renderer` ends up null, which is the same state as a headless run.
bool RenderScene::CreateRenderer(std::string& error) {
    _renderer = GlRenderer::Create(error);
    return _renderer != nullptr;
}

void RenderScene::DestroyRenderer() {
    _renderer.reset();
}

const GlInfo* RenderScene::RendererInfo() const {
    return _renderer ? &_renderer->Info() : nullptr;
}

// The enum value is the slot index: Box uses 1 and Quad uses 7, the last of the eight. Slot 0
// belongs to None and stays unused.
MeshHandle RenderScene::BuiltinMesh(MeshShape shape) {
    const auto index = static_cast<std::size_t>(shape);
    if (shape == MeshShape::None || index >= std::size(_builtinMeshes)) {
        return {};
    }
    MeshHandle& mesh = _builtinMeshes[index];
    // Asking the world rather than a flag covers both the first use and a mesh that has since been
    // destroyed.
    if (_world.GetMesh(mesh) == nullptr) {
        mesh = _world.CreateMesh(ShapeData(shape));
    }
    return mesh;
}

MeshHandle RenderScene::MeshFor(const MeshAsset& asset) {
    CachedMesh& cached = _meshes[asset.Path()];
    if (cached.Source == &asset) {
        return cached.Handle;
    }
    // Recorded before the build, so an asset that fails is tried and logged once; later calls
    // match the source and return the empty handle.
    cached.Source = &asset;
    Result<MeshData> built = asset.Build();
    if (!built) { // only a mesh made in code can get here: a file's was checked when it loaded
        Log::Error("{}: {}", asset.Path(), built.Error());
        _world.DestroyMesh(cached.Handle);
        cached.Handle = {};
        return {};
    }
    // Updating in place keeps the handle the same across a reload, so renderers that already hold
    // it draw the new mesh.
    if (_world.GetMesh(cached.Handle) != nullptr) {
        _world.UpdateMesh(cached.Handle, std::move(built.Value()));
    } else {
        cached.Handle = _world.CreateMesh(std::move(built.Value()));
    }
    return cached.Handle;
}

// Reuses the entry only if it came from this very asset object and its material still exists;
// otherwise it builds again.
MaterialHandle RenderScene::MaterialFor(const MaterialAsset& asset) {
    CachedMaterial& cached = _materials[asset.Path()];
    if (cached.Source == &asset && _world.GetMaterial(cached.Handle) != nullptr) {
        return cached.Handle;
    }
    cached.Source = &asset;
    // Build asks back through TextureFor for each texture it needs, so materials that share a
    // texture asset share one handle.
    Material material = asset.Build([this](const TextureAsset& texture) { return TextureFor(texture); });
    if (Material* existing = _world.GetMaterial(cached.Handle)) {
        // Renderers holding the handle follow the reloaded asset.
        *existing = std::move(material);
    } else {
        cached.Handle = _world.CreateMaterial(std::move(material));
    }
    return cached.Handle;
}

TextureHandle RenderScene::TextureFor(const TextureAsset& asset) {
    CachedTexture& cached = _textures[asset.Path()];
    if (cached.Source == &asset && _world.GetTexture(cached.Handle) != nullptr) {
        return cached.Handle;
    }
    cached.Source = &asset;
    // Released before the handle is overwritten, since the cache would otherwise lose track of the
    // old texture on a reload.
    _world.DestroyTexture(cached.Handle);
    cached.Handle = _world.CreateTexture(asset.Pixels());
    return cached.Handle;
}

// Returns the cache entry for a model with its slots sized but not filled; ModelMeshFor and
// ModelMaterialFor create each part when it is first asked for. A different asset object under the
// same path first destroys the parts made from the old one.
RenderScene::CachedModel& RenderScene::ModelEntry(const ModelAsset& model) {
    CachedModel& cached = _models[model.Path()];
    if (cached.Source != &model) {
        for (const std::vector<MeshHandle>& parts : cached.Meshes) {
            for (MeshHandle part : parts) {
                _world.DestroyMesh(part);
            }
        }
        for (MaterialHandle material : cached.Materials) {
            _world.DestroyMaterial(material);
        }
        // Starting from empty vectors makes the resizes below give null handles instead of keeping
        // destroyed ones. A model with two meshes of 3 and 1 primitives gets rows of 3 and 1
        // slots.
        cached = CachedModel{&model, {}, {}};
        cached.Meshes.resize(model.Data().Meshes.size());
        for (std::size_t m = 0; m < cached.Meshes.size(); ++m) {
            cached.Meshes[m].resize(model.Data().Meshes[m].Primitives.size());
        }
        cached.Materials.resize(model.Data().Materials.size());
    }
    return cached;
}

MeshHandle RenderScene::ModelMeshFor(const ModelAsset& model, int mesh, int primitive) {
    const ModelData& data = model.Data();
    // Checked before ModelEntry, so its result can be indexed directly. Negative values are ruled
    // out before the casts, which would turn them into huge indices.
    if (mesh < 0 || static_cast<std::size_t>(mesh) >= data.Meshes.size() || primitive < 0 ||
        static_cast<std::size_t>(primitive) >=
            data.Meshes[static_cast<std::size_t>(mesh)].Primitives.size()) {
        return {};
    }
    // A reference into the cache, so assigning to it below also stores the new handle for the next
    // call.
    MeshHandle& handle =
        ModelEntry(model).Meshes[static_cast<std::size_t>(mesh)][static_cast<std::size_t>(primitive)];
    if (_world.GetMesh(handle) == nullptr) {
        handle = _world.CreateMesh(
            data.Meshes[static_cast<std::size_t>(mesh)].Primitives[static_cast<std::size_t>(primitive)].Mesh);
    }
    return handle;
}

MaterialHandle RenderScene::ModelMaterialFor(const ModelAsset& model, int material) {
    const ModelData& data = model.Data();
    if (material < 0 || static_cast<std::size_t>(material) >= data.Materials.size()) {
        return DefaultMaterial();
    }
    MaterialHandle& handle = ModelEntry(model).Materials[static_cast<std::size_t>(material)];
    if (_world.GetMaterial(handle) == nullptr) {
        const ModelMaterial& source = data.Materials[static_cast<std::size_t>(material)];
        Material made = MakeMaterial(source.Transparent ? ShaderKind::Transparent : ShaderKind::Lit,
                                     source.BaseColor, model.Path() + ":" + source.Name);
        // Emission is set on the lit material only; the transparent one is made without it.
        if (!source.Transparent) {
            made.Properties.SetColor(Prop::EmissionColor(), glm::vec4(source.Emissive, 1.0f));
        }
        handle = _world.CreateMaterial(std::move(made));
    }
    return handle;
}

MaterialHandle RenderScene::DefaultMaterial() {
    if (_world.GetMaterial(_defaultMaterial) == nullptr) {
        _defaultMaterial = _world.CreateMaterial(MakeMaterial(ShaderKind::Lit, glm::vec4(1.0f), "Default"));
    }
    return _defaultMaterial;
}

template <typename T>
void RenderScene::AddTo(std::vector<T*>& list, T& item) {
    // A second Add of the same item is ignored and keeps its original place, so each item appears
    // at most once and one Remove is enough.
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}

template <typename T>
void RenderScene::RemoveFrom(std::vector<T*>& list, T& item) {
    // Order kept: cameras and settings pick by enable order.
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

void RenderScene::Add(MeshRenderer& renderer) {
    AddTo(_meshRenderers, renderer);
}
void RenderScene::Remove(MeshRenderer& renderer) {
    RemoveFrom(_meshRenderers, renderer);
}
void RenderScene::Add(SkinnedMeshRenderer& renderer) {
    AddTo(_skinnedRenderers, renderer);
}
void RenderScene::Remove(SkinnedMeshRenderer& renderer) {
    RemoveFrom(_skinnedRenderers, renderer);
}
void RenderScene::Add(ModelRenderer& renderer) {
    AddTo(_modelRenderers, renderer);
}
void RenderScene::Remove(ModelRenderer& renderer) {
    RemoveFrom(_modelRenderers, renderer);
}
void RenderScene::Add(LineRenderer& line) {
    AddTo(_lines, line);
}
void RenderScene::Remove(LineRenderer& line) {
    RemoveFrom(_lines, line);
}
void RenderScene::Add(ParticleSystem& system) {
    AddTo(_particles, system);
}
void RenderScene::Remove(ParticleSystem& system) {
    RemoveFrom(_particles, system);
}
void RenderScene::Add(Camera& camera) {
    AddTo(_cameras, camera);
    // Arms the warning again, so losing the main camera later is reported anew rather than staying
    // silent after the first time.
    _warnedNoCamera = false;
}
void RenderScene::Remove(Camera& camera) {
    RemoveFrom(_cameras, camera);
}
void RenderScene::Add(RenderSettings& settings) {
    AddTo(_settings, settings);
}
void RenderScene::Remove(RenderSettings& settings) {
    RemoveFrom(_settings, settings);
}

// Searches in enable order each time it is called, so a change of the main flag or a disabled
// camera takes effect on the next frame.
Camera* RenderScene::MainCamera() const {
    for (Camera* camera : _cameras) {
        if (camera->IsMain()) {
            return camera;
        }
    }
    return nullptr;
}

// Runs every frame and applies only the component enabled last. When that one is disabled, the one
// enabled before it takes over on the next frame.
void RenderScene::ApplySettings() {
    if (!_settings.empty()) {
        _settings.back()->ApplyTo(_world.Settings());
        // Remembers that the world no longer holds defaults. Without the flag, the reset below
        // would run every frame and wipe settings written straight to the world when no component
        // is enabled.
        _settingsApplied = true;
    } else if (_settingsApplied) {
        // The last level's settings went with it: back to the defaults, once.
        _world.Settings() = Render::WorldSettings{};
        _settingsApplied = false;
    }
}

// The order matters: settings go first so that the rest of the frame sees them, and emitters move
// to their objects before Simulate so that new particles start from this frame's positions.
void RenderScene::RenderFrame() {
    ApplySettings();
    for (ParticleSystem* system : _particles) {
        system->SyncToWorld();
    }
    _world.Simulate(Time::DeltaTime());
    for (LineRenderer* line : _lines) {
        line->SyncToWorld();
    }
    // Cleared rather than replaced, so the vector keeps its capacity from frame to frame. This
    // also ends the validity of spans taken from DrawItems().
    _items.clear();
    for (MeshRenderer* renderer : _meshRenderers) {
        const MeshHandle mesh = renderer->Mesh();
        // A renderer without a mesh adds no item, so the draw list can be shorter than the
        // renderer list.
        if (!mesh) {
            continue;
        }
        _items.push_back(DrawItem{mesh, renderer->DrawMaterial(), renderer->DrawBlock(),
                                  renderer->GetTransform().LocalToWorldMatrix(), renderer->Owner().Layer()});
    }
    for (ModelRenderer* renderer : _modelRenderers) {
        renderer->AppendDraws(_items);
    }
    _skinnedItems.clear();
    for (SkinnedMeshRenderer* renderer : _skinnedRenderers) {
        renderer->AppendDraws(_skinnedItems);
    }

    Camera* camera = MainCamera();
    // Published even when nothing will be drawn, so code that reads the main camera gets the same
    // answer in a headless run.
    if (camera != nullptr) {
        SetMainCamera(camera->Record());
    } else {
        ClearMainCamera();
    }
    // Reset ahead of the early returns, so DrewLastFrame() is true only after the renderer has
    // really drawn the scene.
    _drew = false;
    if (!_renderer || !_drawing) {
        return;
    }
    if (camera == nullptr) {
        // Logged once instead of every frame, until another camera is enabled.
        if (!_warnedNoCamera) {
            Log::Warning("nothing to draw through: no enabled camera is flagged main");
            _warnedNoCamera = true;
        }
        // Clears the window to the fog colour so that it doesn't keep showing old contents, and
        // zeroes the stats because no scene was drawn.
        const glm::vec3 clear = _world.Settings().FogColor;
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _stats = {};
        return;
    }
    _stats = _renderer->Render(_world, camera->Record(), _items, static_cast<float>(Time::GameTime()),
                               _skinnedItems);
    _drew = true;
}

Result<void> RenderScene::SaveScreenshot(const std::string& path) {
    // Checks only that a renderer exists, not that the last frame was drawn; callers can ask
    // DrewLastFrame() for that.
    if (!_renderer) {
        return Result<void>::Failure("no frame to save: this run draws nothing (headless)");
    }
    return Render::SaveScreenshot(Platform::Screen::Width(), Platform::Screen::Height(), path,
                                  _screenshotScratch);
}

RenderSettings* RenderSettings::Active() {
    return RenderScene::Get().ActiveSettings();
}

} // namespace Engine::Render

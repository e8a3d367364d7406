/*
 * Keeps the enabled canvases in drawing order and walks their object trees for two purposes:
 * building the frame's mesh and finding the graphic under a screen point. Both walks compute
 * layouts from parent to child in the same way, but hit testing visits everything in the reverse
 * of drawing order, so what is drawn last is hit first. The frame hook makes the renderer when it
 * first can, rebuilds the mesh and draws it, with textures looked up by slot in a table shared by
 * all canvases.
 */
#include "engine/ui/CanvasSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/UiRenderer.h"

#include <algorithm>
#include <glm/matrix.hpp>

namespace Engine::UI {

namespace {

// A canvas inside another canvas draws as part of the outer one.
bool IsRootCanvas(const Canvas& canvas) {
    // The search starts at the parent because GetComponentInParent on the canvas's own object
    // could find the canvas itself.
    const Transform* parent = canvas.GetTransform().Parent();
    return parent == nullptr || parent->Owner().GetComponentInParent<Canvas>() == nullptr;
}

} // namespace

CanvasSystem& CanvasSystem::Get() {
    static CanvasSystem system;
    return system;
}

CanvasSystem::CanvasSystem() {
    // White must be the first texture added: slot 0 is WhiteTexture, and the lookups below fall
    // back to the front entry.
    _ownedTextures.push_back(std::make_unique<Render::TextureData>(Render::SolidTexture(255, 255, 255)));
    _textures.push_back(_ownedTextures.back().get());
}

CanvasSystem::~CanvasSystem() {
    if (_renderer) {
        // At exit the context is usually gone already; its objects went with it.
        _renderer->Abandon();
    }
}

void CanvasSystem::Install(DisposableGroup& lifetime) {
    lifetime.Own(World::AddFrameHook(FrameStage::Canvas, [] { Get().RenderFrame(); }));
}

void CanvasSystem::Add(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
        _sorted = false;
    }
}

void CanvasSystem::Remove(Canvas& canvas) {
    std::erase(_canvases, &canvas);
}

void CanvasSystem::SortCanvases() {
    // Insertion sort: stable, no allocation, and the list is short and nearly sorted.
    for (std::size_t i = 1; i < _canvases.size(); ++i) {
        Canvas* c = _canvases[i];
        std::size_t j = i;
        // The strict comparison keeps ties in enable order. With orders 0, 5, 0 the last canvas
        // moves past the 5 and stops behind the first 0.
        while (j > 0 && _canvases[j - 1]->SortingOrder() > c->SortingOrder()) {
            _canvases[j] = _canvases[j - 1];
            --j;
        }
        _canvases[j] = c;
    }
    _sorted = true;
}

const std::vector<Canvas*>& CanvasSystem::Canvases() {
    SortCanvases(); // sorting orders may change at any time; this is cheap
    return _canvases;
}

int CanvasSystem::AddTexture(const Render::TextureData* texture) {
    _textures.push_back(texture);
    return static_cast<int>(_textures.size()) - 1;
}

void CanvasSystem::RemoveTexture(int slot) {
    if (slot > WhiteTexture && slot < static_cast<int>(_textures.size())) {
        // The entry is overwritten rather than erased, since erasing would shift every later slot.
        // The bounds check also keeps slot 0 from being replaced.
        _textures[static_cast<std::size_t>(slot)] = _textures.front();
    }
}

const Render::TextureData* CanvasSystem::TextureAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(_textures.size())) {
        return _textures.front();
    }
    return _textures[static_cast<std::size_t>(slot)];
}

int CanvasSystem::TextureFor(const Render::TextureAsset& texture) {
    // A path seen for the first time gets a default entry with slot -1, which forces the load
    // below. A changed database generation does the same for a known path, and the new pixels go
    // into a new slot.
    TextureSlot& entry = _texturePaths[texture.Path()];
    const std::uint32_t generation = Data::AssetDatabase::Generation();
    if (entry.Slot < 0 || entry.Generation != generation) {
        entry.Generation = generation;
        // Held through unique_ptr so the raw pointer in the table stays valid when this vector
        // grows.
        _ownedTextures.push_back(std::make_unique<Render::TextureData>(texture.Pixels()));
        entry.Slot = AddTexture(_ownedTextures.back().get());
    }
    return entry.Slot;
}

// Emits an object's own graphics before its children, so children draw over their parent. The
// group state is passed by value, so one branch's groups never affect its siblings.
void CanvasSystem::Walk(const GameObject& object, const RectLayout& parent, GroupState state, bool root) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    ApplyGroups(object, state);
    if (state.Alpha <= 0.0f) {
        return; // nothing under a transparent group shows
    }
    RectLayout layout = parent;
    // The canvas's own object keeps the root layout it was given; a RectTransform on it is ignored
    // here.
    if (!root) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            layout = rect->ComputeLayout(parent);
        }
    }
    for (const auto& c : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
            graphic->BuildGeometry(layout, state.Alpha, _mesh);
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        Walk(child->Owner(), layout, state, false);
    }
}

void CanvasSystem::BuildFrame() {
    _mesh.Clear();
    for (Canvas* canvas : Canvases()) {
        if (IsRootCanvas(*canvas)) {
            GroupState state;
            // Groups above the canvas count too. The loop starts at the parent because Walk
            // applies the canvas object's own groups, and starting lower would multiply their
            // alpha twice.
            for (const Transform* t = canvas->GetTransform().Parent(); t != nullptr; t = t->Parent()) {
                ApplyGroups(t->Owner(), state);
            }
            Walk(canvas->Owner(), canvas->RootLayout(), state, true);
        }
    }
}

// Mirrors Walk backwards: last child first, then the object's own components from last to first,
// returning at the first hit.
Graphic* CanvasSystem::HitWalk(const GameObject& object, const RectLayout& parent, bool root,
                               glm::vec2 screen) {
    if (!object.ActiveInHierarchy()) {
        return nullptr;
    }
    // A fresh state per object is enough: a blocked ancestor has already ended the walk, and
    // Raycast checks the groups above the canvas.
    GroupState own;
    ApplyGroups(object, own);
    if (!own.BlocksRaycasts) {
        return nullptr;
    }
    RectLayout layout = parent;
    if (!root) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            layout = rect->ComputeLayout(parent);
        }
    }
    const auto& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = HitWalk((*it)->Owner(), layout, false, screen)) {
            return hit;
        }
    }
    const auto& components = object.Components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        auto* graphic = dynamic_cast<Graphic*>(it->get());
        if (graphic == nullptr || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) {
            continue;
        }
        // A layout squashed to nothing, such as one with zero scale, has no usable inverse, so it
        // can't be hit.
        if (std::abs(glm::determinant(layout.ToScreen)) < 1e-12f) {
            continue;
        }
        // The point is taken back into the element's local space, so a rotated or scaled element
        // is tested against its plain rectangle.
        const glm::vec3 local = glm::inverse(layout.ToScreen) * glm::vec3(screen, 1.0f);
        if (layout.Rect.Contains({local.x, local.y})) {
            return graphic;
        }
    }
    return nullptr;
}

Graphic* CanvasSystem::Raycast(glm::vec2 screen) {
    const auto& canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        // Nested canvases are skipped because the walk from their outer canvas already reaches
        // them.
        if (!IsRootCanvas(canvas) || !EffectiveGroupState(canvas.Owner()).BlocksRaycasts) {
            continue;
        }
        if (Graphic* hit = HitWalk(canvas.Owner(), canvas.RootLayout(), true, screen)) {
            return hit;
        }
    }
    return nullptr;
}

bool CanvasSystem::CreateRenderer(std::string& error) {
    _renderer = UiRenderer::Create(error);
    return _renderer != nullptr;
}

void CanvasSystem::DestroyRenderer() {
    _renderer.reset();
}

void CanvasSystem::RenderFrame() {
    // The canvas draws wherever the 3D scene draws: a render scene with a renderer means a current context.
    if (!_renderer && !_rendererFailed && Render::RenderScene::Get().Renderer() != nullptr) {
        std::string error;
        if (!CreateRenderer(error)) {
            _rendererFailed = true;
            Log::Error("Canvas: the renderer can't start: {}", error);
        }
    }
    if (!_renderer) {
        _lastDrawCalls = 0;
        return;
    }
    BuildFrame();
    _lastDrawCalls = _renderer->Draw(
        _mesh, *this,
        {static_cast<float>(Platform::Screen::Width()), static_cast<float>(Platform::Screen::Height())});
}

} // namespace Engine::UI

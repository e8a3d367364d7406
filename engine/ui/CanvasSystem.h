#pragma once
// The process-wide list of canvases and what they share: the texture table (slot 0 is plain white),
// the frame's triangles, the raycast that finds the element under a screen point, and the GL
// renderer when there is a window.
//
// Drawing happens in the frame stage Canvas, right after the 3D scene's Render3D, for as long as the
// lifetime given to Install() lives. The canvas renderer is made on the first frame the 3D render scene has
// one (so on the same context), or explicitly with CreateRenderer. Headless runs have no renderer and build
// no triangles; layout, raycasts and events work the same.
//
// Canvases are listed only between their OnEnable and OnDisable, so no entry outlives its canvas.
#include "engine/core/Subscription.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Canvas;
class Graphic;
class UiRenderer;

class CanvasSystem {
public:
    static constexpr int WhiteTexture = 0;

    static CanvasSystem& Get();
    // Adds the Canvas stage hook to `lifetime`.
    static void Install(DisposableGroup& lifetime);

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Enabled canvases in drawing order (sorting order, then enable order); valid until one is enabled
    // or disabled.
    const std::vector<Canvas*>& Canvases();

    // The topmost raycast target under a screen point, over every canvas; null when none. Elements under
    // a group that does not block touches are passed over.
    Graphic* Raycast(glm::vec2 screen);

    // Texture table. A texture asset takes a slot (with its own copy of the pixels) when first drawn.
    int TextureFor(const Render::TextureAsset& texture);
    // Adds texture data kept alive by its owner (font atlases) until it calls RemoveTexture.
    int AddTexture(const Render::TextureData* texture);
    // The slot shows plain white from now on; slots are not reused, so a stale index stays harmless.
    void RemoveTexture(int slot);
    const Render::TextureData* TextureAt(int slot) const;
    int TextureCount() const { return static_cast<int>(_textures.size()); }

    // Builds this frame's triangles for every canvas; valid until the next build.
    void BuildFrame();
    const UiMesh& Mesh() const { return _mesh; }
    // Shared layout buffers for texts while building.
    TextLayout& TextScratch() { return _textScratch; }

    // Makes the GL renderer on the current context; false with the reason when it can't.
    bool CreateRenderer(std::string& error);
    // Must run while the context is still current.
    void DestroyRenderer();
    UiRenderer* Renderer() { return _renderer.get(); }
    // Draw calls of the last frame drawn (0 without a renderer).
    int LastDrawCalls() const { return _lastDrawCalls; }
    // The Canvas stage: builds and draws when there is a renderer.
    void RenderFrame();

    ~CanvasSystem();

private:
    CanvasSystem();
    void SortCanvases();
    void Walk(const GameObject& object, const struct RectLayout& parent, struct GroupState state, bool root);
    Graphic* HitWalk(const GameObject& object, const struct RectLayout& parent, bool root, glm::vec2 screen);

    std::vector<Canvas*> _canvases;
    bool _sorted = true;
    std::vector<const Render::TextureData*> _textures;
    std::vector<std::unique_ptr<Render::TextureData>> _ownedTextures;
    struct TextureSlot {
        std::uint32_t Generation = 0; // of the asset database: a reloaded asset gets a new slot
        int Slot = -1;
    };
    std::unordered_map<std::string, TextureSlot> _texturePaths;
    UiMesh _mesh;
    TextLayout _textScratch;
    std::unique_ptr<UiRenderer> _renderer;
    bool _rendererFailed = false;
    int _lastDrawCalls = 0;
};

} // namespace Engine::UI

#pragma once
// The process-wide list of canvases and what they share: the texture table (slot 0 is plain white),
// the frame's triangles, the raycast that finds the element under a screen point, and the GL
// renderer when there is a window.
//
// Drawing happens in the frame stage Render. The hook is added when the first canvas is enabled in a
// world (World::Reset drops it; the next canvas adds it again); Install() adds it again at the end of
// the stage, so calling it after the 3D render scene's Install() makes the canvas draw on top.
// The canvas renderer is made on the first frame the 3D render scene has one (so on the same context),
// or explicitly with CreateRenderer. Headless runs have no renderer and build no triangles; layout, raycasts
// and events work the same.
//
// Canvases are listed only between their OnEnable and OnDisable, so no entry outlives its canvas.
#include "engine/render/Texture.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiMesh.h"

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
    // Adds the Render stage hook to the current world, after every hook added so far.
    static void Install();
    // Adds the hook once per world (what enabling a canvas calls).
    static void EnsureInstalled();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    // Enabled canvases in drawing order (sorting order, then enable order); valid until one is enabled
    // or disabled.
    const std::vector<Canvas*>& Canvases();

    // The topmost raycast target under a screen point, over every canvas; null when none. Elements under
    // a group that does not block touches are passed over.
    Graphic* Raycast(glm::vec2 screen);

    // Texture table. A picture under the asset root is loaded once; one that can't be read logs an
    // error and gives the white slot.
    int TextureFor(const std::string& path);
    // Adds texture data kept alive by its owner for the whole run (font atlases).
    int AddTexture(const Render::TextureData* texture);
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
    // The Render stage: builds and draws when there is a renderer.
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
    std::unordered_map<std::string, int> _texturePaths;
    UiMesh _mesh;
    TextLayout _textScratch;
    std::unique_ptr<UiRenderer> _renderer;
    bool _rendererFailed = false;
    std::weak_ptr<int> _hookToken;
    int _hook = -1;
};

} // namespace Engine::UI

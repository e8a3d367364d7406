#pragma once
// Components of the demo_render scene: they drive the per-renderer property blocks the way the
// game's effects do (a dissolving body, a scrolling beam) without touching the shared materials.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <glm/vec4.hpp>
#include <string>

namespace Demos {

// Burns its mesh renderer away over `_duration`, holds, and brings it back, through a float
// property ("_DissolveAmount") in the renderer's property block.
class DissolveCycler : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_property", &DissolveCycler::_property)
            .Field("_duration", &DissolveCycler::_duration)
            .Field("_hold", &DissolveCycler::_hold);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }

private:
    void Awake() override;
    void Update() override;

    std::string _property = "_DissolveAmount";
    float _duration = 2.0f;
    float _hold = 1.0f;
    Engine::Render::PropertyId _id = 0;
    Engine::Render::PropertyBlock _block; // reused every frame
};

// Scrolls its line's texture: "_MainTex_ST" gets a tiling of line length / `_textureLengthScale`
// and an offset moving by `_textureScrollSpeed` per second, in the line's property block.
class LineScroller : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_textureScrollSpeed", &LineScroller::_textureScrollSpeed)
            .Field("_textureLengthScale", &LineScroller::_textureLengthScale);
    }
    unsigned Calls() const override { return Engine::CallsUpdate; }

private:
    void Update() override;

    float _textureScrollSpeed = 3.0f;
    float _textureLengthScale = 1.0f;
    float _offset = 0.0f;
    Engine::Render::PropertyBlock _block;
};

void RegisterRenderDemo();

} // namespace Demos

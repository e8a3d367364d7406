/*
 * Animates material properties per renderer through property blocks. DissolveCycler derives its
 * value from the game clock alone, so cyclers with equal settings run in step. LineScroller builds
 * up an offset over time and measures its line anew each frame, so the texture keeps its density
 * when the points move.
 */
#include "app/demos/RenderDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Registry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Demos {

void DissolveCycler::Awake() {
    // Looked up once, so a later change of _property has no effect.
    _id = Engine::Render::PropertyToId(_property);
    if (Owner().GetComponent<Engine::Render::MeshRenderer>() == nullptr) {
        Engine::Log::Error("{}: ({}) needs a MeshRenderer on its object", TypeName(), Name());
    }
}

void DissolveCycler::Update() {
    Engine::Render::MeshRenderer* renderer = Owner().GetComponent<Engine::Render::MeshRenderer>();
    if (renderer == nullptr || _duration <= 0.0f) {
        return;
    }
    const float cycle = _duration + std::max(_hold, 0.0f);
    // With a duration of 2 and a hold of 1 the cycle is 3. At time 7 the phase is 1 and the amount
    // 0.5; at 8.5 the phase is 2.5, clamped to 1 for the hold; at 9 it jumps back to 0.
    const float phase = std::fmod(static_cast<float>(Engine::Time::GameTime()), cycle);
    const float amount = std::clamp(phase / _duration, 0.0f, 1.0f);
    // Read first, so that other properties already in the renderer's block survive the write.
    renderer->GetPropertyBlock(_block);
    _block.Properties.SetFloat(_id, amount);
    renderer->SetPropertyBlock(_block);
}

void LineScroller::Update() {
    Engine::Render::LineRenderer* line = Owner().GetComponent<Engine::Render::LineRenderer>();
    if (line == nullptr || line->PositionCount() < 2) {
        return;
    }
    float length = 0.0f;
    for (int i = 1; i < line->PositionCount(); ++i) {
        length += glm::distance(line->GetPosition(i - 1), line->GetPosition(i));
    }
    _offset -= _textureScrollSpeed * Engine::Time::DeltaTime();
    _offset = std::fmod(_offset, 1.0f); // keeps precision over a long run
    // A length of 6 with a scale of 2 repeats the texture 3 times. A scale of zero or less would
    // make the division useless, so the texture is then laid along the line once.
    const float tiling = _textureLengthScale > 0.0f ? length / _textureLengthScale : 1.0f;
    _block.Properties.SetVector(Engine::Render::Prop::MainTexST(), glm::vec4(tiling, 1.0f, _offset, 0.0f));
    line->SetPropertyBlock(_block);
}

void RegisterRenderDemo() {
    Engine::Data::Registry::RegisterComponent<DissolveCycler>("DissolveCycler");
    Engine::Data::Registry::RegisterComponent<LineScroller>("LineScroller");
}

} // namespace Demos

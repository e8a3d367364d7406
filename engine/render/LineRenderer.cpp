/*
 * Keeps a component's points and looks on its own side and mirrors them into a line owned by the
 * render world, reached through a handle. Setters touch only the component, so changes show after
 * the next SyncToWorld. The world line starts hidden, is shown by a sync and is hidden again on
 * disable.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

#include <algorithm>

namespace Engine::Render {

LineRenderer::~LineRenderer() {
    // The scene can be gone before this component at shutdown; the line is then left alone.
    if (Render::RenderScene::Alive()) {
        Render::RenderScene::Get().World().DestroyLine(_line);
    }
}

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
    if (index >= 0 && static_cast<std::size_t>(index) < _positions.size()) {
        _positions[static_cast<std::size_t>(index)] = position;
    }
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && static_cast<std::size_t>(index) < _positions.size()) {
        return _positions[static_cast<std::size_t>(index)];
    }
    return glm::vec3(0.0f);
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

Render::LineHandle LineRenderer::Line() {
    Render::RenderWorld& world = Render::RenderScene::Get().World();
    // A handle whose line no longer exists also lands here, so the line is made again.
    if (world.GetLine(_line) == nullptr) {
        Render::Line hidden;
        hidden.Enabled = false; // shown from OnEnable on
        _line = world.CreateLine(hidden);
    }
    return _line;
}

void LineRenderer::SyncToWorld() {
    const Render::LineHandle handle = Line();
    const Render::MaterialHandle material = DrawMaterial();
    Render::Line* line = Render::RenderScene::Get().World().GetLine(handle);
    if (line == nullptr) {
        return;
    }
    line->Points.resize(_positions.size());
    if (_useWorldSpace) {
        std::copy(_positions.begin(), _positions.end(), line->Points.begin());
    } else {
        // Only the points are transformed; the widths below are copied unscaled even in local
        // space. The w of 1 lets the object's position apply.
        const glm::mat4& toWorld = GetTransform().LocalToWorldMatrix();
        for (std::size_t i = 0; i < _positions.size(); ++i) {
            line->Points[i] = glm::vec3(toWorld * glm::vec4(_positions[i], 1.0f));
        }
    }
    line->StartWidth = _startWidth;
    line->EndWidth = _endWidth;
    line->StartColor = _startColor;
    line->EndColor = _endColor;
    line->Material = material;
    line->Block = DrawBlock();
    line->Layer = Owner().Layer();
    // This shows the line whatever the component's state, so syncing a disabled component would
    // bring it back.
    line->Enabled = true;
}

void LineRenderer::OnEnable() {
    Line();
    Render::RenderScene::Get().Add(*this);
}

void LineRenderer::OnDisable() {
    Render::RenderScene::Get().Remove(*this);
    // Looks up the handle directly, since Line() would create a line just to hide it.
    if (Render::Line* line = Render::RenderScene::Get().World().GetLine(_line)) {
        line->Enabled = false;
    }
}

} // namespace Engine::Render

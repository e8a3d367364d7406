#pragma once
// A line through points, drawn as a camera-facing ribbon with the shared material (engine/render/
// LineRenderer.h has the ribbon's texture rules). Points are world space unless `_useWorldSpace`
// is off, then they are in the object's local space and follow it.
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace Engine::Render {

class LineRenderer : public Renderer {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeRenderer(b);
        b.Field("_positions", &LineRenderer::_positions)
            .Field("_useWorldSpace", &LineRenderer::_useWorldSpace)
            .Field("_startWidth", &LineRenderer::_startWidth)
            .Field("_endWidth", &LineRenderer::_endWidth)
            .Field("_startColor", &LineRenderer::_startColor)
            .Field("_endColor", &LineRenderer::_endColor);
    }
    ~LineRenderer() override;

    // Keeps the capacity: shrinking and growing back allocates nothing.
    void SetPositionCount(int count);
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    // An index outside the points is ignored (set) or reads the origin (get).
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> positions);

    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    glm::vec4 StartColor() const { return _startColor; }
    glm::vec4 EndColor() const { return _endColor; }
    void SetColors(glm::vec4 start, glm::vec4 end) {
        _startColor = start;
        _endColor = end;
    }

    // The world line drawn for this component (made on first use).
    Render::LineHandle Line();
    // Copies this frame's points and looks into the world line; the render stage calls it.
    void SyncToWorld();

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f};
    Render::LineHandle _line;
};

} // namespace Engine::Render

#pragma once
// Plain records shared by the canvas: rectangles, the 2D placement of an element, and the vertices
// the canvas hands to the renderer.
//
// Conventions: screen points are drawable pixels with the origin at the bottom-left, +Y up (as in
// engine/platform/Pointer.h). Canvas units are screen pixels divided by the canvas scale factor.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine::UI {

struct UiRect {
    float X = 0.0f; // lower-left corner
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    glm::vec2 Min() const { return {X, Y}; }
    glm::vec2 Max() const { return {X + Width, Y + Height}; }
    glm::vec2 Size() const { return {Width, Height}; }
    glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Where an element sits: its rectangle in its own space (relative to its pivot), and the affine map
// from that space to screen pixels (anchors, rotation about Z and scale of every ancestor folded in).
struct RectLayout {
    UiRect Rect;
    glm::mat3 ToScreen{1.0f};

    glm::vec2 ScreenPoint(glm::vec2 local) const {
        const glm::vec3 p = ToScreen * glm::vec3(local, 1.0f);
        return {p.x, p.y};
    }
};

struct UiVertex {
    glm::vec2 Position; // screen pixels
    glm::vec2 Uv;
    glm::vec4 Color; // straight alpha
};

// A run of vertices (triangles) drawn with one texture of the canvas texture table.
struct UiBatch {
    int Texture = 0;
    int FirstVertex = 0;
    int VertexCount = 0;
};

} // namespace Engine::UI

/*
 * Turns an image's rectangle into coloured, textured triangles for the canvas mesh. BuildGeometry
 * emits one quad for a plain or full image, a shortened quad for a linear fill, or a fan of
 * triangles for a radial one. They all send their points through a Mapper, which ties texture
 * coordinates to the place in the full rectangle, so a partial fill crops the picture instead of
 * squeezing it. The texture slot is looked up when first needed and kept until SetTexture clears
 * it.
 */
#include "engine/ui/Image.h"

#include "engine/ui/CanvasSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Engine::UI {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

struct Mapper {
    const RectLayout& Layout;
    glm::vec4 Uv;
    glm::vec4 Color;
    UiVertex At(glm::vec2 local) const {
        const UiRect& r = Layout.Rect;
        // A rectangle without width or height would divide by zero, so the fraction on that axis
        // is taken as 0.
        const glm::vec2 f{r.Width != 0.0f ? (local.x - r.X) / r.Width : 0.0f,
                          r.Height != 0.0f ? (local.y - r.Y) / r.Height : 0.0f};
        // With Uv {0.5, 0, 0.5, 1}, a point halfway across gets u = 0.5 + 0.5 * 0.5 = 0.75.
        return {Layout.ScreenPoint(local), {Uv.x + f.x * Uv.z, Uv.y + f.y * Uv.w}, Color};
    }
};

void AddRect(const Mapper& m, int texture, glm::vec2 lo, glm::vec2 hi, UiMesh& out) {
    out.AddQuad(texture, m.At(lo), m.At({hi.x, lo.y}), m.At(hi), m.At({lo.x, hi.y}));
}

// Angles run clockwise from straight up, so direction(a) = (sin a, cos a).
void AddRadial(const Mapper& m, int texture, float fill, int origin, bool clockwise, UiMesh& out) {
    const UiRect& r = m.Layout.Rect;
    const glm::vec2 center = r.Center();
    const glm::vec2 half = r.Size() * 0.5f;
    constexpr std::array<float, 4> originAngle{std::numbers::pi_v<float>, std::numbers::pi_v<float> * 0.5f,
                                               0.0f, std::numbers::pi_v<float> * 1.5f};
    // The clamp keeps an origin outside 0..3 from indexing past the table.
    const float start = originAngle[static_cast<std::size_t>(std::clamp(origin, 0, 3))];
    const float sign = clockwise ? 1.0f : -1.0f;
    const float sweep = fill * TwoPi;

    // Follows a ray from the centre to whichever edge it meets first. An axis the ray hardly moves
    // along gets a huge distance, so it can't win the min. With half {50, 20} and an angle of 90
    // degrees, tx is 50 and ty 1e30, so the point lies 50 to the right of the centre.
    auto boundary = [&](float angle) {
        const glm::vec2 d{std::sin(angle), std::cos(angle)};
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return center + d * std::min(tx, ty);
    };
    // Sweep positions of the fan's rim points: start, the corners passed, end.
    std::array<float, 6> along{};
    int count = 0;
    along[static_cast<std::size_t>(count++)] = 0.0f;
    std::array<float, 4> corners{};
    int cornerCount = 0;
    for (const glm::vec2 c : {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, -1), glm::vec2(-1, 1)}) {
        // x comes first in atan2 because angles start from straight up; scaling by half gives the
        // true corner direction when the rectangle isn't square.
        const float angle = std::atan2(c.x * half.x, c.y * half.y);
        // How far the sweep travels from the start to this corner. fmod keeps the sign of its
        // operand, so negatives are wrapped: in a square, clockwise from the bottom (180 degrees),
        // the upper-right corner at 45 gives -135, then 225.
        float rel = std::fmod(sign * (angle - start), TwoPi);
        if (rel < 0.0f) {
            rel += TwoPi;
        }
        // Corners at the start or at the end are left out, since those rim points are added
        // anyway.
        if (rel > 0.0f && rel < sweep) {
            corners[static_cast<std::size_t>(cornerCount++)] = rel;
        }
    }
    for (int i = 0; i < cornerCount; ++i) { // at most four: insert in order
        const float value = corners[static_cast<std::size_t>(i)];
        int j = count;
        // Stopping at j > 1 keeps the start, 0, in the first place.
        while (j > 1 && along[static_cast<std::size_t>(j - 1)] > value) {
            along[static_cast<std::size_t>(j)] = along[static_cast<std::size_t>(j - 1)];
            --j;
        }
        along[static_cast<std::size_t>(j)] = value;
        ++count;
    }
    along[static_cast<std::size_t>(count++)] = sweep;

    const UiVertex hub = m.At(center);
    for (int i = 0; i + 1 < count; ++i) {
        const glm::vec2 a = boundary(start + sign * along[static_cast<std::size_t>(i)]);
        const glm::vec2 b = boundary(start + sign * along[static_cast<std::size_t>(i + 1)]);
        out.AddTriangle(texture, hub, m.At(a), m.At(b));
    }
}

} // namespace

void Image::SetTexture(const Render::TextureAsset* texture) {
    _texture = texture;
    _textureSlot = -1;
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

int Image::TextureSlot() const {
    if (_textureSlot < 0) {
        _textureSlot =
            _texture == nullptr ? CanvasSystem::WhiteTexture : CanvasSystem::Get().TextureFor(*_texture);
    }
    return _textureSlot;
}

void Image::BuildGeometry(const RectLayout& layout, float alpha, UiMesh& out) const {
    const glm::vec4 color = DrawColor(alpha);
    const int texture = TextureSlot();
    const Mapper m{layout, _uvRect, color};
    const UiRect& r = layout.Rect;
    if (_type == ImageType::Simple || _fillAmount >= 1.0f) {
        AddRect(m, texture, r.Min(), r.Max(), out);
        return;
    }
    // Describe exposes the field itself, so a value may arrive without having gone through
    // SetFillAmount's clamp.
    const float fill = std::clamp(_fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) {
        return;
    }
    glm::vec2 lo = r.Min();
    glm::vec2 hi = r.Max();
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        if (_fillOrigin == 1) {
            // The far edge stays put: with width 200 and fill 0.25, lo.x lies 50 left of hi.x.
            lo.x = hi.x - r.Width * fill;
        } else {
            hi.x = lo.x + r.Width * fill;
        }
        AddRect(m, texture, lo, hi, out);
        break;
    case FillMethod::Vertical:
        if (_fillOrigin == 1) {
            lo.y = hi.y - r.Height * fill;
        } else {
            hi.y = lo.y + r.Height * fill;
        }
        AddRect(m, texture, lo, hi, out);
        break;
    case FillMethod::Radial360:
        AddRadial(m, texture, fill, _fillOrigin, _fillClockwise, out);
        break;
    }
}

} // namespace Engine::UI

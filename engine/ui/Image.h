#pragma once
// A coloured rectangle, plain or showing a region of a texture, optionally filled only in part:
// horizontally, vertically or radially (a clock hand sweeping from an origin edge).
#include "engine/data/EnumNames.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine::UI {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
    // 2 top, 3 left.
    template <class B>
    static void Describe(B& b) {
        DescribeGraphic(b);
        b.Field("_texture", &Image::_texture)
            .Field("_uvRect", &Image::_uvRect)
            .Field("_type", &Image::_type)
            .Field("_fillMethod", &Image::_fillMethod)
            .Field("_fillOrigin", &Image::_fillOrigin)
            .Field("_fillClockwise", &Image::_fillClockwise)
            .Field("_fillAmount", &Image::_fillAmount);
    }

    // A texture asset (a picture under the asset root), or null for a plain colour.
    const Render::TextureAsset* Texture() const { return _texture; }
    void SetTexture(const Render::TextureAsset* texture);
    // Region of the texture shown: x, y, width, height as fractions, origin bottom-left.
    glm::vec4 UvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 uv) { _uvRect = uv; }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    void BuildGeometry(const RectLayout& layout, float alpha, UiMesh& out) const override;

private:
    int TextureSlot() const;

    const Render::TextureAsset* _texture = nullptr;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    mutable int _textureSlot = -1; // resolved on first draw
};

} // namespace Engine::UI

template <>
struct Engine::Data::EnumNames<Engine::UI::ImageType> {
    static constexpr std::array<std::string_view, 2> Names{"Simple", "Filled"};
};
template <>
struct Engine::Data::EnumNames<Engine::UI::FillMethod> {
    static constexpr std::array<std::string_view, 3> Names{"Horizontal", "Vertical", "Radial360"};
};

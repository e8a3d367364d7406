#pragma once
// A text drawn with a TrueType font: size in canvas units, colour, alignment in its rectangle, and
// wrapping at the rectangle's width. "_font" names a font file under the asset root; without one
// the text uses the default font.
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace Engine::UI {

class Text : public Graphic {
public:
    template <class B>
    static void Describe(B& b) {
        DescribeGraphic(b);
        b.Field("_text", &Text::_text)
            .Field("_font", &Text::_font)
            .Field("_fontSize", &Text::_fontSize)
            .Field("_alignment", &Text::_alignment)
            .Field("_wrap", &Text::_wrap);
    }

    const std::string& GetText() const { return _text; }
    // Copies into the kept string, so a text of the same length or shorter allocates nothing.
    void SetText(std::string_view text) { _text.assign(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    // A font asset; null is the default font.
    void SetFont(const Font* font) { _font = font; }

    // The font in use; null only when the default font is needed and can't be read.
    const Font* GetFont() const;

    // Lays this text out in its rectangle (`rect`, in its own space) into `layout`.
    bool LayoutInto(const UiRect& rect, TextLayout& layout) const;

    void BuildGeometry(const RectLayout& layout, float alpha, UiMesh& out) const override;

private:
    std::string _text;
    const Font* _font = nullptr;
    float _fontSize = 40.0f;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    bool _wrap = true;
};

} // namespace Engine::UI

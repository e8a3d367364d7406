#pragma once
// Lays a text out in a box: UTF-8 decoded, broken at explicit new lines and, when wrapping, at
// spaces (or inside a word longer than the box), each line aligned on its own, the block aligned
// vertically. Coordinates are in the box's space with its lower-left corner at the box's (X, Y).
// Reuses its buffers, so laying out the same texts every frame allocates nothing.
#include "engine/data/EnumNames.h"
#include "engine/ui/UiTypes.h"

#include <string_view>
#include <vector>

namespace Engine::UI {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct PlacedGlyph {
    glm::vec2 Min{0.0f}, Max{0.0f};
    glm::vec2 UvMin{0.0f}, UvMax{0.0f};
};

struct TextLine {
    int First = 0; // code point range
    int End = 0;
    float Width = 0.0f;
    float X = 0.0f; // where the line starts, after alignment
};

class TextLayout {
public:
    // Lays `text` out; the results below hold until the next call.
    void Build(const Font& font, std::string_view text, float fontSize, const UiRect& box,
               TextAnchor alignment, bool wrap);

    const std::vector<TextLine>& Lines() const { return _lines; }
    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }
    // Width of the widest line and height of the block.
    float Width() const { return _width; }
    float Height() const { return _height; }
    float LineHeight() const { return _lineHeight; }

private:
    void BreakLines(const Font& font, float scale, float maxWidth, bool wrap);
    std::vector<char32_t> _codepoints;
    std::vector<TextLine> _lines;
    std::vector<PlacedGlyph> _glyphs;
    float _width = 0.0f;
    float _height = 0.0f;
    float _lineHeight = 0.0f;
};

// Appends UTF-8 decoded code points; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

} // namespace Engine::UI

template <>
struct Engine::Data::EnumNames<Engine::UI::TextAnchor> {
    static constexpr std::array<std::string_view, 9> Names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
};

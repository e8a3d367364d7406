/*
 * Turns a UTF-8 string into lines and placed glyph quads inside a box. Build decodes the bytes
 * into code points, BreakLines cuts these into index ranges, and Build then aligns the lines and
 * walks a pen along each. Font metrics are at the bake size, so they are scaled by the font size
 * over BakeSize: a size of 24 gives 0.5. Each Build clears the earlier result first.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

#include <algorithm>

namespace Engine::UI {

// The lead byte's high bits tell how many bytes follow, and each of those adds six bits. For C3
// A9, cp starts as 3 and becomes 3 * 64 + 41 = 233, which is U+00E9.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    constexpr char32_t Replacement = 0xFFFD;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            cp = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            cp = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            cp = b0 & 0x07;
        } else {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        // Checked before the loop below, so it can't read past the end; the whole remainder
        // becomes one replacement character.
        if (i + static_cast<std::size_t>(extra) >= text.size()) { // cut off mid-character
            out.push_back(Replacement);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the bytes after it are tried again as starts of
            // their own.
            out.push_back(Replacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

// A line is a half-open range of indexes into _codepoints, and the newline or space it breaks at
// belongs to no line. `width` counts spaces and decides the wrapping, while widthOf drops trailing
// ones for alignment.
void TextLayout::BreakLines(const Font& font, float scale, float maxWidth, bool wrap) {
    const int count = static_cast<int>(_codepoints.size());
    int first = 0;
    float width = 0.0f;
    int lastSpace = -1;
    auto advance = [&](int i) {
        return font.Glyph(_codepoints[static_cast<std::size_t>(i)]).Advance * scale;
    };
    auto widthOf = [&](int from, int to) {
        // Trailing spaces don't count for alignment.
        while (to > from && _codepoints[static_cast<std::size_t>(to - 1)] == U' ') {
            --to;
        }
        float w = 0.0f;
        for (int k = from; k < to; ++k) {
            w += advance(k);
        }
        return w;
    };
    int i = 0;
    while (i < count) {
        const char32_t c = _codepoints[static_cast<std::size_t>(i)];
        if (c == U'\n') {
            _lines.push_back({first, i, widthOf(first, i), 0.0f});
            first = i + 1;
            width = 0.0f;
            lastSpace = -1;
            ++i;
            continue;
        }
        const float a = advance(i);
        // A space never triggers a wrap, and i > first gives each wrapped line at least one
        // character even in a very narrow box. With "ab cd", advances of 10 and a width of 40, the
        // d would reach 50: the line ends at the space, and the next starts at c with a width of
        // 20.
        if (wrap && c != U' ' && width + a > maxWidth && i > first) {
            if (lastSpace >= first) {
                _lines.push_back({first, lastSpace, widthOf(first, lastSpace), 0.0f});
                first = lastSpace + 1;
            } else {
                // With no space to break at, the word itself is split before this character.
                _lines.push_back({first, i, widthOf(first, i), 0.0f});
                first = i;
            }
            lastSpace = -1;
            // Recount from the new line start through this glyph.
            width = 0.0f;
            for (int k = first; k <= i; ++k) {
                width += advance(k);
            }
            ++i;
            continue;
        }
        if (c == U' ') {
            lastSpace = i;
        }
        width += a;
        ++i;
    }
    // Added even when the range is empty, so an empty text or a final newline still yields a line
    // that counts towards the height.
    _lines.push_back({first, count, widthOf(first, count), 0.0f});
}

void TextLayout::Build(const Font& font, std::string_view text, float fontSize, const UiRect& box,
                       TextAnchor alignment, bool wrap) {
    _codepoints.clear();
    _lines.clear();
    _glyphs.clear();
    DecodeUtf8(text, _codepoints);
    const float scale = fontSize / Font::BakeSize;
    _lineHeight = font.LineHeight() * scale;
    BreakLines(font, scale, box.Width, wrap);

    const int a = static_cast<int>(alignment);
    // The alignment's value is row * 3 + column: 5 gives row 1 and column 2, middle right.
    const int column = a % 3; // 0 left, 1 centre, 2 right
    const int row = a / 3;    // 0 upper, 1 middle, 2 lower
    _width = 0.0f;
    for (TextLine& line : _lines) {
        _width = std::max(_width, line.Width);
        // A line wider than the box has negative slack, so centred text sticks out equally on both
        // sides.
        const float slack = box.Width - line.Width;
        line.X = box.X + (column == 0 ? 0.0f : column == 1 ? slack * 0.5f : slack);
    }
    _height = _lineHeight * static_cast<float>(_lines.size());
    const float vslack = box.Height - _height;
    // With a box 100 high and text 40 high, the middle row leaves 60 spare, so the top lies 70
    // above box.Y.
    const float top = box.Y + box.Height - (row == 0 ? 0.0f : row == 1 ? vslack * 0.5f : vslack);

    for (std::size_t l = 0; l < _lines.size(); ++l) {
        const TextLine& line = _lines[l];
        // +Y is up, so the first baseline lies one ascent below the top and later lines are
        // subtracted.
        const float baseline = top - font.Ascent() * scale - _lineHeight * static_cast<float>(l);
        float pen = line.X;
        for (int i = line.First; i < line.End; ++i) {
            const GlyphInfo& g = font.Glyph(_codepoints[static_cast<std::size_t>(i)]);
            // A glyph with an empty box needs no quad, but the pen still moves on by its advance.
            if (g.X1 > g.X0 && g.Y1 > g.Y0) {
                _glyphs.push_back({{pen + g.X0 * scale, baseline + g.Y0 * scale},
                                   {pen + g.X1 * scale, baseline + g.Y1 * scale},
                                   {g.U0, g.V0},
                                   {g.U1, g.V1}});
            }
            pen += g.Advance * scale;
        }
    }
}

} // namespace Engine::UI

/*
 * Bakes a TrueType font into one atlas texture and a table of glyph metrics, and answers glyph
 * lookups from them. Fonts arrive through the asset loader or Default(), and both go through Bake,
 * which hands out a font only if BakeAtlas succeeded. The atlas enters the CanvasSystem texture
 * table when TextureSlot is first asked for, and the destructor gives that slot up. Glyph order in
 * the table follows the two packed ranges, so the constants, the packing and Glyph must change
 * together.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/ui/CanvasSystem.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <cmath>
#include <fstream>
#include <sstream>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#ifndef SH_DEFAULT_FONT
#define SH_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace Engine::UI {

namespace {

// The two ranges cover code points 32 to 126 and 160 to 255, leaving out the control characters
// between them.
constexpr int AsciiFirst = 32;
constexpr int AsciiCount = 95;
constexpr int LatinFirst = 160;
constexpr int LatinCount = 96;

Result<std::unique_ptr<Data::Asset>> LoadFontFile(const std::string& path) {
    using R = Result<std::unique_ptr<Data::Asset>>;
    const Result<std::string> file = Data::AssetDatabase::ReadFile(path);
    if (!file) {
        return R::Failure(file.Error());
    }
    Result<std::unique_ptr<Font>> font = Font::Bake(file.Value(), path);
    if (!font) {
        return R::Failure(font.Error());
    }
    // Moving converts the Font pointer into the Asset pointer that the loader signature asks for.
    return R::Success(std::move(font.Value()));
}

} // namespace

const std::string& Font::DefaultPath() {
    static const std::string path = SH_DEFAULT_FONT;
    return path;
}

const Font* Font::Default() {
    // Never destroyed: its slot in the canvas table must not be let go after that table at exit.
    static const Font* const font = []() -> Font* {
        std::ifstream in(DefaultPath(), std::ios::binary);
        if (!in) {
            Log::Error("the default font '{}' can't be opened", DefaultPath());
            // The null is kept in the static as well, so a failed load is reported once and not
            // tried again.
            return nullptr;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        const std::string file = buffer.str();
        Result<std::unique_ptr<Font>> baked = Bake(file, DefaultPath());
        if (!baked) {
            Log::Error("the default font can't be used: {}", baked.Error());
            return nullptr;
        }
        return baked.Value().release();
    }();
    return font;
}

void Font::RegisterLoader() {
    Data::AssetDatabase::RegisterLoader(".ttf", LoadFontFile);
    Data::AssetDatabase::RegisterLoader(".otf", LoadFontFile);
}

Result<std::unique_ptr<Font>> Font::Bake(std::string_view file, const std::string& source) {
    auto font = std::unique_ptr<Font>(new Font());
    if (Result<void> baked =
            font->BakeAtlas(reinterpret_cast<const unsigned char*>(file.data()), file.size());
        !baked) {
        return Result<std::unique_ptr<Font>>::Failure(source + ": " + baked.Error());
    }
    return Result<std::unique_ptr<Font>>::Success(std::move(font));
}

Result<void> Font::BakeAtlas(const unsigned char* file, std::size_t bytes) {
    stbtt_fontinfo info;
    // The length is tested first because stb gets only a pointer and can't tell where the data
    // ends; a TrueType header alone takes 12 bytes.
    if (bytes < 12 || stbtt_GetNumberOfFonts(file) < 1 ||
        stbtt_InitFont(&info, file, stbtt_GetFontOffsetForIndex(file, 0)) == 0) {
        return Result<void>::Failure("not a TrueType font");
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, BakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * scale;
    // Font files usually give descent as a negative number, so the sign is turned to store a
    // distance below the baseline.
    _descent = -static_cast<float>(descent) * scale;
    _lineGap = static_cast<float>(gap) * scale;

    std::vector<unsigned char> coverage(static_cast<std::size_t>(AtlasSize * AtlasSize));
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows, and the padding of 1 keeps linear filtering from picking
    // up a neighbouring glyph.
    if (stbtt_PackBegin(&pack, coverage.data(), AtlasSize, AtlasSize, 0, 1, nullptr) == 0) {
        return Result<void>::Failure("atlas can't be set up");
    }
    std::vector<stbtt_packedchar> chars(AsciiCount + LatinCount);
    stbtt_pack_range ranges[2] = {};
    // STBTT_POINT_SIZE makes stb scale by the em square, as the metrics above do; a plain size
    // would scale by ascent minus descent and not match them.
    ranges[0].font_size = STBTT_POINT_SIZE(BakeSize);
    ranges[0].first_unicode_codepoint_in_range = AsciiFirst;
    ranges[0].num_chars = AsciiCount;
    ranges[0].chardata_for_range = chars.data();
    ranges[1].font_size = STBTT_POINT_SIZE(BakeSize);
    ranges[1].first_unicode_codepoint_in_range = LatinFirst;
    ranges[1].num_chars = LatinCount;
    // The second range writes straight after the first, which gives the single index order Glyph
    // relies on.
    ranges[1].chardata_for_range = chars.data() + AsciiCount;
    const int packed = stbtt_PackFontRanges(&pack, file, 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (packed == 0) {
        return Result<void>::Failure("glyphs don't fit the atlas");
    }

    // White with coverage in alpha, first row at the bottom like every texture of ours.
    _atlas.Width = AtlasSize;
    _atlas.Height = AtlasSize;
    _atlas.Filter = Render::TextureFilter::Linear;
    _atlas.Repeat = false;
    _atlas.Pixels.assign(static_cast<std::size_t>(AtlasSize * AtlasSize * 4), 255);
    for (int y = 0; y < AtlasSize; ++y) {
        for (int x = 0; x < AtlasSize; ++x) {
            const std::size_t src = static_cast<std::size_t>(y * AtlasSize + x);
            // Flips the rows, since stb puts the first one at the top: in an atlas 4 high, row 0
            // goes to row 3. The factor 4 is the bytes per pixel, and only the alpha byte is
            // replaced.
            const std::size_t dst = static_cast<std::size_t>(((AtlasSize - 1 - y) * AtlasSize + x) * 4);
            _atlas.Pixels[dst + 3] = coverage[src];
        }
    }
    const float size = static_cast<float>(AtlasSize);
    _glyphs.resize(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const stbtt_packedchar& c = chars[i];
        GlyphInfo& g = _glyphs[i];
        g.X0 = c.xoff;
        g.X1 = c.xoff2;
        // Negating also swaps top and bottom: yoff -10 and yoff2 3 become Y0 = -3 and Y1 = 10.
        g.Y0 = -c.yoff2; // stb measures down from the baseline
        g.Y1 = -c.yoff;
        g.U0 = static_cast<float>(c.x0) / size;
        g.U1 = static_cast<float>(c.x1) / size;
        // Follows the row flip above: in an atlas 512 high, a glyph on rows 0 to 16 gets V0 =
        // 0.96875 and V1 = 1.
        g.V0 = 1.0f - static_cast<float>(c.y1) / size;
        g.V1 = 1.0f - static_cast<float>(c.y0) / size;
        g.Advance = c.xadvance;
    }
    return Result<void>::Success();
}

const GlyphInfo& Font::Glyph(char32_t codepoint) const {
    if (codepoint >= AsciiFirst && codepoint < AsciiFirst + AsciiCount) {
        return _glyphs[codepoint - AsciiFirst];
    }
    if (codepoint >= LatinFirst && codepoint < LatinFirst + LatinCount) {
        // For code point 233 this is 95 + 73, index 168.
        return _glyphs[AsciiCount + (codepoint - LatinFirst)];
    }
    // Anything outside both ranges shows as a question mark, so callers get a valid reference for
    // every code point.
    return _glyphs['?' - AsciiFirst];
}

Font::~Font() {
    // The table holds a plain pointer to _atlas, so it has to be dropped before the atlas goes. A
    // font that was never drawn has no slot to give up.
    if (_textureSlot >= 0) {
        CanvasSystem::Get().RemoveTexture(_textureSlot);
    }
}

int Font::TextureSlot() const {
    if (_textureSlot < 0) {
        // Registered on first use and remembered, so later calls return the same slot. The address
        // of _atlas is handed over, so the font must stay where it is in memory from here on.
        _textureSlot = CanvasSystem::Get().AddTexture(&_atlas);
    }
    return _textureSlot;
}

} // namespace Engine::UI

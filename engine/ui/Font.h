#pragma once
// A TrueType font baked once into a glyph atlas (stb_truetype) for printable ASCII and Latin-1.
// Metrics come from the font file alone, so text layout works without GL; the atlas becomes a
// texture of the canvas when a text first draws.
//
// A font file under the asset root (*.ttf, *.otf) is a file asset: the asset database loads it once
// and owns it. The default font is the system's, kept for the run.
#include "engine/core/Result.h"
#include "engine/data/Asset.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

struct GlyphInfo {
    // Quad relative to the pen on the baseline, at the bake size, +Y up.
    float X0 = 0.0f, Y0 = 0.0f, X1 = 0.0f, Y1 = 0.0f;
    // Atlas region, bottom-left origin.
    float U0 = 0.0f, V0 = 0.0f, U1 = 0.0f, V1 = 0.0f;
    float Advance = 0.0f;
};

class Font : public Data::Asset {
public:
    static constexpr float BakeSize = 48.0f; // pixels per em in the atlas
    static constexpr int AtlasSize = 1024;

    // The system font the setup script installs (fonts-dejavu-core).
    static const std::string& DefaultPath();
    // The default font, baked on first use; null (said once in the log) when it can't be read.
    static const Font* Default();
    // Bakes a font file's bytes; `source` names it in the error.
    static Result<std::unique_ptr<Font>> Bake(std::string_view file, const std::string& source);
    // Gives the asset database the loader of font files.
    static void RegisterLoader();

    // The glyph of a code point; characters the atlas lacks show as '?'.
    const GlyphInfo& Glyph(char32_t codepoint) const;
    // Distances at the bake size (ascent above the baseline, descent below it, positive).
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    float LineHeight() const { return _ascent + _descent + _lineGap; }

    const Render::TextureData& Atlas() const { return _atlas; }
    // The atlas's slot in the canvas texture table, given when first drawn. The table points at the
    // atlas until the font goes (AssetDatabase::Reset), then the slot shows plain white.
    int TextureSlot() const;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

private:
    Font() = default;
    Result<void> BakeAtlas(const unsigned char* file, std::size_t bytes);

    Render::TextureData _atlas;
    std::vector<GlyphInfo> _glyphs; // ASCII 32..126 then Latin-1 160..255
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    mutable int _textureSlot = -1;
};

} // namespace Engine::UI

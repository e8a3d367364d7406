/*
 * Draws a string as one textured quad per placed glyph. BuildGeometry fills the canvas system's
 * shared scratch layout, then maps each glyph's corners to the screen with the font's atlas as the
 * texture. The scratch is filled and read within the same call, so the text keeps no layout of its
 * own.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Font.h"

namespace Engine::UI {

const Font* Text::GetFont() const {
    return _font != nullptr ? _font : Font::Default();
}

bool Text::LayoutInto(const UiRect& rect, TextLayout& layout) const {
    const Font* font = GetFont();
    if (font == nullptr) {
        return false;
    }
    layout.Build(*font, _text, _fontSize, rect, _alignment, _wrap);
    return true;
}

void Text::BuildGeometry(const RectLayout& layout, float alpha, UiMesh& out) const {
    if (_text.empty()) {
        return;
    }
    TextLayout& scratch = CanvasSystem::Get().TextScratch();
    if (!LayoutInto(layout.Rect, scratch)) {
        return;
    }
    // LayoutInto has just succeeded with this font, so GetFont isn't null here.
    const int texture = GetFont()->TextureSlot();
    const glm::vec4 color = DrawColor(alpha);
    for (const PlacedGlyph& g : scratch.Glyphs()) {
        out.AddQuad(texture, {layout.ScreenPoint(g.Min), g.UvMin, color},
                    {layout.ScreenPoint({g.Max.x, g.Min.y}), {g.UvMax.x, g.UvMin.y}, color},
                    {layout.ScreenPoint(g.Max), g.UvMax, color},
                    {layout.ScreenPoint({g.Min.x, g.Max.y}), {g.UvMin.x, g.UvMax.y}, color});
    }
}

} // namespace Engine::UI

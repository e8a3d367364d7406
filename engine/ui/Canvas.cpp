/*
 * Works out how many screen pixels one canvas unit takes and passes that to the layout as a root
 * rectangle and matrix. ScaleFor does the arithmetic, ScaleFactor and Size feed it the current
 * screen size, and RootLayout combines the two. Nothing is cached, so a resized screen or a
 * changed reference takes effect at the next call. Enabling and disabling only enter the canvas in
 * the CanvasSystem list or take it out.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Screen.h"
#include "engine/ui/CanvasSystem.h"

#include <cmath>
#include <glm/common.hpp>

namespace Engine::UI {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f; // no screen yet (headless before a size is set): lay out at reference size
    }
    const float m = glm::clamp(match, 0.0f, 1.0f);
    // Logs make doubling and halving equal steps: 2160x1920 against 1080x1920 gives 1 and 0, which
    // mix to 0.5 at match 0.5, a scale of about 1.414.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(glm::mix(logWidth, logHeight, m));
}

float Canvas::ScaleFactor() const {
    const glm::vec2 screen{static_cast<float>(Platform::Screen::Width()),
                           static_cast<float>(Platform::Screen::Height())};
    return ScaleFor(screen, _referenceResolution, _matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    const glm::vec2 screen{static_cast<float>(Platform::Screen::Width()),
                           static_cast<float>(Platform::Screen::Height())};
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return _referenceResolution;
    }
    return screen / ScaleFactor();
}

RectLayout Canvas::RootLayout() const {
    const float scale = ScaleFactor();
    const glm::vec2 size = Size();
    RectLayout layout;
    layout.Rect = {0.0f, 0.0f, size.x, size.y};
    layout.ToScreen = glm::mat3(1.0f);
    layout.ToScreen[0][0] = scale;
    layout.ToScreen[1][1] = scale;
    return layout;
}

void Canvas::OnEnable() {
    CanvasSystem::Get().Add(*this);
}

void Canvas::OnDisable() {
    CanvasSystem::Get().Remove(*this);
}

} // namespace Engine::UI

/*
 * Holds the screen's size and safe area in one shared state that starts at 540x960.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace Engine::Platform::Screen {
namespace {
struct State {
    int Width = 540;
    int Height = 960;
    ScreenRect Safe{0.0f, 0.0f, 540.0f, 960.0f};
};
State& S() {
    static State s;
    return s;
}
} // namespace

int Width() {
    return S().Width;
}
int Height() {
    return S().Height;
}
ScreenRect SafeArea() {
    return S().Safe;
}

void SetSize(int width, int height) {
    // Negative sizes become 0. The safe area is reset below, so SetSafeArea must be called after
    // SetSize, not before.
    S().Width = std::max(width, 0);
    S().Height = std::max(height, 0);
    S().Safe = ScreenRect{0.0f, 0.0f, static_cast<float>(S().Width), static_cast<float>(S().Height)};
}

void SetSafeArea(ScreenRect area) {
    S().Safe = area;
}

} // namespace Engine::Platform::Screen

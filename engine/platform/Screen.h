#pragma once
// Screen size and safe area, in drawable pixels with the origin bottom-left (see Pointer.h).
// On desktop the safe area is the whole window. The event pump keeps these current; headless
// runs set them once.
namespace Engine::Platform {

struct ScreenRect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

namespace Screen {
int Width();
int Height();
ScreenRect SafeArea();
// Sets the size; the safe area becomes the whole screen.
void SetSize(int width, int height);
// For a platform with notches: the part of the screen nothing covers.
void SetSafeArea(ScreenRect area);
} // namespace Screen

} // namespace Engine::Platform

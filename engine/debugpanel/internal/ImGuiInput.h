#pragma once
// Hands the frame's pointer and key records to ImGui, which reads one mouse state per frame:
// the panel's pointer (the first to go down on its window, until it lifts) drives ImGui's mouse,
// and a press and release within one frame are spread over two so a quick tap still clicks. A
// second finger going down (a three-finger tap, say) moves ImGui's mouse away, so the press
// clicks nothing.
#include "engine/platform/Keys.h"
#include "engine/platform/Pointer.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>

struct ImGuiIO;

namespace Engine::DebugPanel {

class ImGuiInput {
public:
    static void MapKeys(ImGuiIO& io);

    // `screenHeight` flips our bottom-left pixels to ImGui's top-left ones; `onPanel` says whether
    // a press at a screen point lands on the panel.
    void Apply(ImGuiIO& io, std::span<const Platform::PointerEvent> pointers,
               std::span<const Platform::KeyEvent> keys, std::string_view text, float screenHeight,
               const std::function<bool(glm::vec2)>& onPanel);
    // Forgets the pointer and any waiting samples and lets go of ImGui's mouse and keys (the
    // panel closed), so nothing held clicks when it opens again.
    void Reset(ImGuiIO& io);

private:
    struct Sample {
        glm::vec2 Position{0.0f}; // ImGui's pixels
        bool Down = false;
    };
    static constexpr int NoPointer = -100;
    static constexpr std::size_t Capacity = 32;

    void Push(Sample sample);

    std::array<Sample, Capacity> _samples{};
    std::size_t _first = 0;
    std::size_t _count = 0;
    int _pointer = NoPointer;
    bool _down = false;
    bool _hovering = false;
    bool _spoiled = false; // another finger joined: the pointer clicks nothing
};

} // namespace Engine::DebugPanel

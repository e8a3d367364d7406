/*
 * Turns pointer, key and text records into ImGui's input state. Apply follows one pointer from a
 * press on the panel to its lift, queues its samples in a ring buffer, and drains them with at
 * most one button change per frame. Samples left over wait for the next call, so it must run once
 * for each ImGui frame, before NewFrame.
 */
#include "engine/debugpanel/internal/ImGuiInput.h"

#include <cfloat>
#include <imgui.h>
#include <string>

namespace Engine::DebugPanel {

// Apply stores key states under the event's code, and these entries tell ImGui which index to read
// for each key, so both must use the same numbering.
void ImGuiInput::MapKeys(ImGuiIO& io) {
    using Platform::EditKey;
    const auto map = [&io](ImGuiKey imgui, EditKey key) { io.KeyMap[imgui] = static_cast<int>(key); };
    map(ImGuiKey_Tab, EditKey::Tab);
    map(ImGuiKey_LeftArrow, EditKey::Left);
    map(ImGuiKey_RightArrow, EditKey::Right);
    map(ImGuiKey_UpArrow, EditKey::Up);
    map(ImGuiKey_DownArrow, EditKey::Down);
    map(ImGuiKey_Home, EditKey::Home);
    map(ImGuiKey_End, EditKey::End);
    map(ImGuiKey_Delete, EditKey::Delete);
    map(ImGuiKey_Backspace, EditKey::Backspace);
    map(ImGuiKey_Enter, EditKey::Enter);
    map(ImGuiKey_KeyPadEnter, EditKey::Enter);
    map(ImGuiKey_Escape, EditKey::Escape);
    map(ImGuiKey_A, EditKey::A);
    map(ImGuiKey_C, EditKey::C);
    map(ImGuiKey_V, EditKey::V);
    map(ImGuiKey_X, EditKey::X);
    map(ImGuiKey_Y, EditKey::Y);
    map(ImGuiKey_Z, EditKey::Z);
}

// Forgets the followed pointer and the queued samples as well as ImGui's own state; otherwise an
// old press could be played back later.
void ImGuiInput::Reset(ImGuiIO& io) {
    _first = 0;
    _count = 0;
    _pointer = NoPointer;
    _down = false;
    _hovering = false;
    _spoiled = false;
    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = false;
    for (bool& key : io.KeysDown) {
        key = false;
    }
    io.KeyCtrl = false;
    io.KeyShift = false;
}

void ImGuiInput::Push(Sample sample) {
    if (_count == Capacity) {
        // Full: a move can go, as later samples carry a newer position; a press or release can't.
        const Sample& last = _samples[(_first + _count - 1) % Capacity];
        if (last.Down == sample.Down) {
            _samples[(_first + _count - 1) % Capacity] = sample;
        }
        return;
    }
    _samples[(_first + _count) % Capacity] = sample;
    ++_count;
}

void ImGuiInput::Apply(ImGuiIO& io, std::span<const Platform::PointerEvent> pointers,
                       std::span<const Platform::KeyEvent> keys, std::string_view text, float screenHeight,
                       const std::function<bool(glm::vec2)>& onPanel) {
    for (const Platform::PointerEvent& e : pointers) {
        if (_pointer == NoPointer) {
            // Only the press is tested against the panel; after that the pointer is followed even
            // when it is dragged off the window.
            if (e.Phase != Platform::PointerPhase::Pressed || !onPanel(e.Position)) {
                continue;
            }
            _pointer = e.Id;
            _spoiled = false;
        } else if (e.Id != _pointer) {
            // ImGui follows one pointer; a second one down means a gesture, not a press.
            if (e.Phase == Platform::PointerPhase::Pressed && !_spoiled) {
                _spoiled = true;
                // Still down but away from everything, so the later release clicks nothing.
                Push({{-FLT_MAX, -FLT_MAX}, true});
            }
            continue;
        }
        const glm::vec2 position =
            _spoiled ? glm::vec2(-FLT_MAX, -FLT_MAX) : glm::vec2(e.Position.x, screenHeight - e.Position.y);
        const bool cancelled = e.Phase == Platform::PointerPhase::Cancelled;
        const bool lifted = e.Phase == Platform::PointerPhase::Released || cancelled;
        // A cancelled touch (a pause) lets go away from everything, so it clicks nothing.
        Push({cancelled ? glm::vec2(-FLT_MAX, -FLT_MAX) : position, !lifted});
        if (cancelled) {
            Push({{-FLT_MAX, -FLT_MAX}, false});
        }
        if (lifted) {
            _pointer = NoPointer;
        }
    }

    // One press or release per frame; everything after the second change waits for the next.
    bool changed = false;
    bool any = false;
    while (_count > 0) {
        // Queued down, up, down takes three frames. ImGui reads the button once per frame, so a
        // press and release drained together would go unseen. Moves in between are all consumed,
        // and the last position counts.
        const Sample s = _samples[_first];
        if (s.Down != _down) {
            if (changed) {
                break;
            }
            _down = s.Down;
            changed = true;
        }
        io.MousePos = ImVec2(s.Position.x, s.Position.y);
        any = true;
        _first = (_first + 1) % Capacity;
        --_count;
    }
    // The frame of the release keeps its position, because ImGui needs the pointer over the button
    // to count a click; the first frame without samples then moves it away.
    if (!any && !_down) {
        // A finger that lifted hovers nothing afterwards.
        if (_hovering) {
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        }
        _hovering = false;
    } else {
        _hovering = true;
    }
    io.MouseDown[0] = _down;

    for (const Platform::KeyEvent& k : keys) {
        const auto index = static_cast<std::size_t>(k.Code);
        // Codes beyond ImGui's key array are skipped, though their modifiers still count.
        if (index < IM_ARRAYSIZE(io.KeysDown)) {
            io.KeysDown[index] = k.Down;
        }
        io.KeyCtrl = k.Ctrl;
        io.KeyShift = k.Shift;
    }
    if (!text.empty()) {
        // A string_view need not end in a null character, which ImGui's call relies on, hence the
        // copy.
        io.AddInputCharactersUTF8(std::string(text).c_str());
    }
}

} // namespace Engine::DebugPanel

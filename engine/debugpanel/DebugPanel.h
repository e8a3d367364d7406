#pragma once
// The testers' in-game panel: entries (buttons and number fields) that the game registers, grouped
// by category in the order the categories first appear, drawn with Dear ImGui over the game after
// the canvases (the Overlay frame stage).
//
// Closed, it costs nothing and takes no input. F1 or a three-finger tap opens and closes it; so
// does its window's close button. Open, a pointer that goes down on its window belongs to the
// panel until it lifts (the game never sees it), and while one of its fields is being typed in
// the keys are its own too; pointers elsewhere still reach the game.
//
// Entry callbacks run inside the Overlay stage of the frame, on the main thread. An entry lives
// until its subscription is disposed; entries may be added or removed from inside a callback.
// Without a GL context (headless runs, tests) the panel works the same but draws nothing.
#include "engine/core/Subscription.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class DisposableGroup;
}

namespace Engine::DebugPanel {

struct ButtonEntry {
    std::string Category;
    std::string Label;
    std::function<void()> Press;
};

// A whole number the panel shows and edits; Set gets values already kept inside [Min, Max].
struct NumberEntry {
    std::string Category;
    std::string Label;
    double Min = 0.0;
    double Max = 0.0;
    double Step = 1.0;
    std::function<double()> Get;
    std::function<void(double)> Set;
};

class Panel {
public:
    static Panel& Get();
    // Adds the Overlay stage hook and the panel's claim on input to `lifetime`.
    static void Install(DisposableGroup& lifetime);

    Subscription AddButton(ButtonEntry entry);
    Subscription AddNumber(NumberEntry entry);

    bool IsOpen() const { return _open; }
    void SetOpen(bool open);

    // The panel's window as last drawn, in screen pixels (bottom-left origin); empty when closed.
    glm::vec2 WindowMin() const { return _windowMin; }
    glm::vec2 WindowMax() const { return _windowMax; }
    bool WindowContains(glm::vec2 screen) const;
    // Where the entry of this label was last drawn (screen pixels, bottom-left origin); false
    // when it wasn't drawn in the last open frame. For tests and bots that tap entries.
    bool EntryRect(std::string_view label, glm::vec2& min, glm::vec2& max) const;
    // Whether a text field has the keys.
    bool WantsKeys() const { return _wantsKeys; }

    // Makes the GL renderer on the current context; false with the reason when it can't.
    bool CreateRenderer(std::string& error);
    // Must run while the context is still current.
    void DestroyRenderer();
    bool HasRenderer() const;
    // Draw calls of the last frame drawn (0 when closed or without a renderer).
    int LastDrawCalls() const { return _lastDrawCalls; }

    // The Overlay stage: toggles, then runs and draws the open panel.
    void RunFrame();

    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

private:
    struct Impl;
    Panel();
    void Start();
    void Stop();
    void Build();
    Subscription Add(std::shared_ptr<struct EntrySlot> slot);

    std::unique_ptr<Impl> _impl;
    bool _open = false;
    bool _wantsKeys = false;
    glm::vec2 _windowMin{0.0f};
    glm::vec2 _windowMax{0.0f};
    int _lastDrawCalls = 0;
};

} // namespace Engine::DebugPanel

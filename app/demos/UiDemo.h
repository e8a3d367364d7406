#pragma once
// Components of the demo_ui scene: a panel that fades in and out, a bar that fills over and over, and
// a button whose clicks count into a text (tapped by itself now and then, so a headless run shows
// the count moving).
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ABCanvasFader.h"
#include "game/ui/ProgressBarUI.h"

namespace Demos {

// Sends its fader to the other state whenever it arrives.
class FadePingPong : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_fader", &FadePingPong::_fader);
    }

private:
    void Start() override;
    Engine::Weak<UI::ABCanvasFader> _fader;
};

// Fills its bar to the top, empties it at once and starts again.
class BarLoop : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_bar", &BarLoop::_bar);
    }

private:
    void Start() override;
    void Fill();
    Engine::Weak<UI::ProgressBarUI> _bar;
};

// Counts its button's clicks into a text; taps the button itself every `_autoTapInterval` seconds
// (0: never) through the event system, as a finger would.
class ClickCounter : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_button", &ClickCounter::_button)
            .Field("_counter", &ClickCounter::_counter)
            .Field("_autoTapInterval", &ClickCounter::_autoTapInterval);
    }
    int Clicks() const { return _clicks; }

private:
    void Start() override;
    Engine::Routine AutoTap();
    Engine::Weak<Engine::UI::Button> _button;
    Engine::Weak<Engine::UI::Text> _counter;
    float _autoTapInterval = 0.0f;
    int _clicks = 0;
};

void RegisterUiDemo();

} // namespace Demos

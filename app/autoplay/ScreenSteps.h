#pragma once
// The bot's way through the screens, as a person goes: Play in the lobby once the level can start,
// Continue on the win screen (now and then back-to-lobby instead), Restart on the fail screen.
// Each press waits a reaction delay after its button shows (on the win screen also the
// leaderboard's climb, on the fail screen a moment's reading), then is a short tap at the
// button's middle; the caller turns the taps into touches.
#include "engine/core/Weak.h"

#include <functional>
#include <glm/vec2.hpp>

namespace Engine::UI {
class Button;
}

namespace App {

class ScreenSteps {
public:
    struct Tap {
        enum class Kind { None, Down, Up };
        Kind Action = Kind::None;
        glm::vec2 At{0.0f};
    };

    // What the screen finger does this frame. `reaction` draws a reaction delay; it is called only
    // when a button has just shown, so frames without screens draw no random numbers.
    Tap Step(double now, const std::function<double()>& reaction);

private:
    // The button a person would press now, and its name for the log; null while none is shown.
    Engine::UI::Button* Wanted(const char*& name);

    Engine::Weak<Engine::UI::Button> _waitingFor; // the button whose delay runs
    double _pressAt = -1.0;
    double _liftAt = -1.0;
    glm::vec2 _at{0.0f};
    bool _down = false;
};

} // namespace App

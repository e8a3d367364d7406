#pragma once
// The bot's visits to the settings and the rate-us popup, as a person makes them. Once a run, in
// the lobby, it opens the settings, switches the sound off and on again, then asks for the rate-us
// popup while the panel offers it and no automatic prompt is due (else it closes the settings and
// leaves the prompt to the next win). Whenever the popup shows, from either, it answers
// it: a cancel, or one to four stars (never five, which would open the store page on the machine
// running the bot). Each press waits a reaction delay; the caller turns the taps into touches.
#include <functional>
#include <glm/vec2.hpp>

namespace Engine::UI {
class Button;
}

namespace App {

class MetaSteps {
public:
    struct Tap {
        enum class Kind { None, Down, Up };
        Kind Action = Kind::None;
        glm::vec2 At{0.0f};
    };

    // What the meta finger does this frame. `reaction` draws a reaction delay.
    Tap Step(double now, const std::function<double()>& reaction);
    // A visit or an answer is under way: the lobby's other buttons should wait.
    bool Busy() const;

private:
    enum class Visit { NotYet, Open, WaitOpen, SoundOff, SoundOn, Leave, Done };
    enum class Answer { None, Choose, Rate, Done };

    Tap Press(Engine::UI::Button& button, double now, const char* name);
    Tap AnswerPopup(double now, const std::function<double()>& reaction);
    Tap VisitSettings(double now, const std::function<double()>& reaction);

    Visit _visit = Visit::NotYet;
    Answer _answer = Answer::None;
    int _stars = 0; // 0: cancel
    double _pressAt = 0.0;
    double _liftAt = 0.0;
    glm::vec2 _at{0.0f};
    bool _down = false;
    bool _popupShown = false;
};

} // namespace App

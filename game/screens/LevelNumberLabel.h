#pragma once
// A text naming the loaded level as the player counts it ("Level 3" for visual index 2), set on
// every LevelGenerationCompleted. The lobby shows one under its title.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Text.h"

#include <string>

namespace UI::Screens {

class LevelNumberLabel : public Engine::Component {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_text", &LevelNumberLabel::_text).Field("_format", &LevelNumberLabel::_format);
    }

private:
    void Awake() override;

    // The text on this object when not set.
    Engine::Weak<Engine::UI::Text> _text;
    std::string _format = "Level {0}";
};

} // namespace UI::Screens

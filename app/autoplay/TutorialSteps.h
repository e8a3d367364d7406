#pragma once
// What the first-level tutorial did during one level, for the bot's report: "passed" when it
// passed then, "shown" when its hints showed without passing, "none" when it never ran. The bot
// itself does nothing special for it: its taps and held fingers are what pass it.
#include "engine/core/Weak.h"

#include <string>

namespace Tutorials {
class PrimaryTutorial;
}

namespace App {

class TutorialWatch {
public:
    // A level started: remember whether the tutorial had been passed before it.
    void LevelStarted();
    // Once a frame while the level runs.
    void Frame();
    const char* Result() const;

private:
    Engine::Weak<Tutorials::PrimaryTutorial> _tutorial;
    bool _passedBefore = false;
    bool _shown = false;
};

} // namespace App

#pragma once
// The screen size and safe area, captured so interface code can read them without asking the
// platform. Captured once after the first scene loads; PollInRuntime() keeps them current.
#include "engine/core/Routine.h"
#include "engine/platform/Screen.h"

namespace UI {

class ResolutionDetector {
public:
    static inline int ScreenWidth = 0;
    static inline int ScreenHeight = 0;
    static inline Engine::Platform::ScreenRect SafeArea{};

    // Safe area, then width, then height.
    static void Init();
    // Captures once per frame, in the update phase, for the rest of the run. Each call starts
    // another routine writing the same values.
    static void PollInRuntime();
    static Engine::Routine UpdateRoutine();
};

} // namespace UI

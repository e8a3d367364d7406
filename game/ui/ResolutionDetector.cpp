#include "game/ui/ResolutionDetector.h"

namespace UI {
namespace {

void Capture() {
    ResolutionDetector::SafeArea = Engine::Platform::Screen::SafeArea();
    ResolutionDetector::ScreenWidth = Engine::Platform::Screen::Width();
    ResolutionDetector::ScreenHeight = Engine::Platform::Screen::Height();
}

} // namespace

void ResolutionDetector::Init() {
    Capture();
}

void ResolutionDetector::PollInRuntime() {
    // Nothing owns it: it runs until the routines are reset with the world.
    Engine::Routines::Start(UpdateRoutine(), Engine::ObjectId{});
}

Engine::Routine ResolutionDetector::UpdateRoutine() {
    for (;;) {
        Capture();
        co_await Engine::NextFrame();
    }
}

} // namespace UI

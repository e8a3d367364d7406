/*
 * Tells what the tutorial did in a level by comparing the profile's pass flag with the copy
 * LevelStarted took, so LevelStarted must come before Frame and Result.
 */
#include "app/autoplay/TutorialSteps.h"

#include "engine/core/Scene.h"
#include "game/profile/PlayerProfile.h"
#include "game/tutorials/PrimaryTutorial.h"

namespace App {

void TutorialWatch::LevelStarted() {
    _tutorial.Reset(Engine::FindObjectOfType<Tutorials::PrimaryTutorial>());
    _passedBefore = Profile::PlayerProfile::PrimaryTutorialPassed();
    _shown = false;
}

void TutorialWatch::Frame() {
    const Tutorials::PrimaryTutorial* tutorial = _tutorial.Get();
    // Once true it stays true, since the hints can be gone by the time Result is asked.
    _shown = _shown || (tutorial != nullptr && tutorial->IsActive());
}

const char* TutorialWatch::Result() const {
    if (!_passedBefore && Profile::PlayerProfile::PrimaryTutorialPassed()) {
        return "passed";
    }
    return _shown ? "shown" : "none";
}

} // namespace App

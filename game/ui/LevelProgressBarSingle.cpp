/*
 * Turns hub events into changes of the bar, the two level labels and the object's visibility.
 * Awake makes the subscriptions, and the handlers go through the public methods, which skip a bar
 * or label that isn't set.
 */
#include "game/ui/LevelProgressBarSingle.h"

#include "engine/core/GameObject.h"
#include "game/core/Hub.h"
#include "game/utility/StringCache.h"

namespace UI {

void LevelProgressBarSingle::Awake() {
    using Data::Hub;
    // The bar is emptied before the object is shown, so it doesn't appear with the previous
    // level's fill.
    Own(Hub::GenerateLevel.Subscribe([this] {
        ResetProgress();
        Toggle(true);
    }));
    Own(Hub::LevelProgressChanged.Subscribe([this](float value) { SetProgress(value, false); }));
    Own(Hub::LevelGenerationCompleted.Subscribe(
        [this](const Data::Levels::LevelMetaData& meta) { SetLevel(meta.VisualLevelIndex); }));
    Own(Hub::ToggleLab.Subscribe([this](bool open) { Toggle(!open); }));
    Own(Hub::WinSceenShown.Subscribe([this] { Toggle(false); }));
    Own(Hub::LevelFailed.Subscribe([this] { Toggle(false); }));
}

void LevelProgressBarSingle::ResetProgress() {
    SetProgress(0.0f, true);
}

void LevelProgressBarSingle::SetProgress(float progress, bool isInstant) {
    if (ProgressBarUI* bar = _progressBar.Get()) {
        bar->ProgressChanged(progress, isInstant);
    }
}

void LevelProgressBarSingle::SetLevel(int currentLevel) {
    if (Engine::UI::Text* text = _currentLevelText.Get()) {
        // Widened to 64 bits before the addition, so even the largest int can't overflow. Index 4
        // shows 5 here and 6 below.
        text->SetText(Utility::StringCache::GetString(std::int64_t{currentLevel} + 1));
    }
    if (Engine::UI::Text* text = _nextLevelText.Get()) {
        text->SetText(Utility::StringCache::GetString(std::int64_t{currentLevel} + 2));
    }
    SetProgress(0.0f, true);
}

void LevelProgressBarSingle::Toggle(bool state) {
    Owner().SetActive(state);
}

} // namespace UI

/*
 * Moves an image's fill toward a stored target. Both ProgressChanged overloads record the target,
 * and an animated change registers the bar for updates. OnSystemUpdate then steps the fill until
 * it arrives, unregisters, and runs the callback if there is one.
 */
#include "game/ui/ProgressBarUI.h"

#include "engine/core/Log.h"
#include "game/core/UpdateSystemExt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UI {

bool Approximately(float a, float b) {
    // The floor of eight epsilons, about 9.5e-7, keeps the test usable near zero, where the
    // relative part shrinks to nothing.
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::abs(b - a) < tolerance;
}

float ProgressBarUI::Fill() const {
    const Engine::UI::Image* image = _progressBar.Get();
    return image != nullptr ? image->FillAmount() : 0.0f;
}

void ProgressBarUI::ProgressChanged(float percentage, bool isInstant) {
    // Dropped even for an instant change, so a move still running can't report arrival for a
    // target that was replaced.
    _callback = nullptr;
    _fillToValue = percentage;
    if (isInstant) {
        if (Engine::UI::Image* image = _progressBar.Get()) {
            image->SetFillAmount(percentage);
        }
        return; // a move already running arrives on its next frame
    }
    StartMoving();
}

void ProgressBarUI::ProgressChanged(float percentage, std::function<void()> callback) {
    _fillToValue = percentage;
    _callback = std::move(callback);
    StartMoving();
}

void ProgressBarUI::StartMoving() {
    _moving = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void ProgressBarUI::StopMoving() {
    _moving = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void ProgressBarUI::OnSystemUpdate(float deltaTime) {
    Engine::UI::Image* image = _progressBar.Get();
    if (image == nullptr) {
        Engine::Log::Error("{}:: ({}) Component not assigned in the inspector", TypeName(), Name());
        StopMoving();
        return;
    }
    const float current = image->FillAmount();
    const float step = _fillSpeed * deltaTime;
    // Lands on the target once it is within one step, so the fill can't overshoot. With a step of
    // 0.02, 0.50 toward 0.80 gives 0.52, while 0.50 toward 0.51 gives 0.51.
    const float next = std::abs(_fillToValue - current) <= step
                           ? _fillToValue
                           : current + (_fillToValue > current ? step : -step);
    image->SetFillAmount(next);
    // The image keeps fills within 0..1, so compare what it holds with the target as it would hold it.
    if (Approximately(image->FillAmount(), std::clamp(_fillToValue, 0.0f, 1.0f))) {
        // Stops before the callback runs; stopping afterwards would cancel a move the callback had
        // just started.
        StopMoving();
        if (_callback) {
            auto callback = std::move(_callback); // the callback may start a new move
            _callback = nullptr;
            callback();
        }
    }
}

void ProgressBarUI::OnDisable() {
    // A move cut off here doesn't run its callback, and only a new ProgressChanged call starts the
    // bar moving again.
    StopMoving();
}

} // namespace UI

#pragma once
// Fills an interface image from 0 to 1, at once or moving toward the target at `_fillSpeed` per
// second. Registered with the update system only while moving; disabling stops it where it is.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/Image.h"
#include "game/core/Updatables.h"

#include <functional>

namespace UI {

class ProgressBarUI : public Engine::Component, public UpdateSys::IUpdatable {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_fillSpeed", &ProgressBarUI::_fillSpeed)
            .Field("_progressBar", &ProgressBarUI::_progressBar)
            .Field("_fillToValue", &ProgressBarUI::_fillToValue);
    }

    // A new target fill (a fraction 0..1); drops any pending arrival callback.
    void ProgressChanged(float percentage, bool isInstant);
    // Animates to the target and runs `callback` once on arrival.
    void ProgressChanged(float percentage, std::function<void()> callback);

    // The filled image, for bars built in code.
    void SetImage(Engine::UI::Image* image) { _progressBar.Reset(image); }
    float FillToValue() const { return _fillToValue; }
    float Fill() const;
    bool IsMoving() const { return _moving; }

    void OnSystemUpdate(float deltaTime) override;

private:
    void OnDisable() override;
    void StartMoving();
    void StopMoving();

    float _fillSpeed = 1.0f;
    Engine::Weak<Engine::UI::Image> _progressBar;
    float _fillToValue = 0.0f;
    std::function<void()> _callback;
    bool _moving = false;
};

// The engine's float comparison: equal within a relative tolerance of about 1e-6.
bool Approximately(float a, float b);

} // namespace UI
